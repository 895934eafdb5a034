#include "platform/TempFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lv {

std::string TempFolder() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string MakeTempFile(const std::string& prefix, const std::string& suffix, std::string* why) {
    std::string path = TempFolder() + "/" + prefix + "XXXXXX" + suffix;
    int fd = mkstemps(path.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        if (why)
            *why = std::strerror(errno);
        return "";
    }
    close(fd);
    return path;
}

}  // namespace lv
