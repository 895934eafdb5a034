// Runs the crash child, which installs the crash report and crashes on purpose, and
// checks the report it appends and that it still died by its signal.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestEnvironment.h"

namespace {
namespace fs = std::filesystem;

// Each report begins with this CRLF-wrapped rule, and reports are split on it.
const char kSeparator[] = "\r\n//=====================================================\r\n";

// How the child ended: signal when it was killed, exitCode only when it exited normally (else -1),
// and everything it wrote.
struct ChildResult {
    bool signaled = false;
    int signal = 0;
    int exitCode = -1;
    std::string output;
};

// Runs `argv` with core dumps off, collecting standard output and error.
ChildResult RunChild(const std::vector<std::string>& argv) {
    int pipeFds[2];
    // Without a pipe the result stays default: not signaled, exit code -1, no output.
    if (pipe(pipeFds) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        // Core dumps are off so the deliberate crashes leave no core files.
        struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        // Both pipe ends are closed after dup2, so the parent's read sees end of file once the
        // child's copies close.
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails; 127 is the shell's code for a command not found.
        _exit(127);
    }
    // The parent closes its write end, or read would never return 0.
    close(pipeFds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t got;
    // Output is drained before waitpid, so a child writing more than the pipe holds cannot block
    // forever.
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, got);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.signaled = WIFSIGNALED(status);
    result.signal = result.signaled ? WTERMSIG(status) : 0;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The crash child copied into a folder of its own, so that each test has its own report.
std::string CopyChild(const char* built, const std::string& name = "crash_child") {
    // A fresh folder per copy keeps each report, named after the program, apart from other tests.
    std::string folder = lv::test::MakeTempDir("crash");
    std::string copy = folder + "/" + name;
    fs::copy_file(built, copy);
    return copy;
}

// Each report runs from one separator to just before the next or to the end of the file; text
// before the first separator is dropped, and a file without one gives no reports.
std::vector<std::string> SplitReports(const std::string& file) {
    std::vector<std::string> reports;
    size_t at = file.find(kSeparator);
    while (at != std::string::npos) {
        size_t next = file.find(kSeparator, at + 1);
        reports.push_back(file.substr(at, next == std::string::npos ? next : next - at));
        at = next;
    }
    return reports;
}

// Splits on CRLF; text after the last CRLF is dropped, so a report ending in a blank line yields
// an empty last element.
std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(report.substr(start, end - start));
    }
    return lines;
}

std::string FindLine(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line;
    }
    return "";
}

// Formats like the report's timestamp cut to the minute, 14 characters, for comparison.
std::string LocalMinute(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%y %H:%M", &local);
    return text;
}

// The index of `.text` in an executable's section headers, from readelf; -1 without it.
int TextSectionIndex(const std::string& path) {
    std::string command = "readelf -SW '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::string output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    pclose(pipe);
    std::smatch match;
    // Matches a readelf row such as '[14] .text ' and takes the bracketed number.
    if (!std::regex_search(output, match, std::regex(R"(\[\s*(\d+)\]\s+\.text\s)")))
        return -1;
    return std::stoi(match[1]);
}

// A 64-bit value as 16 uppercase hex digits, used by the register and address patterns.
const std::string kHex16 = "[0-9A-F]{16}";

