#include "core/RemoveTempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Report.h"

namespace lv {
namespace {

// Empties the folder open as `fd`, working through descriptors so that nothing is
// resolved by path twice (a folder swapped for a link midway is not followed).
bool EmptyFolder(int fd) {
    int listFd = ::dup(fd);
    if (listFd < 0)
        return false;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    bool ok = true;
    while (ok) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (!entry) {
            ok = errno == 0;
            break;
        }
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = errno == ENOENT;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ok = sub >= 0 && EmptyFolder(sub);
            if (sub >= 0)
                ::close(sub);
            ok = ok && ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) == 0;
        } else {
            ok = ::unlinkat(fd, name.c_str(), 0) == 0 || errno == ENOENT;
        }
    }
    ::closedir(dir);
    return ok;
}

bool RemoveFolder(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return false;  // a link or a file: not ours to delete
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = EmptyFolder(fd);
    ::close(fd);
    return ok && ::rmdir(path.c_str()) == 0;
}

}  // namespace

bool RemoveTempFolder(const std::string& path) {
    if (path.empty())
        return true;
    if (RemoveFolder(path))
        return true;
    ReportError("Can't remove tempary files");
    return false;
}

}  // namespace lv
