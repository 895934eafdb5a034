#pragma once

#include <string_view>
#include <vector>

#include "swf/actionscript/Ast.h"

namespace lv::swf::as {

// Parses a whole script into its statements. Throws CompileFailure with the position and
// cause of the first syntax error.
std::vector<StmtPtr> Parse(std::string_view source);

}  // namespace lv::swf::as