// Checks the layout every report has; returns its lines.
std::vector<std::string> CheckLayout(const std::string& report, const std::string& program,
                                     const std::string& exception, std::time_t before,
                                     std::time_t after) {
    EXPECT_EQ(report.compare(0, sizeof kSeparator - 1, kSeparator), 0);
    std::vector<std::string> lines = Lines(report);
    EXPECT_GE(lines.size(), 30u) << report;
    if (lines.size() < 30)
        return lines;
    // The separator's leading CRLF makes the first line empty.
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "//=====================================================");
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)")))
        << lines[2];
    std::string minute = lines[2].substr(0, 14);
    // The report time may fall in the minute before or after the child ran, so either minute is
    // accepted.
    EXPECT_TRUE(minute == LocalMinute(before) || minute == LocalMinute(after)) << lines[2];
    EXPECT_EQ(lines[3], "Lumivane");
    struct utsname names;
    uname(&names);
    // The system line comes from uname: sysname, ' Version ', release.
    EXPECT_EQ(lines[4], std::string(names.sysname) + " Version " + names.release);
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "Exception code: " + exception);
    EXPECT_TRUE(std::regex_match(
        lines[7], std::regex("Fault address:  " + kHex16 + " [0-9A-F]{2}:" + kHex16 + " .+")))
        << lines[7];
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "Registers:");
    const char* general[] = {"RAX", "RBX", "RCX", "RDX", "RSI", "RDI", "R8",
                             "R9",  "R10", "R11", "R12", "R13", "R14", "R15"};
    for (size_t i = 0; i < 14; ++i) {
        EXPECT_TRUE(
            std::regex_match(lines[10 + i], std::regex(std::string(general[i]) + ":" + kHex16)))
            << lines[10 + i];
    }
    EXPECT_TRUE(std::regex_match(lines[24], std::regex("CS:RIP:[0-9A-F]{4}:" + kHex16)));
    EXPECT_TRUE(std::regex_match(lines[25],
                                 std::regex("SS:RSP:[0-9A-F]{4}:" + kHex16 + "  RBP:" + kHex16)));
    EXPECT_TRUE(std::regex_match(lines[26], std::regex("DS:[0-9A-F]{4}  ES:[0-9A-F]{4}  "
                                                       "FS:[0-9A-F]{4}  GS:[0-9A-F]{4}")));
    EXPECT_TRUE(std::regex_match(lines[27], std::regex("Flags:" + kHex16)));
    EXPECT_EQ(lines[28], "");
    EXPECT_EQ(lines[29], "Call stack:");
    // The fault address is the instruction pointer, and the stack starts there.
    EXPECT_EQ(lines[7].substr(16, 16), lines[24].substr(12, 16));
    if (lines.size() > 31) {
        // lines[31], the first frame, must start at that same address.
        EXPECT_EQ(lines[31].substr(0, 16), lines[24].substr(12, 16));
    }
    (void)program;
    return lines;
}

struct CrashCase {
    const char* mode;
    int signal;
    const char* exception;
    const char* function;  // a function the call stack names
};

class CrashModes : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashModes, ReportIsAppendedAndTheChildDiesByItsSignal) {
    const CrashCase& c = GetParam();
    // Copying the built child puts its .RPT next to the copy, in this test's own folder.
    std::string child = CopyChild(LV_CRASH_CHILD);
    // Times taken around the run bound the report's timestamp.
    std::time_t before = std::time(nullptr);
    ChildResult result = RunChild({child, c.mode});
    std::time_t after = std::time(nullptr);
    ASSERT_TRUE(result.signaled) << result.output;
    EXPECT_EQ(result.signal, c.signal);
    // A missing 'survived' shows main never resumed after the crash.
    EXPECT_EQ(result.output.find("survived"), std::string::npos);

    std::vector<std::string> reports = SplitReports(lv::test::ReadFile(child + ".RPT"));
    ASSERT_EQ(reports.size(), 1u);
    std::vector<std::string> lines = CheckLayout(reports[0], child, c.exception, before, after);
    // 33 lines: the 30 CheckLayout reads, the column header and at least two frames.
    ASSERT_GE(lines.size(), 33u);
    EXPECT_EQ(lines[30], "Address           Frame");
    EXPECT_NE(reports[0].find(c.function), std::string::npos) << reports[0];
    // Every stack line is "address  frame  symbol+displacement" or carries a logical address.
    std::regex frameLine(kHex16 + "  " + kHex16 + "  (\\S+\\+[0-9A-F]+|[0-9A-F]{4}:" + kHex16 +
                         " .*)");
    size_t frames = 0;
    // Frames run from lines[31] until the first empty line.
    for (size_t i = 31; i < lines.size() && !lines[i].empty(); ++i, ++frames) {
        EXPECT_TRUE(std::regex_match(lines[i], frameLine)) << lines[i];
    }
    EXPECT_GE(frames, 2u);
    // The report must end with a blank line.
    EXPECT_EQ(lines.back(), "");
}

