#pragma once

#include <cstdint>

namespace lv::diagnostics {

struct ModuleMap;

// The x86-64 registers in DWARF numbering: RAX RDX RCX RBX RSI RDI RBP RSP R8..R15, then
// the return address (RIP) as number 16.
struct UnwindRegisters {
    static constexpr int kCount = 17;
    static constexpr int kRbp = 6;
    static constexpr int kRsp = 7;
    static constexpr int kRip = 16;

    uint64_t value[kCount] = {};
    bool known[kCount] = {};
};

// Steps from a frame to its caller with the call-frame information (.eh_frame, found
// through .eh_frame_hdr) of the module holding the frame's RIP, the way a debugger does,
// so that functions built without frame pointers (the C library's) are stepped over too.
// `returnAddress` says RIP is a return address (every frame but the interrupted one), which
// is looked up one byte earlier. Reads memory only where the map says it is readable.
// False when no information covers RIP, when a rule cannot be followed, or at the outermost
// frame; `registers` is then unchanged.
bool UnwindCallFrame(const ModuleMap& map, UnwindRegisters& registers, bool returnAddress);

}  // namespace lv::diagnostics
