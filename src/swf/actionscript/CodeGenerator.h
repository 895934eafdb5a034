#pragma once

#include <vector>

#include "swf/actionscript/ActionWriter.h"
#include "swf/actionscript/Ast.h"

namespace lv::swf::as {

// Turns a parsed script into version 5 action records. Throws CompileFailure for what
// parses but cannot be compiled (operators of later player versions, wrong arguments to a
// movie-control function, assignments to read-only clip properties, format limits).
void GenerateCode(const std::vector<StmtPtr>& program, ActionWriter& out);

}  // namespace lv::swf::as
