#pragma once

#include <string_view>
#include <vector>

#include "swf/actionscript/Token.h"

namespace lv::swf::as {

// Splits ActionScript source (UTF-8) into tokens, ending with one Token::Kind::End.
// Comments and white space are dropped; string literals are decoded to UTF-8. For movies
// before version 6, whose strings are stored as Windows-1252, a string literal may hold
// only characters of that code page. Throws CompileFailure with the position of the first
// thing it cannot read or store, down to the character inside a string literal.
std::vector<Token> Tokenize(std::string_view source, int swfVersion);

}  // namespace lv::swf::as
