// Pipe files and private folders left by offices whose owner was killed are removed;
// those of live owners and of offices still listening are not.
#include "office/libreoffice/StaleOfficeFiles.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace lv::office {
namespace {

namespace fs = std::filesystem;

// A process id that no process has (one of our children that has ended and been reaped).
int DeadPid() {
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// Makes a socket file at `path`; keeps it listening when `listening`, and returns its
// descriptor then (else -1).
int MakeSocketFile(const std::string& path, bool listening) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    if (listening) {
        EXPECT_EQ(listen(fd, 1), 0);
        return fd;
    }
    close(fd);
    return -1;
}

TEST(StaleOfficeFilesTest, RemovesOnlyWhatOfficesOfEndedOwnersLeft) {
    // A short folder name: a socket path has room for about 100 bytes only.
    char templ[] = "/tmp/lvstale-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string pipes = templ;
    std::string temp = test::MakeTempDir("t");
    const std::string uid = std::to_string(getuid());
    const int dead = DeadPid();
    struct Case {
        const char* what;
        int owner;
        std::string suffix;
        bool listening;
        bool removed;
    };
    const Case cases[] = {
        {"owner ended", dead, "aaaaaa", false, true},
        {"owner ended, an office still listens", dead, "bbbbbb", true, false},
        {"owner alive", static_cast<int>(getppid()), "cccccc", false, false},
        {"our own", static_cast<int>(getpid()), "dddddd", false, false},
    };
    std::vector<int> open;
    for (const auto& c : cases) {
        std::string pipe = pipes + "/OSL_PIPE_" + uid + "_" + OfficePipeName(c.owner, c.suffix);
        int fd = MakeSocketFile(pipe, c.listening);
        if (fd >= 0)
            open.push_back(fd);
        fs::create_directories(temp + "/lvoffice-" + c.suffix + "/profile");
    }
    // Files that only look alike stay.
    test::WriteFile(pipes + "/OSL_PIPE_" + uid + "_lumivane_" + std::to_string(dead) + "_eeeeee",
                    "a plain file");
    MakeSocketFile(pipes + "/OSL_PIPE_" + uid + "_SingleOfficeIPC_0123", false);
    MakeSocketFile(pipes + "/OSL_PIPE_" + uid + "_lumivane_x" + std::to_string(dead) + "_ffffff",
                   false);

    RemoveStaleOfficeFiles(pipes, temp);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pipe = pipes + "/OSL_PIPE_" + uid + "_" + OfficePipeName(c.owner, c.suffix);
        EXPECT_EQ(fs::exists(pipe), !c.removed);
        EXPECT_EQ(fs::exists(temp + "/lvoffice-" + c.suffix), !c.removed);
    }
    EXPECT_TRUE(
        fs::exists(pipes + "/OSL_PIPE_" + uid + "_lumivane_" + std::to_string(dead) + "_eeeeee"));
    EXPECT_TRUE(fs::exists(pipes + "/OSL_PIPE_" + uid + "_SingleOfficeIPC_0123"));
    for (int fd : open)
        close(fd);
    fs::remove_all(pipes);
}

// A folder that is missing is no error, and what the other folder holds is still judged
// as ever: a stale pipe goes without its private folder, a private folder stays
// without a pipe naming it.
TEST(StaleOfficeFilesTest, AMissingFolderIsNoError) {
    char templ[] = "/tmp/lvstale-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string pipes = templ;
    const std::string temp = test::MakeTempDir("t");
    const std::string missing = temp + "/missing";
    const std::string pipe =
        pipes + "/OSL_PIPE_" + std::to_string(getuid()) + "_" + OfficePipeName(DeadPid(), "gggggg");
    MakeSocketFile(pipe, false);
    fs::create_directories(temp + "/lvoffice-gggggg");

    EXPECT_NO_THROW(RemoveStaleOfficeFiles(pipes, missing));
    EXPECT_FALSE(fs::exists(pipe));
    EXPECT_FALSE(fs::exists(missing));

    EXPECT_NO_THROW(RemoveStaleOfficeFiles(missing, temp));
    EXPECT_TRUE(fs::exists(temp + "/lvoffice-gggggg"));
    EXPECT_FALSE(fs::exists(missing));
    fs::remove_all(pipes);
}

// The office's session folder: its counter has one to six base-36 digits (both lengths
// have been seen left behind by killed offices).
TEST(SessionFolderName, ShapeAndOtherLivingOffices) {
    const auto alive = [](long pid) { return pid == 24692; };
    struct Case {
        const char* name;
        int pid;
        bool ours;
    } cases[] = {
        {"lu2469abcde.tmp", 2469, true},   // five digits
        {"lu2469nlpl.tmp", 2469, true},    // four
        {"lu2469z.tmp", 2469, true},       // one
        {"lu2469abcdef.tmp", 2469, true},  // six
        {"lu2469abcdefg.tmp", 2469, false}, {"lu2469.tmp", 2469, false},
        {"lu2469ab-de.tmp", 2469, false},   {"lu2469abcde.tmpx", 2469, false},
        {"lu24691abc.tmp", 2469, true},   // no process 24691
        {"lu24692abc.tmp", 2469, false},  // office 24692's folder
        {"lu24692abc.tmp", 24692, true},    {"lu1234abc.tmp", 2469, false},
        {"x2469abc.tmp", 2469, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSessionFolderName(c.name, c.pid, alive), c.ours) << c.name << " " << c.pid;
}

}  // namespace
}  // namespace lv::office
