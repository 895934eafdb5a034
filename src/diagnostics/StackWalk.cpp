#include "diagnostics/StackWalk.h"

#include "diagnostics/ModuleMap.h"

namespace lv::diagnostics {

size_t WalkFramePointers(const ModuleMap& map, uint64_t pc, uint64_t fp, StackFrame* frames,
                         size_t capacity) {
    size_t count = 0;
    while (count < capacity) {
        frames[count++] = {pc, fp};
        if (fp % 8 != 0 || !IsWritableRange(map, fp, 16))
            break;
        const uint64_t* saved = reinterpret_cast<const uint64_t*>(fp);
        uint64_t next = saved[0];
        pc = saved[1];
        if (next % 8 != 0 || next <= fp || !IsWritableRange(map, next, 16) || pc == 0)
            break;
        fp = next;
    }
    return count;
}

}  // namespace lv::diagnostics
