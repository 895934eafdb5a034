/*
 * Replaces a file in one step: WriteFileAtomically refuses read-only targets, makes an empty
 * temporary file in the target's folder through CreateTempFileBeside, reopens it by path, writes
 * every byte, closes it and renames it over the target. Any failing step goes through the `fail`
 * lambda, which unlinks the temporary file, calls DropLiveTempPath on it and reports the saved
 * errno.
 */
#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/LiveTempPaths.h"
#include "platform/TempFile.h"

namespace lv {
namespace {

// write may take fewer bytes than asked, so the loop goes on from where it stopped; EINTR retries,
// and a zero or negative count fails, so the loop cannot spin for ever.
bool WriteAll(int fd, const char* p, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A file the user made read-only: no write permission bit at all, or none for us.
// Root passes every access check, so the mode bits decide for it.
bool IsReadOnlyFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // The mode bits are checked before access() because access() succeeds for root even with no
    // write bit set; EACCES lets `fail` report a permission error.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0) {
        errno = EACCES;
        return true;
    }
    return false;
}

}  // namespace

std::string CreateTempFileBeside(const std::string& path) {
    size_t slash = path.rfind('/');
    // "deck.pptx" gives ".", "/deck.pptx" gives "/", "/a/deck.pptx" gives "/a".
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    std::string temp;
    int fd = CreateTempFileIn(folder, temp);
    if (fd < 0)
        return "";
    ::close(fd);
    return temp;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    auto fail = [&](const std::string& temp) {
        // errno is saved first because unlink and DropLiveTempPath may change it.
        int saved = errno;
        if (!temp.empty()) {
            ::unlink(temp.c_str());
            DropLiveTempPath(temp);
        }
        if (error)
            *error = std::strerror(saved);
        errno = saved;
        return false;
    };
    // A file the user made read-only is not replaced behind their back.
    if (IsReadOnlyFile(path))
        return fail("");
    std::string temp = CreateTempFileBeside(path);
    if (temp.empty())
        return fail("");
    int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return fail(temp);
    bool written = WriteAll(fd, bytes.data(), bytes.size());
    // A write error can first show at close, so a failed close fails the whole write.
    if (::close(fd) != 0)
        written = false;
    if (!written)
        return fail(temp);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(temp);
    // After the rename the temporary name is the target itself, so it is not unlinked here.
    DropLiveTempPath(temp);
    return true;
}

}  // namespace lv
