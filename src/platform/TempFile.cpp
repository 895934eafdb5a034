/*
 * Makes uniquely named temporary files and registers each one as live as soon as it exists, so
 * that a sudden exit can still remove it. MakeTempFile lets mkstemps choose the name.
 * CreateTempFileIn builds short names itself and relies on O_EXCL to refuse any name that is
 * already taken.
 */
#include "platform/TempFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/LiveTempPaths.h"

namespace lv {

std::string TempFolder() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

int CreateTempFileIn(const std::string& folder, std::string& path) {
    static std::atomic<uint64_t> counter{0};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string prefix = folder.empty() ? "./.lv" : folder == "/" ? "/.lv" : folder + "/.lv";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The time, the process id and a per-process counter are mixed so that threads and
        // processes starting together still try different names.
        uint64_t seed =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<uint64_t>(::getpid()) << 40) ^ (counter++ * 0x9E3779B97F4A7C15ULL);
        seed = (seed ^ (seed >> 31)) * 0xBF58476D1CE4E5B9ULL;
        seed ^= seed >> 29;
        std::string name;
        for (int i = 0; i < 8; ++i, seed /= 36)
            name += kLetters[seed % 36];
        path = prefix + name + ".tmp";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            AddLiveTempPath(path);
        // Only a name clash leads to a retry. Any other error returns at once with errno from
        // open, and 100 clashes in a row end with EEXIST.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string MakeTempFile(const std::string& prefix, const std::string& suffix, std::string* why) {
    std::string path = TempFolder() + "/" + prefix + "XXXXXX" + suffix;
    // The suffix length tells mkstemps how many trailing characters to keep, so the six X before
    // the suffix are the ones replaced.
    int fd = mkstemps(path.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        if (why)
            *why = std::strerror(errno);
        return "";
    }
    close(fd);
    AddLiveTempPath(path);
    return path;
}

}  // namespace lv
