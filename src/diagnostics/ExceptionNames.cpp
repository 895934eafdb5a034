#include "diagnostics/ExceptionNames.h"

#include <csignal>

namespace lv::diagnostics {
namespace {

struct Entry {
    int signal;
    int code;
    ExceptionName name;
};

constexpr ExceptionName kAccessViolation{0xC0000005u, "ACCESS_VIOLATION"};
constexpr ExceptionName kStackOverflow{0xC00000FDu, "STACK_OVERFLOW"};
constexpr ExceptionName kInPageError{0xC0000006u, "IN_PAGE_ERROR"};
constexpr ExceptionName kIllegalInstruction{0xC000001Du, "ILLEGAL_INSTRUCTION"};
constexpr ExceptionName kPrivInstruction{0xC0000096u, "PRIV_INSTRUCTION"};
constexpr ExceptionName kBreakpoint{0x80000003u, "BREAKPOINT"};
constexpr ExceptionName kSingleStep{0x80000004u, "SINGLE_STEP"};

// Faults the kernel raises, by signal and si_code. SI_KERNEL is what x86-64 reports for a
// general-protection fault (SIGSEGV) and for an int3 breakpoint (SIGTRAP).
constexpr Entry kFaults[] = {
    {SIGSEGV, SEGV_MAPERR, kAccessViolation},
    {SIGSEGV, SEGV_ACCERR, kAccessViolation},
    {SIGSEGV, SEGV_PKUERR, kAccessViolation},
    {SIGSEGV, SI_KERNEL, kAccessViolation},
    {SIGSEGV, SEGV_BNDERR, {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED"}},
    {SIGBUS, BUS_ADRALN, {0x80000002u, "DATATYPE_MISALIGNMENT"}},
    {SIGBUS, BUS_ADRERR, kInPageError},
    {SIGBUS, BUS_OBJERR, kInPageError},
    {SIGBUS, BUS_MCEERR_AR, kInPageError},
    {SIGBUS, BUS_MCEERR_AO, kInPageError},
    {SIGFPE, FPE_INTDIV, {0xC0000094u, "INT_DIVIDE_BY_ZERO"}},
    {SIGFPE, FPE_INTOVF, {0xC0000095u, "INT_OVERFLOW"}},
    {SIGFPE, FPE_FLTDIV, {0xC000008Eu, "FLT_DIVIDE_BY_ZERO"}},
    {SIGFPE, FPE_FLTOVF, {0xC0000091u, "FLT_OVERFLOW"}},
    {SIGFPE, FPE_FLTUND, {0xC0000093u, "FLT_UNDERFLOW"}},
    {SIGFPE, FPE_FLTRES, {0xC000008Fu, "FLT_INEXACT_RESULT"}},
    {SIGFPE, FPE_FLTINV, {0xC0000090u, "FLT_INVALID_OPERATION"}},
    {SIGFPE, FPE_FLTSUB, {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED"}},
    {SIGILL, ILL_ILLOPC, kIllegalInstruction},
    {SIGILL, ILL_ILLOPN, kIllegalInstruction},
    {SIGILL, ILL_ILLADR, kIllegalInstruction},
    {SIGILL, ILL_ILLTRP, kIllegalInstruction},
    {SIGILL, ILL_COPROC, kIllegalInstruction},
    {SIGILL, ILL_BADSTK, kIllegalInstruction},
    {SIGILL, ILL_PRVOPC, kPrivInstruction},
    {SIGILL, ILL_PRVREG, kPrivInstruction},
    {SIGTRAP, TRAP_BRKPT, kBreakpoint},
    {SIGTRAP, SI_KERNEL, kBreakpoint},
    {SIGTRAP, TRAP_TRACE, kSingleStep},
    {SIGTRAP, TRAP_BRANCH, kSingleStep},
    {SIGTRAP, TRAP_HWBKPT, kSingleStep},
};

// Signals sent by a process (kill, raise, abort) or with a code not listed above have
// no Windows code: they are named per signal and numbered with the signal number.
constexpr Entry kSignals[] = {
    {SIGSEGV, 0, {SIGSEGV, "SEGMENTATION_FAULT"}},
    {SIGBUS, 0, {SIGBUS, "BUS_ERROR"}},
    {SIGFPE, 0, {SIGFPE, "ARITHMETIC_ERROR"}},
    {SIGILL, 0, {SIGILL, "ILLEGAL_OPERATION"}},
    {SIGABRT, 0, {SIGABRT, "ABORT"}},
    {SIGTRAP, 0, {SIGTRAP, "TRACE_TRAP"}},
};

}  // namespace

ExceptionName NameException(int signal, int code, bool onStackEdge) {
    // si_code values at or below zero mean the signal was sent, not raised by a fault.
    if (code > 0) {
        for (const Entry& entry : kFaults) {
            if (entry.signal != signal || entry.code != code)
                continue;
            if (signal == SIGSEGV && code != SEGV_BNDERR && onStackEdge)
                return kStackOverflow;
            return entry.name;
        }
    }
    for (const Entry& entry : kSignals) {
        if (entry.signal == signal)
            return entry.name;
    }
    return {static_cast<uint32_t>(signal), "SIGNAL"};
}

}  // namespace lv::diagnostics
