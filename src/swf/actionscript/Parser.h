#pragma once

#include <string_view>
#include <vector>

#include "swf/actionscript/Ast.h"

namespace lv::swf::as {

// Parses a whole script into its statements, for a movie of the given version (which
// decides the characters its string literals may hold, see Tokenize). Throws
// CompileFailure with the position and cause of the first error.
std::vector<StmtPtr> Parse(std::string_view source, int swfVersion);

}  // namespace lv::swf::as
