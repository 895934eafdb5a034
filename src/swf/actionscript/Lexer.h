#pragma once

#include <string_view>
#include <vector>

#include "swf/actionscript/Token.h"

namespace lv::swf::as {

// Splits ActionScript source into tokens, ending with one Token::Kind::End. Comments and
// white space are dropped; string literals are decoded to UTF-8. Throws CompileFailure
// with the position of the first thing it cannot read.
std::vector<Token> Tokenize(std::string_view source);

}  // namespace lv::swf::as
