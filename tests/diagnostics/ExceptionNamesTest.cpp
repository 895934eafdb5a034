/*
 * Checks that NameException turns a signal, its si_code and a stack-edge flag into a numeric code
 * and a name. Faults the kernel raised take the Windows exception codes. Signals a process sent
 * carry the signal number itself and a plain name.
 */
#include "diagnostics/ExceptionNames.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace lv::diagnostics {
namespace {

// SI_KERNEL under SIGSEGV still counts as a fault. SI_USER under SIGSEGV does not, even with
// onStackEdge set, so a sent signal outranks the stack-edge flag.
TEST(ExceptionNames, FaultsTakeWindowsCodesAndSentSignalsTheirNumber) {
    struct Case {
        int signal;
        int code;
        // True when the fault lies at the stack's edge; on a SIGSEGV fault it selects
        // STACK_OVERFLOW instead of ACCESS_VIOLATION.
        bool onStackEdge;
        // Either a Windows code or, for a sent signal, the signal number.
        uint32_t number;
        const char* name;
    };
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, 0xC0000005u, "ACCESS_VIOLATION"},
        {SIGSEGV, SEGV_ACCERR, false, 0xC0000005u, "ACCESS_VIOLATION"},
        {SIGSEGV, SI_KERNEL, false, 0xC0000005u, "ACCESS_VIOLATION"},
        {SIGSEGV, SEGV_MAPERR, true, 0xC00000FDu, "STACK_OVERFLOW"},
        {SIGSEGV, SEGV_ACCERR, true, 0xC00000FDu, "STACK_OVERFLOW"},
        {SIGBUS, BUS_ADRALN, false, 0x80000002u, "DATATYPE_MISALIGNMENT"},
        {SIGBUS, BUS_ADRERR, false, 0xC0000006u, "IN_PAGE_ERROR"},
        {SIGFPE, FPE_INTDIV, false, 0xC0000094u, "INT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_INTOVF, false, 0xC0000095u, "INT_OVERFLOW"},
        {SIGFPE, FPE_FLTDIV, false, 0xC000008Eu, "FLT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_FLTINV, false, 0xC0000090u, "FLT_INVALID_OPERATION"},
        {SIGILL, ILL_ILLOPN, false, 0xC000001Du, "ILLEGAL_INSTRUCTION"},
        {SIGILL, ILL_PRVOPC, false, 0xC0000096u, "PRIV_INSTRUCTION"},
        {SIGTRAP, SI_KERNEL, false, 0x80000003u, "BREAKPOINT"},
        {SIGTRAP, TRAP_TRACE, false, 0x80000004u, "SINGLE_STEP"},
        // Sent by a process (kill, raise, abort): no fault happened, so no Windows code.
        {SIGABRT, SI_TKILL, false, SIGABRT, "ABORT"},
        {SIGSEGV, SI_USER, true, SIGSEGV, "SEGMENTATION_FAULT"},
        {SIGFPE, SI_QUEUE, false, SIGFPE, "ARITHMETIC_ERROR"},
        {SIGTRAP, SI_USER, false, SIGTRAP, "TRACE_TRAP"},
        {SIGBUS, 99, false, SIGBUS, "BUS_ERROR"},
    };
    for (const Case& c : cases) {
        ExceptionName got = NameException(c.signal, c.code, c.onStackEdge);
        // All rows run inside one test, so the streamed signal and code identify the failing row.
        EXPECT_EQ(got.code, c.number) << c.signal << " " << c.code;
        EXPECT_EQ(std::string(got.name), c.name) << c.signal << " " << c.code;
    }
}

}  // namespace
}  // namespace lv::diagnostics
