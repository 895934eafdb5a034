#pragma once

#include <cstddef>
#include <cstdint>

namespace lv::diagnostics {

struct ModuleMap;
struct UnwindRegisters;

// One line of the call stack: an instruction address and the frame pointer of its frame.
struct StackFrame {
    uint64_t address;
    uint64_t frame;
};

// Follows the chain of saved frame pointers from the interrupted instruction `pc` and its
// frame pointer `fp`: each frame holds the caller's frame pointer at [fp] and the return
// address at [fp + 8]. The first frame is (pc, fp). The walk stops when the next frame
// pointer is not a multiple of 8, is not above the current one, or does not lie in
// writable mapped memory, so it never reads memory that is not there. Returns the number
// of frames stored (at most `capacity`).
size_t WalkFramePointers(const ModuleMap& map, uint64_t pc, uint64_t fp, StackFrame* frames,
                         size_t capacity);

// Walks the stack from the interrupted registers the way a debugger does: each step uses
// the module's call-frame information where it has some, else one saved frame pointer
// (which must be a multiple of 8, at or above the stack pointer, in writable memory).
// A fault on fetching an instruction that is not mapped as code (a call through a bad
// function pointer) steps to the return address the call left on the stack. The frame
// column is each frame's RBP. Stops when the stack pointer would not rise.
size_t WalkCallFrames(const ModuleMap& map, const UnwindRegisters& start, StackFrame* frames,
                      size_t capacity);

}  // namespace lv::diagnostics
