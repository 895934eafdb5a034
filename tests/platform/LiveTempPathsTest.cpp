// A program ending at once (a second Ctrl-C) removes the temporary folders and files its
// work has made and not yet removed or renamed into place.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "TestEnvironment.h"
#include "platform/LiveTempPaths.h"
#include "platform/TempFile.h"

namespace lv {
namespace {

namespace fs = std::filesystem;

TEST(LiveTempPaths, WhatIsStillLiveIsRemovedAndWhatWasDroppedIsKept) {
    const std::string dir = test::MakeTempDir("live");
    const std::string folder = dir + "/job";
    fs::create_directories(folder + "/inner");
    test::WriteFile(folder + "/inner/picture.png", "png");
    AddLiveTempPath(folder);

    setenv("TMPDIR", dir.c_str(), 1);
    const std::string sound = MakeTempFile("snd", ".mp3");
    unsetenv("TMPDIR");
    ASSERT_FALSE(sound.empty());
    std::string movie;
    int fd = CreateTempFileIn(dir, movie);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Renamed into place: the final file is the user's and stays.
    std::string page;
    fd = CreateTempFileIn(dir, page);
    ASSERT_GE(fd, 0);
    ::close(fd);
    fs::rename(page, dir + "/talk.htm");
    DropLiveTempPath(page);

    RemoveLiveTempPaths();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(sound));
    EXPECT_FALSE(fs::exists(movie));
    EXPECT_TRUE(fs::exists(dir + "/talk.htm"));
}

}  // namespace
}  // namespace lv
