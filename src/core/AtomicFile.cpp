#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace lv {
namespace {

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

}  // namespace

std::string CreateTempFileBeside(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string templ = folder + "." + name + ".XXXXXX";
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        return "";
    // mkstemp makes the file 0600; a finished movie or page gets the usual mode.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return std::string(buffer.data());
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    auto fail = [&](const std::string& temp) {
        int saved = errno;
        if (!temp.empty())
            ::unlink(temp.c_str());
        if (error)
            *error = std::strerror(saved);
        errno = saved;
        return false;
    };
    // A file the user made read-only is not replaced behind their back.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return fail("");
    std::string temp = CreateTempFileBeside(path);
    if (temp.empty())
        return fail("");
    int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return fail(temp);
    bool written = WriteAll(fd, bytes.data(), bytes.size());
    if (::close(fd) != 0)
        written = false;
    if (!written)
        return fail(temp);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(temp);
    return true;
}

}  // namespace lv
