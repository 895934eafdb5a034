/*
 * Tests where a crash report goes. ReportFileFor turns a program path into a report name.
 * StateFolderFor picks a per-user state folder from XDG_STATE_HOME, else HOME. ChooseReportPath
 * tries the program's own folder first and otherwise falls back to the state folder, creating it.
 */
#include "diagnostics/ReportPath.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestEnvironment.h"

namespace lv::diagnostics {
namespace {
namespace fs = std::filesystem;

TEST(ReportPath, ReportFileForReplacesOnlyAnExtensionOfThreeOrMoreCharacters) {
    struct Case {
        const char* program;
        const char* report;
    };
    // Only the last path segment matters. An extension of one or two characters, or an empty one
    // after a trailing dot, is kept and ".RPT" appended. "archive.tar.gz" keeps its ".gz", while
    // "archive.gz.bin" loses ".bin".
    const Case cases[] = {
        {"/opt/lumivane/app.exe", "/opt/lumivane/app.RPT"},
        {"/opt/lumivane/app.longer", "/opt/lumivane/app.RPT"},
        {"/opt/lumivane/lumivane", "/opt/lumivane/lumivane.RPT"},
        {"/opt/lumivane/app.sh", "/opt/lumivane/app.sh.RPT"},
        {"/opt/lumivane/app.x", "/opt/lumivane/app.x.RPT"},
        {"/opt/lumivane/app.", "/opt/lumivane/app..RPT"},
        {"/opt/lumivane/archive.tar.gz", "/opt/lumivane/archive.tar.gz.RPT"},
        {"/opt/lumivane/archive.gz.bin", "/opt/lumivane/archive.gz.RPT"},
        // A dot in a folder's name is not the program's extension.
        {"/opt/lumivane-1.0.123/lumivane-convert", "/opt/lumivane-1.0.123/lumivane-convert.RPT"},
        {"/home/u/.local/bin/run", "/home/u/.local/bin/run.RPT"},
        // A hidden file's leading dot is not an extension either.
        {"/opt/.lumivane", "/opt/.lumivane.RPT"},
        {"lumivane.bin", "lumivane.RPT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportFileFor(c.program), c.report) << c.program;
}

TEST(ReportPath, StateFolderComesFromXdgStateHomeElseHome) {
    // First argument is XDG_STATE_HOME, second HOME; "Lumivane" is appended to whichever folder
    // wins.
    EXPECT_EQ(StateFolderFor("/x/state", "/home/u"), "/x/state/Lumivane");
    EXPECT_EQ(StateFolderFor(nullptr, "/home/u"), "/home/u/.local/state/Lumivane");
    EXPECT_EQ(StateFolderFor("", "/home/u"), "/home/u/.local/state/Lumivane");
    // A relative XDG_STATE_HOME is invalid and ignored.
    EXPECT_EQ(StateFolderFor("state", "/home/u"), "/home/u/.local/state/Lumivane");
    // With neither variable set there is no folder, shown as an empty string.
    EXPECT_EQ(StateFolderFor(nullptr, nullptr), "");
}

TEST(ReportPath, ChooseReportPathPrefersTheProgramFolder) {
    std::string folder = lv::test::MakeTempDir("prog");
    std::string state = lv::test::MakeTempDir("state");
    EXPECT_EQ(ChooseReportPath(folder + "/tool", state.c_str(), nullptr), folder + "/tool.RPT");
    // The fallback folder is not created when the program's folder can take the report.
    EXPECT_FALSE(fs::exists(state + "/Lumivane"));
}

TEST(ReportPath, ChooseReportPathCreatesTheStateFolderWhenTheProgramFolderIsMissing) {
    std::string state = lv::test::MakeTempDir("state") + "/deeper/still";
    // Every missing folder down to Lumivane is created, and ".exe" becomes ".RPT".
    std::string chosen = ChooseReportPath("/nonexistent-folder/tool.exe", state.c_str(), nullptr);
    EXPECT_EQ(chosen, state + "/Lumivane/tool.RPT");
    EXPECT_TRUE(fs::is_directory(state + "/Lumivane"));
    // Program folder missing and no state folder available: nowhere to write, so the result is
    // empty.
    EXPECT_EQ(ChooseReportPath("/nonexistent-folder/tool", nullptr, nullptr), "");
}

}  // namespace
}  // namespace lv::diagnostics
