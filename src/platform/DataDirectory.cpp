/*
 * Finds the program's data folder from the executable's own path. ProgramDataDirectory reads that
 * path from /proc/self/exe, and DataDirectoryFor then tries the share folder one level and then
 * two levels above the executable's folder.
 */
#include "platform/DataDirectory.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lv {
namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Parent(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string DataDirectoryFor(const std::string& executablePath) {
    // PREFIX/bin/lumivane and build/tools/lumivane-convert: one level up; the build
    // tree's build/src/app/lumivane and build/tests/x/test: two levels up.
    std::string folder = Parent(executablePath);
    for (int up = 0; up < 2; ++up) {
        folder = Parent(folder);
        // At the root the "/" is dropped so the candidate has no doubled slash: for /usr/bin/x the
        // tries are /usr/share/... and then /share/....
        std::string candidate = (folder == "/" ? "" : folder) + "/share/lumivane";
        if (IsFolder(candidate))
            return candidate;
    }
    return "";
}

std::string ProgramDataDirectory() {
    char path[PATH_MAX];
    // One byte is held back because readlink writes no terminator. A failed or empty read gives no
    // folder.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    path[n] = '\0';
    return DataDirectoryFor(path);
}

}  // namespace lv
