#pragma once

namespace lv {

// The crash report: when the process dies of SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT or
// SIGTRAP, a plain-text report (exception, fault address with module, section and offset,
// registers, call stack) is appended to "<program>.RPT" beside the program, or in the
// per-user state folder ($XDG_STATE_HOME/Lumivane, else ~/.local/state/Lumivane) when the
// program's folder cannot be written. The signal then goes on to the handler installed
// before, or to the default action, so the process still dies by its signal.

// Installs the handlers and gives the calling thread an alternate signal stack. Call it
// first in main, before the application object exists; the report's path is fixed here.
// `argv0` names the program when /proc/self/exe cannot be read. Later calls do nothing.
// Returns false when the handlers could not be installed.
bool InstallCrashReport(const char* argv0);

// Checks that the crash handlers are still ours after a library (the office runtime) may
// have installed its own; where one was replaced, ours goes back in front and the other
// runs after the report. Call it once the office layer has started. Returns false when
// the crash report is not installed.
bool RecheckCrashReport();

// Gives the calling thread its own alternate signal stack, so that a stack overflow on
// it can still be reported; released when the thread ends. Call it first in every thread
// the program starts. Does nothing for a thread that already has one.
bool PrepareThreadForCrashReport();

// The report file chosen at installation ("" before, or when no place could be written).
const char* CrashReportPath();

}  // namespace lv
