// Writes reports for a context taken with getcontext() (no crash needed) and checks the
// pieces that do not depend on a real fault: the date with the UTC offset, the module
// lookups, and both forms of the call stack.

#include "diagnostics/ReportWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "diagnostics/ElfModule.h"
#include "diagnostics/LineBuffer.h"
#include "diagnostics/ModuleMap.h"

// extern "C" keeps the symbol's plain name and noinline keeps a body of its own, so ElfModule can
// find it by name. The empty asm with a memory clobber acts as a compiler barrier.
extern "C" __attribute__((noinline)) int LvProbeFunction(int value) {
    asm volatile("" ::: "memory");
    return value * 3 + 1;
}

namespace lv::diagnostics {
namespace {

// Writes a report as if a segmentation fault had happened here.
__attribute__((noinline)) std::string ReportFromHere(StackForm form, int64_t utcOffset) {
    // getcontext records this function's registers, so the report walks the stack from
    // ReportFromHere as if the fault struck here.
    ucontext_t context;
    getcontext(&context);
    siginfo_t info = {};
    info.si_signo = SIGSEGV;
    // SEGV_MAPERR is a kernel fault code, so the report shows C0000005 ACCESS_VIOLATION.
    info.si_code = SEGV_MAPERR;
    ReportSetup setup;
    CopyText(setup.system, sizeof setup.system, "Linux Version test");
    setup.utcOffset = utcOffset;
    std::string path = lv::test::MakeTempDir("report") + "/test.RPT";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // 2000-02-29 00:00:00 UTC
    WriteCrashReport(fd, setup, info, context, form, 951782400);
    close(fd);
    return lv::test::ReadFile(path);
}

// Splits only on CRLF. Text after the last CRLF is dropped, and a report ending in a blank CRLF
// line ends the vector with an empty string.
std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(report.substr(start, end - start));
    }
    return lines;
}

// The running test binary's path, as the module map lists it.
std::string SelfPath() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

TEST(ReportWriter, DateCarriesTheUtcOffsetTakenAtInstallation) {
    struct Case {
        int64_t offset;
        const char* line;
    };
    // An offset of 3661 seconds turns midnight into 01:01:01, and -1 steps back over the leap day
    // to 02/28. Dates print as MM/DD/YY.
    for (const Case& c : {Case{0, "02/29/00 00:00:00"}, Case{3600 + 60 + 1, "02/29/00 01:01:01"},
                          Case{-1, "02/28/00 23:59:59"}}) {
        std::vector<std::string> lines = Lines(ReportFromHere(StackForm::Symbols, c.offset));
        ASSERT_GT(lines.size(), 6u);
        // In the report, lines[2] holds the date, lines[4] the system text from the setup, and
        // lines[6] the exception line.
        EXPECT_EQ(lines[2], c.line);
        EXPECT_EQ(lines[4], "Linux Version test");
        EXPECT_EQ(lines[6], "Exception code: C0000005 ACCESS_VIOLATION");
    }
}

TEST(ReportWriter, FrameChainFormListsSectionOffsetAndModule) {
    std::string report = ReportFromHere(StackForm::FrameChain, 0);
    std::vector<std::string> lines = Lines(report);
    ASSERT_GT(lines.size(), 32u) << report;
    EXPECT_EQ(lines[29], "Call stack:");
    EXPECT_EQ(lines[30], "Address           Frame             Logical addr  Module");
    // Per frame: address and frame as 16 hex digits each, a 4-digit section and a 16-digit offset,
    // then the module path.
    std::regex chainLine("[0-9A-F]{16}  [0-9A-F]{16}  [0-9A-F]{4}:[0-9A-F]{16} (.*)");
    size_t inTest = 0;
    for (size_t i = 31; i < lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, chainLine)) << lines[i];
        if (match[1] == SelfPath())
            ++inTest;
    }
    // ReportFromHere and the test body; GoogleTest's own library may lack frame pointers.
    EXPECT_GE(inTest, 2u) << report;
    // The frame-chain form names no functions.
    EXPECT_EQ(report.find("ReportFromHere"), std::string::npos);
    // lines[7] names the faulting module, which is the test binary.
    EXPECT_NE(lines[7].find(SelfPath()), std::string::npos) << lines[7];
}