// The name generator turns '-' into '_', since parameterized test names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashModes,
    testing::Values(
        CrashCase{"null", SIGSEGV, "C0000005 ACCESS_VIOLATION", "CrashByNullDereference"},
        CrashCase{"divide", SIGFPE, "C0000094 INT_DIVIDE_BY_ZERO", "CrashByDivideByZero"},
        CrashCase{"abort", SIGABRT, "00000006 ABORT", "CrashByAbort"},
        CrashCase{"overflow", SIGSEGV, "C00000FD STACK_OVERFLOW", "CrashByRecursion"},
        CrashCase{"thread-overflow", SIGSEGV, "C00000FD STACK_OVERFLOW", "CrashByRecursion"},
        CrashCase{"earlier", SIGSEGV, "C0000005 ACCESS_VIOLATION", "CrashByNullDereference"},
        CrashCase{"library-recheck", SIGSEGV, "C0000005 ACCESS_VIOLATION",
                  "CrashByNullDereference"},
        CrashCase{"chaining-library", SIGSEGV, "C0000005 ACCESS_VIOLATION",
                  "CrashByNullDereference"},
        CrashCase{"two-threads", SIGSEGV, "C0000005 ACCESS_VIOLATION", "CrashByNullDereference"}),
    [](const testing::TestParamInfo<CrashCase>& info) {
        std::string name = info.param.mode;
        for (char& c : name) {
            if (c == '-')
                c = '_';
        }
        return name;
    });

// Exact output shows each handler printed its marker once and nothing else reached the console,
// 'survived' included, so the fault was not swallowed.
TEST(CrashReport, HandlersBeforeAndAfterOursStillRunOnce) {
    struct Case {
        const char* mode;
        const char* marker;
    };
    for (const Case& c : {Case{"earlier", "earlier handler ran\n"},
                          Case{"library-recheck", "library handler ran\n"},
                          Case{"chaining-library", "chaining library handler ran\n"}}) {
        std::string child = CopyChild(LV_CRASH_CHILD);
        ChildResult result = RunChild({child, c.mode});
        EXPECT_TRUE(result.signaled && result.signal == SIGSEGV) << c.mode;
        EXPECT_EQ(result.output, c.marker) << c.mode;
    }
}

TEST(CrashReport, LibraryHandlerInstalledOverOursHidesTheCrashUntilRechecked) {
    std::string child = CopyChild(LV_CRASH_CHILD);
    // Plain 'library' mode installs a non-chaining handler without RecheckCrashReport, so the
    // crash ends without any report file.
    ChildResult result = RunChild({child, "library"});
    EXPECT_TRUE(result.signaled && result.signal == SIGSEGV);
    EXPECT_EQ(result.output, "library handler ran\n");
    EXPECT_FALSE(fs::exists(child + ".RPT"));
}

TEST(CrashReport, TwoCrashesAppendTwoReports) {
    std::string child = CopyChild(LV_CRASH_CHILD);
    // Both crashes of one copy share one .RPT, the second appended after the first.
    ASSERT_TRUE(RunChild({child, "null"}).signaled);
    ASSERT_TRUE(RunChild({child, "divide"}).signaled);
    std::string file = lv::test::ReadFile(child + ".RPT");
    std::vector<std::string> reports = SplitReports(file);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(file.compare(0, sizeof kSeparator - 1, kSeparator), 0);
    EXPECT_NE(reports[0].find("ACCESS_VIOLATION"), std::string::npos);
    EXPECT_NE(reports[1].find("INT_DIVIDE_BY_ZERO"), std::string::npos);
}

TEST(CrashReport, ReportNameReplacesALongExtensionOnly) {
    struct Case {
        const char* name;
        const char* report;
    };
    // 'crash.child' loses its five-letter extension, while 'crash.ch' keeps its two-letter one.
    for (const Case& c : {Case{"crash.child", "crash.RPT"}, Case{"crash.ch", "crash.ch.RPT"}}) {
        std::string child = CopyChild(LV_CRASH_CHILD, c.name);
        ChildResult result = RunChild({child, "path"});
        std::string expected = fs::path(child).parent_path().string() + "/" + c.report;
        // The path mode prints the report path, then main prints 'survived' and exits normally.
        EXPECT_EQ(result.output, expected + "\nsurvived\n");
    }
}

