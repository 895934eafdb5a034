/*
 * Gives each thread its own alternate signal stack, so that a signal handler can still run when
 * the thread's normal stack is exhausted. A thread_local ThreadStack owns the mapping made by Map
 * and releases it in its destructor when the thread exits. EnsureAlternateStack maps a stack only
 * when none is registered.
 */
#include "diagnostics/AlternateStack.h"

#include <csignal>
#include <cstddef>

#include <sys/mman.h>
#include <unistd.h>

namespace lv::diagnostics {
namespace {

// Room for the kernel's signal frame (several KiB with AVX-512 state) and the handler.
constexpr size_t kStackBytes = 128 * 1024;

class ThreadStack {
public:
    // The stack is unregistered before it is unmapped, so the kernel no longer switches a signal
    // onto the freed memory.
    ~ThreadStack() {
        if (!memory_)
            return;
        stack_t off = {};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(memory_, bytes_);
    }

    bool Map() {
        long page = sysconf(_SC_PAGESIZE);
        size_t guard = page > 0 ? static_cast<size_t>(page) : 4096;
        long minimum = sysconf(_SC_MINSIGSTKSZ);
        size_t usable = kStackBytes;
        // The usable size is at least four times the system minimum and is rounded up to whole
        // pages: with 4096-byte pages and a minimum of 50000, it becomes 200000 and then 200704.
        if (minimum > 0 && static_cast<size_t>(minimum) * 4 > usable) {
            usable = static_cast<size_t>(minimum) * 4;
        }
        usable = (usable + guard - 1) / guard * guard;
        void* memory = mmap(nullptr, usable + guard, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED)
            return false;
        // The stack grows down: the lowest page stops an overflow of the handler itself.
        mprotect(memory, guard, PROT_NONE);
        stack_t stack = {};
        stack.ss_sp = static_cast<char*>(memory) + guard;
        stack.ss_size = usable;
        if (sigaltstack(&stack, nullptr) != 0) {
            munmap(memory, usable + guard);
            return false;
        }
        memory_ = memory;
        bytes_ = usable + guard;
        return true;
    }

private:
    void* memory_ = nullptr;
    size_t bytes_ = 0;
};

thread_local ThreadStack t_stack;

}  // namespace

bool EnsureAlternateStack() {
    stack_t current = {};
    // A stack registered by other code also counts, and then nothing is mapped.
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return true;
    return t_stack.Map();
}

}  // namespace lv::diagnostics
