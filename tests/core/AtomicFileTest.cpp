#include "core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "TestEnvironment.h"
#include "swf/Movie.h"

// Every umask call of the process passes through here, so a test can tell whether
// writing a file changed the process-wide mask (which other threads, creating their
// own files or starting an office, would see).
static std::atomic<int> g_maskChanges{0};
extern "C" mode_t umask(mode_t mask) {
    mode_t previous = static_cast<mode_t>(::syscall(SYS_umask, mask));
    if (previous != mask)
        ++g_maskChanges;
    return previous;
}

namespace lv {
namespace {
namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// The longest name a folder takes is 255 bytes; the final names of a deck whose name
// is 240 bytes (80 CJK characters) fit, and their temporary names must too.
TEST(AtomicFileTest, LongFinalNamesAreWritten) {
    std::string base;
    for (int i = 0; i < 80; ++i)
        base += "\xE6\xBC\xA2";  // 漢
    for (const std::string& name : {base + ".htm", base + "_0001.htm", std::string(255, 'a')}) {
        std::string dir = test::MakeTempDir("long");
        std::string error;
        EXPECT_TRUE(WriteFileAtomically(dir + "/" + name, "page", &error)) << error;
        EXPECT_EQ(test::ReadFile(dir + "/" + name), "page");
        EXPECT_EQ(Names(dir), std::vector<std::string>{name});

        std::string movieDir = test::MakeTempDir("long");
        swf::Movie movie(5);
        movie.nextFrame();
        std::string why;
        EXPECT_TRUE(movie.save(movieDir + "/" + name, &why)) << why;
        EXPECT_EQ(Names(movieDir), std::vector<std::string>{name});
    }
}

// The files get 0666 less the umask, and the process's umask is never changed on the
// way: with several decks at once, another thread's files would get the wrong mode.
TEST(AtomicFileTest, ModeFollowsTheUmaskWhichStaysAsItIs) {
    const mode_t saved = ::umask(027);
    g_maskChanges = 0;
    std::string dir = test::MakeTempDir("mode");
    EXPECT_TRUE(WriteFileAtomically(dir + "/page.htm", "page"));
    std::string temp = CreateTempFileBeside(dir + "/other.htm");
    ASSERT_FALSE(temp.empty());
    swf::Movie movie(5);
    movie.nextFrame();
    EXPECT_TRUE(movie.save(dir + "/movie.swf"));
    EXPECT_EQ(g_maskChanges.load(), 0);
    EXPECT_EQ(ModeOf(dir + "/page.htm"), 0640u);
    EXPECT_EQ(ModeOf(temp), 0640u);
    EXPECT_EQ(ModeOf(dir + "/movie.swf"), 0640u);
    ::umask(saved);
}

}  // namespace
}  // namespace lv
