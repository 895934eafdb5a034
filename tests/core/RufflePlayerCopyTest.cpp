/*
 * Tests PlaceRufflePlayer, which puts a copy of a Ruffle package folder into the output folder's
 * ruffle subfolder, and also tests RufflePackageFolder. MakePackage builds a package whose version
 * sits in package.json. Listing gives a sorted recursive list of relative paths, and Inode gives a
 * path's inode without following links. The cases check that a matching copy is kept, that
 * anything else at ruffle is replaced whole, and that concurrent calls all succeed and leave one
 * copy. They also check that each failure reports one message naming the deck and leaves nothing
 * behind.
 */
#include "core/RufflePlayerCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "ReportCapture.h"
#include "TestEnvironment.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

// A made-up Ruffle package of the given version.
std::string MakePackage(const std::string& version) {
    const std::string dir = test::MakeTempDir("ruffle-package");
    test::WriteFile(dir + "/package.json", "{\"version\":\"" + version + "\"}");
    test::WriteFile(dir + "/ruffle.js", "// ruffle " + version);
    test::WriteFile(dir + "/core.wasm", std::string(1000, 'w'));
    fs::create_directories(dir + "/sub");
    test::WriteFile(dir + "/sub/extra.js", "extra");
    return dir;
}

ino_t Inode(const std::string& path) {
    // lstat reads the link itself rather than its target; for a missing path the zeroed struct
    // gives inode 0.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_ino;
}

std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(fs::relative(entry.path(), dir).string());
    // Sorted, because directory iteration order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RufflePlayerCopyTest, CopiedOnceThenKept) {
    const std::string package = MakePackage("1.0");
    const std::string out = test::MakeTempDir("out");
    test::ReportCapture reports;
    ASSERT_TRUE(PlaceRufflePlayer(package, out, "deck.pptx"));
    EXPECT_EQ(Listing(out),
              (std::vector<std::string>{"ruffle", "ruffle/core.wasm", "ruffle/package.json",
                                        "ruffle/ruffle.js", "ruffle/sub", "ruffle/sub/extra.js"}));
    EXPECT_EQ(test::ReadFile(out + "/ruffle/ruffle.js"), "// ruffle 1.0");
    // The folder's own inode; if the folder were recreated, its inode would differ.
    const ino_t first = Inode(out + "/ruffle");
    ASSERT_TRUE(PlaceRufflePlayer(package, out, "deck.pptx"));
    EXPECT_EQ(Inode(out + "/ruffle"), first);  // the same version is not copied again
    EXPECT_TRUE(reports.texts().empty());
}

TEST(RufflePlayerCopyTest, WhatIsNotThisVersionIsReplacedWhole) {
    const std::string package = MakePackage("2.0");
    const std::string outside = test::MakeTempDir("outside");
    test::WriteFile(outside + "/keep.txt", "keep");
    struct Case {
        const char* name;
        std::function<void(const std::string& ruffle)> make;
    };
    // Each case leaves something different from the package at ruffle: an older version, a short
    // file of the same version, a missing file, a regular file, a link or an empty folder. Every
    // one must be replaced.
    const Case cases[] = {
        {"older version",
         [](const std::string& r) {
             fs::copy(MakePackage("1.0"), r, fs::copy_options::recursive);
         }},
        {"cut-off file",
         [&](const std::string& r) {
             fs::copy(package, r, fs::copy_options::recursive);
             test::WriteFile(r + "/core.wasm", "w");
         }},
        {"missing file",
         [&](const std::string& r) {
             fs::copy(package, r, fs::copy_options::recursive);
             fs::remove(r + "/sub/extra.js");
         }},
        {"regular file", [](const std::string& r) { test::WriteFile(r, "not a folder"); }},
        {"link to a folder outside",
         [&](const std::string& r) { fs::create_directory_symlink(outside, r); }},
        {"empty folder", [](const std::string& r) { fs::create_directory(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = test::MakeTempDir("out");
        c.make(out + "/ruffle");
        test::ReportCapture reports;
        ASSERT_TRUE(PlaceRufflePlayer(package, out, "deck.pptx"));
        EXPECT_TRUE(reports.texts().empty());
        EXPECT_FALSE(fs::is_symlink(out + "/ruffle"));
        EXPECT_EQ(test::ReadFile(out + "/ruffle/ruffle.js"), "// ruffle 2.0");
        EXPECT_EQ(test::ReadFile(out + "/ruffle/core.wasm"), std::string(1000, 'w'));
        // Six entries: ruffle, its three top-level files, sub and sub/extra.js.
        EXPECT_EQ(Listing(out).size(), 6u);  // nothing else, no temporary folder
        // A link is removed as a link: what it pointed to is untouched.
        EXPECT_EQ(test::ReadFile(outside + "/keep.txt"), "keep");
    }
}

TEST(RufflePlayerCopyTest, ConcurrentPlacementsLeaveOneWholeCopy) {
    const std::string package = MakePackage("3.0");
    const std::string out = test::MakeTempDir("out");
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] { ok += PlaceRufflePlayer(package, out, "deck.pptx"); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(ok, 4);
    // Six entries means no thread left a temporary folder or a partial copy behind.
    EXPECT_EQ(Listing(out).size(), 6u);
}

TEST(RufflePlayerCopyTest, FailuresAreReportedAndLeaveNothing) {
    const std::string package = MakePackage("1.0");
    const std::string root = test::MakeTempDir("fail");
    test::WriteFile(root + "/file", "x");
    {
        // The output folder's parent is a regular file: no copy can be made, even as root.
        test::ReportCapture reports;
        EXPECT_FALSE(PlaceRufflePlayer(package, root + "/file/out", "deck.pptx"));
        ASSERT_EQ(reports.texts().size(), 1u);
        // The message begins with a fixed prefix, the target path and ": " followed by a reason,
        // and it names the deck.
        EXPECT_EQ(reports.texts()[0].rfind(
                      "Cannot copy the Ruffle player into " + root + "/file/out/ruffle: ", 0),
                  0u)
            << reports.texts()[0];
        EXPECT_NE(reports.texts()[0].find("no player page was written for deck.pptx"),
                  std::string::npos);
    }
    {
        test::ReportCapture reports;
        // A missing package folder gets its own complete message, and nothing is copied.
        EXPECT_FALSE(PlaceRufflePlayer(root + "/none", root, "deck.pptx"));
        EXPECT_EQ(reports.texts(),
                  std::vector<std::string>{"The Ruffle player that Lumivane installs was not "
                                           "found in " +
                                           root +
                                           "/none, so no player page was written for "
                                           "deck.pptx."});
    }
    // Only the blocking file remains in root, so neither failure created anything.
    EXPECT_EQ(Listing(root), std::vector<std::string>{"file"});
}

TEST(RufflePlayerCopyTest, TheBuildTreeHasTheInstalledCopy) {
    // Tests run from the build tree, whose share/lumivane the programs find too.
    const std::string folder = RufflePackageFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder + "/ruffle.js")) << folder;
    EXPECT_TRUE(fs::exists(folder + "/package.json")) << folder;
}

}  // namespace
}  // namespace lv