TEST(ReportWriter, SymbolFormNamesFunctions) {
    std::string report = ReportFromHere(StackForm::Symbols, 0);
    std::vector<std::string> lines = Lines(report);
    ASSERT_GT(lines.size(), 32u) << report;
    EXPECT_EQ(lines[30], "Address           Frame");
    // The first frame is ReportFromHere plus a hex displacement; \S* allows text around the
    // function's name.
    EXPECT_TRUE(std::regex_match(lines[31], std::regex("[0-9A-F]{16}  [0-9A-F]{16}  "
                                                       "\\S*ReportFromHere\\S*\\+[0-9A-F]+")))
        << lines[31];
    // The test body is a function named after the test, so its name shows the walk reached it.
    EXPECT_NE(report.find("SymbolFormNamesFunctions"), std::string::npos) << report;
    // The report ends with a blank CRLF line.
    EXPECT_EQ(lines.back(), "");
}

TEST(ElfModule, FindsSectionAndSymbolOfAnAddress) {
    auto map = std::make_unique<ModuleMap>();
    ASSERT_TRUE(ReadModuleMap(*map, "/proc/self/maps"));
    struct Case {
        uint64_t address;
        const char* name;  // the symbol's name ends with this
        uint64_t displacement;
    };
    const Case cases[] = {
        {reinterpret_cast<uint64_t>(&LvProbeFunction), "LvProbeFunction", 0},
        {reinterpret_cast<uint64_t>(&LvProbeFunction) + 2, "LvProbeFunction", 2},
        // From a library without .symtab: its dynamic symbols.
        {reinterpret_cast<uint64_t>(&getpid), "getpid", 0},
    };
    for (const Case& c : cases) {
        const Mapping* m = FindMapping(*map, c.address);
        ASSERT_NE(m, nullptr);
        int fd = open(MappingPath(*map, *m), O_RDONLY);
        ASSERT_GE(fd, 0) << MappingPath(*map, *m);
        ElfModule elf;
        ASSERT_TRUE(elf.Open(fd));
        EXPECT_TRUE(elf.HasSymbols());
        SectionPlace place;
        // Address minus mapping start plus file offset gives a file offset. FindSection turns it
        // into a section index and an address FindSymbol can resolve.
        ASSERT_TRUE(elf.FindSection(c.address - m->start + m->offset, place));
        EXPECT_GT(place.section, 0u);
        char name[256];
        // Set to a nonzero value so a displacement left unwritten cannot pass the zero checks.
        uint64_t displacement = 99;
        ASSERT_TRUE(elf.FindSymbol(place.address, name, sizeof name, displacement));
        std::string got = name;
        // Only the end of the name is compared, since the printed symbol may carry text before it.
        EXPECT_EQ(got.substr(got.size() - std::string(c.name).size()), c.name) << got;
        EXPECT_EQ(displacement, c.displacement);
        close(fd);
    }
}

TEST(ElfModule, RejectsFilesThatAreNotElf) {
    std::string folder = lv::test::MakeTempDir("elf");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A 32-bit class byte, and a 64-bit header cut after seven bytes, both make Open fail.
    const Case cases[] = {
        {"text", "not an executable"},
        {"empty", ""},
        {"32-bit header", std::string("\x7f"
                                      "ELF\x01\x01\x01",
                                      7) +
                              std::string(57, '\0')},
        {"cut-off header", std::string("\x7f"
                                       "ELF\x02\x01\x01",
                                       7)},
    };
    for (const Case& c : cases) {
        std::string path = folder + "/file";
        lv::test::WriteFile(path, c.bytes);
        int fd = open(path.c_str(), O_RDONLY);
        ElfModule elf;
        EXPECT_FALSE(elf.Open(fd)) << c.what;
        close(fd);
    }
    // A 64-bit header that claims sections beyond the end of the file finds nothing.
    std::string header(64, '\0');
    header.replace(0, 7,
                   std::string("\x7f"
                               "ELF\x02\x01\x01",
                               7));
    // The section table is placed at 0x40, right where this 64-byte file ends, and ten 64-byte
    // entries would need 704 bytes.
    header[0x28] = 0x40;  // e_shoff
    header[0x3A] = 64;    // e_shentsize
    header[0x3C] = 10;    // e_shnum
    lv::test::WriteFile(folder + "/file", header);
    int fd = open((folder + "/file").c_str(), O_RDONLY);
    ElfModule elf;
    // Open accepts the header itself; only the section and symbol lookups come up empty.
    ASSERT_TRUE(elf.Open(fd));
    SectionPlace place;
    EXPECT_FALSE(elf.FindSection(0, place));
    EXPECT_FALSE(elf.HasSymbols());
    close(fd);
}

}  // namespace
}  // namespace lv::diagnostics
