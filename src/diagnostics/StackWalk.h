#pragma once

#include <cstddef>
#include <cstdint>

namespace lv::diagnostics {

struct ModuleMap;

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

}  // namespace lv::diagnostics
