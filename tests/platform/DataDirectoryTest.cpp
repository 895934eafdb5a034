/*
 * Checks how a data folder is found from a program's path. An installed program in prefix/bin maps
 * to prefix/share/lumivane. A program anywhere inside a build tree maps to that tree's
 * share/lumivane. A program with no such folder above it gets an empty string.
 */
#include "platform/DataDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestEnvironment.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

TEST(DataDirectoryTest, FoundBesideTheInstalledOrTheBuildTreeProgram) {
    const std::string root = test::MakeTempDir("data");
    fs::create_directories(root + "/prefix/bin");
    fs::create_directories(root + "/prefix/share/lumivane");
    fs::create_directories(root + "/build/src/app");
    fs::create_directories(root + "/build/share/lumivane");
    fs::create_directories(root + "/bare/bin");
    EXPECT_EQ(DataDirectoryFor(root + "/prefix/bin/lumivane"), root + "/prefix/share/lumivane");
    // The build/tools folder was never created, so the lookup works from the path alone and does
    // not need the program's own folder to exist.
    EXPECT_EQ(DataDirectoryFor(root + "/build/tools/lumivane-convert"),
              root + "/build/share/lumivane");
    EXPECT_EQ(DataDirectoryFor(root + "/build/src/app/lumivane"), root + "/build/share/lumivane");
    // The "bare" tree has bin but no share/lumivane, so there is nothing to find.
    EXPECT_EQ(DataDirectoryFor(root + "/bare/bin/lumivane"), "");
    // The test itself runs in the build tree, whose data folder holds the Ruffle copy.
    EXPECT_TRUE(fs::exists(ProgramDataDirectory() + "/ruffle/ruffle.js"));
}

}  // namespace
}  // namespace lv
