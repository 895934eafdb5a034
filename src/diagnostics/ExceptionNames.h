#pragma once

#include <cstdint>

namespace lv::diagnostics {

// The number and name a crash report gives a signal: the Windows exception code and name
// where the fault has one (a segmentation fault is C0000005 "ACCESS_VIOLATION"), else the
// signal number with a name of the same style ("ABORT").
struct ExceptionName {
    uint32_t code;
    const char* name;
};

// `signal` and `code` come from the signal's siginfo (si_signo, si_code).
// `onStackEdge` says that a segmentation fault hit the stack's end (the fault address lies
// next to the stack pointer), which makes it a stack overflow.
ExceptionName NameException(int signal, int code, bool onStackEdge);

}  // namespace lv::diagnostics
