/*
 * Builds call stacks as (address, frame) pairs in two ways. WalkFramePointers follows only the
 * chain of saved RBP values. WalkCallFrames steps a full register set with UnwindCallFrame,
 * falling back to StepOverBadCall on the first frame and otherwise to StepFramePointer. Each
 * direct read of a stack frame is preceded by a writable-range check against the ModuleMap.
 */
#include "diagnostics/StackWalk.h"

#include "diagnostics/CallFrameUnwind.h"
#include "diagnostics/ModuleMap.h"

namespace lv::diagnostics {

size_t WalkFramePointers(const ModuleMap& map, uint64_t pc, uint64_t fp, StackFrame* frames,
                         size_t capacity) {
    size_t count = 0;
    while (count < capacity) {
        // A frame is stored before its frame pointer is checked, so the last stored frame may
        // carry a frame pointer the walk could not follow.
        frames[count++] = {pc, fp};
        if (fp % 8 != 0 || !IsWritableRange(map, fp, 16))
            break;
        const uint64_t* saved = reinterpret_cast<const uint64_t*>(fp);
        uint64_t next = saved[0];
        pc = saved[1];
        // Requiring next > fp makes every step climb the stack, so a cycle in the chain cannot
        // repeat forever. A return address of 0 ends the walk.
        if (next % 8 != 0 || next <= fp || !IsWritableRange(map, next, 16) || pc == 0)
            break;
        fp = next;
    }
    return count;
}

namespace {

using R = UnwindRegisters;

bool ReadWord(const ModuleMap& map, uint64_t address, uint64_t& value) {
    return ReadMemory(map, address, &value, sizeof value);
}

// The return address a call to an unmapped or non-code address left at the stack pointer.
bool StepOverBadCall(const ModuleMap& map, R& registers) {
    const Mapping* code = FindMapping(map, registers.value[R::kRip]);
    // The step applies only when RIP is not in executable memory; otherwise the other steps handle
    // the frame.
    if ((code && code->executable) || !registers.known[R::kRsp])
        return false;
    uint64_t sp = registers.value[R::kRsp];
    uint64_t returnAddress = 0;
    if (!ReadWord(map, sp, returnAddress) || returnAddress == 0)
        return false;
    registers.value[R::kRip] = returnAddress;
    // The return address is popped the way ret would pop it; for example, sp 0x7ffe1000 becomes
    // 0x7ffe1008.
    registers.value[R::kRsp] = sp + 8;
    return true;
}

bool StepFramePointer(const ModuleMap& map, R& registers) {
    if (!registers.known[R::kRbp])
        return false;
    uint64_t fp = registers.value[R::kRbp];
    if (fp % 8 != 0 || !IsWritableRange(map, fp, 16))
        return false;
    // A frame pointer below the current stack pointer is rejected, because the walk only moves up
    // the stack.
    if (registers.known[R::kRsp] && fp < registers.value[R::kRsp])
        return false;
    const uint64_t* saved = reinterpret_cast<const uint64_t*>(fp);
    if (saved[1] == 0)
        return false;
    registers.value[R::kRip] = saved[1];
    registers.value[R::kRbp] = saved[0];
    // The caller's stack pointer sits just above the saved RBP and the return address.
    registers.value[R::kRsp] = fp + 16;
    registers.known[R::kRsp] = true;
    return true;
}

}  // namespace

size_t WalkCallFrames(const ModuleMap& map, const UnwindRegisters& start, StackFrame* frames,
                      size_t capacity) {
    R registers = start;
    size_t count = 0;
    while (count < capacity && registers.known[R::kRip]) {
        frames[count++] = {registers.value[R::kRip],
                           registers.known[R::kRbp] ? registers.value[R::kRbp] : 0};
        R caller = registers;
        // count > 1 is false only for the interrupted frame, where RIP is the faulting instruction
        // rather than a return address.
        bool stepped = UnwindCallFrame(map, caller, count > 1);
        if (!stepped) {
            caller = registers;
            // caller is reset because a failed UnwindCallFrame may have changed it.
            // StepOverBadCall is tried only on the first frame, where a bad call target actually
            // faulted.
            stepped = (count == 1 && StepOverBadCall(map, caller)) || StepFramePointer(map, caller);
        }
        if (!stepped)
            break;
        // The stack pointer must rise strictly at each step; a step that leaves it equal or lower
        // ends the walk, which prevents loops.
        if (registers.known[R::kRsp] && caller.value[R::kRsp] <= registers.value[R::kRsp])
            break;
        registers = caller;
    }
    return count;
}

}  // namespace lv::diagnostics
