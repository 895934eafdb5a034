/*
 * Tests RemoveTempFolder on temporary folders whose names end in "_zzz_", with reports captured.
 * It must delete a whole tree and treat an already missing folder as success. It must delete links
 * found inside the folder without following them. When the path itself is a link or a regular
 * file, it must refuse with one fixed message and leave both the path and its target in place.
 */
#include "core/RemoveTempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ReportCapture.h"
#include "TestEnvironment.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

TEST(RemoveTempFolderTest, RemovesTheFolderAndEverythingInIt) {
    std::string dir = test::MakeTempDir("rm");
    std::string temp = dir + "/deck_zzz_";
    fs::create_directories(temp + "/sub/deeper");
    test::WriteFile(temp + "/Slide1.pdf", "1");
    test::WriteFile(temp + "/sub/deeper/x", "2");
    test::ReportCapture capture;
    EXPECT_TRUE(RemoveTempFolder(temp));
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(capture.texts().empty());
    EXPECT_TRUE(RemoveTempFolder(temp));  // already gone: success, no message
    EXPECT_TRUE(capture.texts().empty());
}

TEST(RemoveTempFolderTest, LinksInsideAreRemovedNotFollowed) {
    std::string dir = test::MakeTempDir("rmlinks");
    std::string precious = dir + "/precious";
    fs::create_directories(precious);
    test::WriteFile(precious + "/keep.txt", "keep");
    std::string temp = dir + "/deck_zzz_";
    fs::create_directories(temp);
    fs::create_directory_symlink(precious, temp + "/to-folder");
    fs::create_symlink(precious + "/keep.txt", temp + "/to-file");
    EXPECT_TRUE(RemoveTempFolder(temp));
    EXPECT_FALSE(fs::exists(temp));
    // The untouched target shows that the links were deleted as links, not followed.
    EXPECT_EQ(test::ReadFile(precious + "/keep.txt"), "keep");
}

TEST(RemoveTempFolderTest, RefusesALinkOrAFile) {
    std::string dir = test::MakeTempDir("rmrefuse");
    std::string precious = dir + "/precious";
    fs::create_directories(precious);
    test::WriteFile(precious + "/keep.txt", "keep");
    struct Case {
        std::string path;
        // `make` creates the item to remove at `path`; the lambdas capture nothing, so they
        // convert to this function pointer.
        void (*make)(const std::string& precious, const std::string& path);
    };
    const Case cases[] = {
        {dir + "/link_zzz_",
         [](const std::string& p, const std::string& path) {
             fs::create_directory_symlink(p, path);
         }},
        {dir + "/file_zzz_",
         [](const std::string&, const std::string& path) { test::WriteFile(path, "file"); }},
    };
    for (const Case& c : cases) {
        c.make(precious, c.path);
        test::ReportCapture capture;
        EXPECT_FALSE(RemoveTempFolder(c.path));
        // The expected text is spelled exactly as the code reports it.
        EXPECT_EQ(capture.texts(), std::vector<std::string>{"Can't remove tempary files"});
        // symlink_status tests the link itself; exists() alone would follow the link to
        // `precious`.
        EXPECT_TRUE(fs::exists(fs::symlink_status(c.path)));
        EXPECT_EQ(test::ReadFile(precious + "/keep.txt"), "keep");
    }
}

}  // namespace
}  // namespace lv
