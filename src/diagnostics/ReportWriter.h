#pragma once

#include <cstdint>

#include <signal.h>
#include <ucontext.h>

namespace lv::diagnostics {

// What the crash report needs that cannot be found inside a signal handler; filled once,
// when the handlers are installed.
struct ReportSetup {
    char reportPath[4096] = {};  // "" when no place could be written
    char system[400] = {};       // "Linux Version 6.1.0-18-amd64"
    int64_t utcOffset = 0;       // seconds east of UTC
    bool symbols = false;        // the executable's ELF headers could be read
};

// The call stack's two forms: with symbol names where the module's symbol tables have
// them, or the bare frame chain with section, offset and module.
enum class StackForm { Symbols, FrameChain };

// Appends one report for a signal to `fd`, piece by piece, using only async-signal-safe
// calls and static buffers (one caller at a time).
void WriteCrashReport(int fd, const ReportSetup& setup, const siginfo_t& info,
                      const ucontext_t& context);

// The same with the stack form and the clock given, for tests.
void WriteCrashReport(int fd, const ReportSetup& setup, const siginfo_t& info,
                      const ucontext_t& context, StackForm form, int64_t utcSeconds);

}  // namespace lv::diagnostics