TEST(CrashReport, StrippedChildStillListsTheFrameChainWithSectionAndOffset) {
    std::string plain = CopyChild(LV_CRASH_CHILD);
    std::string stripped = CopyChild(LV_CRASH_CHILD_STRIPPED);
    // The unstripped run gives the section and offset to compare against.
    ASSERT_TRUE(RunChild({plain, "null"}).signaled);
    ChildResult result = RunChild({stripped, "null"});
    ASSERT_TRUE(result.signaled);
    EXPECT_EQ(result.signal, SIGSEGV);

    std::vector<std::string> plainLines = Lines(lv::test::ReadFile(plain + ".RPT"));
    std::string report = lv::test::ReadFile(stripped + ".RPT");
    std::vector<std::string> lines = Lines(report);
    ASSERT_GE(lines.size(), 33u) << report;
    // Once stripped, the crashing function's name must not appear.
    EXPECT_EQ(report.find("CrashByNullDereference"), std::string::npos);

    // Stripping keeps the code where it was: the same section and offset as the original.
    std::string fault = FindLine(lines, "Fault address:");
    std::string plainFault = FindLine(plainLines, "Fault address:");
    ASSERT_FALSE(fault.empty());
    // In the fault line, from 33 come the 2-digit section, ':' and the 16-digit offset (19
    // characters), and from 53 the module path.
    EXPECT_EQ(fault.substr(33, 19), plainFault.substr(33, 19));
    EXPECT_EQ(fault.substr(53), stripped);
    int text = TextSectionIndex(stripped);
    if (text >= 0) {
        // Section numbers are hex; checked only when readelf found a .text index.
        EXPECT_EQ(std::stoi(fault.substr(33, 2), nullptr, 16), text);
    }

    // Without symbols the program's frames (the crashing function and its callers) carry
    // section, offset and module; the C library's may still be named from its own table.
    std::regex chainLine(kHex16 + "  " + kHex16 + "  ([0-9A-F]{4}):(" + kHex16 + ") (.*)");
    size_t inProgram = 0;
    for (size_t i = 31; i < lines.size() && !lines[i].empty(); ++i) {
        std::smatch match;
        // Only frames naming the stripped program as their module count; C library frames are
        // skipped.
        if (!std::regex_match(lines[i], match, chainLine) || match[3] != stripped)
            continue;
        ++inProgram;
        if (text >= 0) {
            EXPECT_EQ(std::stoi(match[1].str(), nullptr, 16), text);
        }
    }
    EXPECT_GE(inProgram, 2u) << report;
    // The first frame is the fault address itself.
    EXPECT_EQ(lines[31].substr(41, 16), fault.substr(36, 16));
}

// The program's folder is made read-only with a bind mount in a private mount namespace
// (root ignores file modes, but not a read-only mount); the report then goes to the state
// folder, $XDG_STATE_HOME/Lumivane, which the test main points at the test home.
TEST(CrashReport, FallsBackToTheStateFolderWhenTheProgramFolderIsReadOnly) {
    std::string child = CopyChild(LV_CRASH_CHILD);
    std::string folder = fs::path(child).parent_path().string();
    // A leftover report is removed first so only this run's report counts.
    std::string stateReport = lv::test::TestHome() + "/state/Lumivane/crash_child.RPT";
    fs::remove(stateReport);
    std::string quoted = "'" + folder + "'";
    // Binds the folder onto itself, remounts that bind read-only, exits 97 if either step fails
    // and 98 if a probe file can still be made, then execs the child so its signal is the
    // process's own.
    std::string script = "mount --bind " + quoted + " " + quoted + " && mount -o remount,bind,ro " +
                         quoted + " || exit 97; if touch " + quoted +
                         "/probe 2>/dev/null; then exit 98; fi; exec '" + child + "' null";
    // As root a mount namespace is enough; otherwise a user namespace maps us to root.
    const char* namespaces = geteuid() == 0 ? "-m" : "-rm";
    ChildResult result =
        RunChild({"unshare", namespaces, "--propagation", "private", "sh", "-c", script});
    // unshare exits with 1 when namespaces are not allowed; 97 and 98 come from the script.
    int code = result.exitCode;
    // A signaled result means the child ran; the skip codes apply only to a normal exit.
    if (!result.signaled && (code == 1 || code == 97 || code == 98)) {
        GTEST_SKIP() << "cannot make a read-only bind mount here (exit " << result.exitCode
                     << "): " << result.output;
    }
    EXPECT_EQ(result.signal, SIGSEGV) << result.output;
    // The program folder stayed unwritable, so no report lies beside it.
    EXPECT_FALSE(fs::exists(child + ".RPT"));
    std::vector<std::string> reports = SplitReports(lv::test::ReadFile(stateReport));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Exception code: C0000005 ACCESS_VIOLATION"), std::string::npos);
    // Cleans up so a later run starts with no state report.
    fs::remove(stateReport);
}

}  // namespace
