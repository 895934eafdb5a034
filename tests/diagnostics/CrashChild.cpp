// A program that installs the crash report and then crashes in the way its argument names.
// The diagnostics tests run it (also stripped, and from a read-only folder) and read the
// report it leaves.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <unistd.h>

#include "diagnostics/CrashReport.h"

namespace {

void Say(const char* text) {
    ssize_t ignored = write(STDOUT_FILENO, text, std::strlen(text));
    (void)ignored;
}

__attribute__((noinline)) int CrashByNullDereference() {
    int* volatile pointer = nullptr;
    return *pointer;
}

__attribute__((noinline)) int CrashByDivideByZero() {
    volatile int zero = 0;
    return 7 / zero;
}

__attribute__((noinline)) int CrashByAbort() {
    std::abort();
}

__attribute__((noinline)) int CrashByRecursion(int depth) {
    volatile char pad[1024];
    pad[0] = static_cast<char>(depth);
    if (depth < 0)
        return 0;  // never: depth only grows until the stack runs out
    return CrashByRecursion(depth + 1) + pad[0];
}

int CrashInThread() {
    std::thread worker([] {
        lv::PrepareThreadForCrashReport();
        CrashByRecursion(0);
    });
    worker.join();
    return 0;
}

// Two threads fault at the same moment.
int CrashInTwoThreads() {
    std::atomic<int> ready{0};
    auto crash = [&ready] {
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        CrashByNullDereference();
    };
    std::thread first(crash);
    std::thread second(crash);
    first.join();
    second.join();
    return 0;
}

// A handler installed before the crash report: it returns without curing the fault.
void EarlierHandler(int) {
    Say("earlier handler ran\n");
}

// A handler a library installs over the crash report and that does not chain.
void LibraryHandler(int signal) {
    Say("library handler ran\n");
    std::signal(signal, SIG_DFL);
}

// A handler a library installs over the crash report and that chains to the one it found.
struct sigaction g_found;
void ChainingLibraryHandler(int signal, siginfo_t* info, void* context) {
    Say("chaining library handler ran\n");
    if (g_found.sa_flags & SA_SIGINFO)
        g_found.sa_sigaction(signal, info, context);
}

void InstallLibraryHandler(bool chaining) {
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    if (chaining) {
        action.sa_sigaction = ChainingLibraryHandler;
        action.sa_flags = SA_SIGINFO;
    } else {
        action.sa_handler = LibraryHandler;
    }
    sigaction(SIGSEGV, &action, &g_found);
}

__attribute__((noinline)) int RunMode(const char* mode) {
    if (std::strcmp(mode, "null") == 0)
        return CrashByNullDereference();
    if (std::strcmp(mode, "divide") == 0)
        return CrashByDivideByZero();
    if (std::strcmp(mode, "abort") == 0)
        return CrashByAbort();
    if (std::strcmp(mode, "overflow") == 0)
        return CrashByRecursion(0);
    if (std::strcmp(mode, "thread-overflow") == 0)
        return CrashInThread();
    if (std::strcmp(mode, "two-threads") == 0)
        return CrashInTwoThreads();
    if (std::strcmp(mode, "library") == 0 || std::strcmp(mode, "library-recheck") == 0) {
        InstallLibraryHandler(false);
        if (std::strcmp(mode, "library-recheck") == 0)
            lv::RecheckCrashReport();
        return CrashByNullDereference();
    }
    if (std::strcmp(mode, "chaining-library") == 0) {
        InstallLibraryHandler(true);
        lv::RecheckCrashReport();
        return CrashByNullDereference();
    }
    if (std::strcmp(mode, "earlier") == 0)
        return CrashByNullDereference();
    if (std::strcmp(mode, "path") == 0) {
        Say(lv::CrashReportPath());
        Say("\n");
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "earlier") == 0)
        std::signal(SIGSEGV, EarlierHandler);
    if (!lv::InstallCrashReport(argv[0]))
        return 3;
    int result = RunMode(argv[1]);
    Say("survived\n");
    return result;
}
