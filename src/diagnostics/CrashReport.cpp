#include "diagnostics/CrashReport.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include "diagnostics/AlternateStack.h"
#include "diagnostics/ElfModule.h"
#include "diagnostics/LineBuffer.h"
#include "diagnostics/ReportPath.h"
#include "diagnostics/ReportTime.h"
#include "diagnostics/ReportWriter.h"

namespace lv {
namespace {

using diagnostics::ReportSetup;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

ReportSetup g_setup;
std::atomic<bool> g_installed{false};
std::atomic<bool> g_installing{false};

// The actions installed before ours, and those a library put over ours later (found by
// RecheckCrashReport); the latter run first after the report.
struct sigaction g_original[kSignalCount];
struct sigaction g_replaced[kSignalCount];
std::atomic<bool> g_hasReplaced[kSignalCount];

// The thread writing a report: crashes of other threads wait for it, so reports never mix.
std::atomic<pid_t> g_owner{0};

// The last report, to tell a fault that came back unhandled from a new one.
pid_t g_lastThread = 0;
int g_lastSignal = 0;
uint64_t g_lastAddress = 0;

int SlotOf(int signal) {
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsFunction(const struct sigaction& action) {
    if (action.sa_flags & SA_SIGINFO)
        return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

bool IsIgnored(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

// Restores the default action and raises the signal again. It stays pending while this
// handler runs (the crash signals are blocked here) and ends the process as soon as the
// handler returns: a fault would come back by itself, a trap or a sent signal would not.
void TakeDefaultAction(int signal) {
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// Gives the signal to `next`: its function, or the default action. True when the default
// action will end the process.
bool PassOn(const struct sigaction& next, int signal, siginfo_t* info, void* context) {
    if (IsFunction(next)) {
        if (next.sa_flags & SA_SIGINFO) {
            next.sa_sigaction(signal, info, context);
        } else {
            next.sa_handler(signal);
        }
        return false;
    }
    TakeDefaultAction(signal);
    return true;
}

void WaitForTurn(pid_t self) {
    pid_t expected = 0;
    while (!g_owner.compare_exchange_strong(expected, self)) {
        expected = 0;
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

// Locks the report file against another process crashing at the same time, waiting at
// most two seconds; the report is written either way.
void LockReportFile(int fd) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (fcntl(fd, F_SETLK, &lock) == 0)
            return;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return;
        struct timespec pause = {0, 10000000};
        nanosleep(&pause, nullptr);
    }
}

void AppendReport(siginfo_t* info, void* context) {
    if (g_setup.reportPath[0] == '\0' || !info || !context)
        return;
    int fd = open(g_setup.reportPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    LockReportFile(fd);
    diagnostics::WriteCrashReport(fd, g_setup, *info, *static_cast<ucontext_t*>(context));
    fsync(fd);
    close(fd);
}

void HandleCrash(int signal, siginfo_t* info, void* context) {
    int savedErrno = errno;
    int slot = SlotOf(signal);
    pid_t self = gettid();
    if (slot < 0) {
        errno = savedErrno;
        return;
    }
    // Called back by a handler we passed the signal on to, which passes it on to the one
    // it replaced (ours): go on with what was installed before us.
    if (g_owner.load() == self) {
        PassOn(g_original[slot], signal, info, context);
        errno = savedErrno;
        return;
    }
    const struct sigaction& next = g_hasReplaced[slot].load() ? g_replaced[slot] : g_original[slot];
    bool sent = !info || info->si_code <= 0;
    // A sent signal that was ignored before us is ignored still, except SIGABRT: abort()
    // ends the process anyway.
    if (IsIgnored(next) && sent && signal != SIGABRT) {
        errno = savedErrno;
        return;
    }

    WaitForTurn(self);
    uint64_t pc = 0;
    if (context) {
        pc = static_cast<uint64_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
    }
    bool fatal;
    if (g_lastThread == self && g_lastSignal == signal && g_lastAddress == pc) {
        // The same fault again: the handlers after ours returned without curing it.
        TakeDefaultAction(signal);
        fatal = true;
    } else {
        g_lastThread = self;
        g_lastSignal = signal;
        g_lastAddress = pc;
        AppendReport(info, context);
        if (IsIgnored(next) && sent) {
            fatal = false;  // abort() goes on by itself
        } else {
            fatal = PassOn(next, signal, info, context);
        }
    }
    // When the process is about to die, other crashing threads keep waiting, so that no
    // second report is started and cut off.
    if (!fatal)
        g_owner.store(0);
    errno = savedErrno;
}

struct sigaction OurAction() {
    struct sigaction action = {};
    action.sa_sigaction = HandleCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    return action;
}

bool IsOurs(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == HandleCrash;
}

std::string ExecutablePath(const char* argv0) {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0)
        return std::string(buffer, static_cast<size_t>(length));
    if (argv0 && std::string(argv0).find('/') != std::string::npos && realpath(argv0, buffer)) {
        return buffer;
    }
    return "";
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"))
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found) {
        return found->pw_dir;
    }
    return "";
}

bool CanReadExecutable() {
    int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    diagnostics::ElfModule elf;
    bool ok = elf.Open(fd);
    close(fd);
    return ok;
}

void PrepareSetup(const char* argv0) {
    std::string executable = ExecutablePath(argv0);
    std::string home = HomeFolder();
    std::string report;
    if (!executable.empty()) {
        report = diagnostics::ChooseReportPath(executable, std::getenv("XDG_STATE_HOME"),
                                               home.empty() ? nullptr : home.c_str());
    }
    diagnostics::CopyText(g_setup.reportPath, sizeof g_setup.reportPath, report.c_str());
    std::string system = "Linux";
    struct utsname names;
    if (uname(&names) == 0)
        system = std::string(names.sysname) + " Version " + names.release;
    diagnostics::CopyText(g_setup.system, sizeof g_setup.system, system.c_str());
    g_setup.utcOffset = diagnostics::LocalUtcOffset();
    g_setup.symbols = CanReadExecutable();
}

}  // namespace

bool InstallCrashReport(const char* argv0) {
    if (g_installing.exchange(true))
        return g_installed.load();
    PrepareSetup(argv0);
    PrepareThreadForCrashReport();
    struct sigaction ours = OurAction();
    bool ok = true;
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (sigaction(kSignals[i], nullptr, &g_original[i]) != 0) {
            ok = false;
            continue;
        }
        ok = sigaction(kSignals[i], &ours, nullptr) == 0 && ok;
    }
    g_installed.store(true);
    return ok;
}

bool RecheckCrashReport() {
    if (!g_installed.load())
        return false;
    struct sigaction ours = OurAction();
    for (size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction current;
        if (sigaction(kSignals[i], nullptr, &current) != 0 || IsOurs(current))
            continue;
        g_replaced[i] = current;
        g_hasReplaced[i].store(true);
        sigaction(kSignals[i], &ours, nullptr);
    }
    return true;
}

bool PrepareThreadForCrashReport() {
    return diagnostics::EnsureAlternateStack();
}

const char* CrashReportPath() {
    return g_setup.reportPath;
}

}  // namespace lv
