#pragma once

#include <stdexcept>
#include <string>

#include "swf/actionscript/ActionScript.h"

namespace lv::swf::as {

// Thrown inside the compiler where a script cannot be compiled; CompileActionScript turns
// it into the caller's CompileError.
struct CompileFailure : std::runtime_error {
    CompileFailure(int line, int column, const std::string& cause)
        : std::runtime_error(cause), error{line, column, cause} {}
    CompileError error;
};

// Scripts nest no deeper than this (blocks, parentheses, operators, calls), so that a
// hostile script cannot exhaust the stack of the recursive parser and code generator:
// kMaxNesting bounds the parser's recursion, kMaxTreeDepth the height of the syntax tree
// (which also grows without recursion, as in a long chain "a + b + c + ...").
constexpr int kMaxNesting = 200;
constexpr int kMaxTreeDepth = 500;

}  // namespace lv::swf::as
