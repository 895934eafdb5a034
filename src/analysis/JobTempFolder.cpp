/*
 * Makes a private folder per job with mkdtemp and registers it as a live temporary path. The
 * destructor removes the folder with everything in it, and NewFileName hands out numbered file
 * names inside it.
 */
#include "analysis/JobTempFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/LiveTempPaths.h"
#include "platform/TempFile.h"

namespace lv {

JobTempFolder::JobTempFolder() {
    std::string pattern = TempFolder() + "/lvjobXXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable copy of the pattern
    // ending in NUL.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        throw std::runtime_error("Can't create a temporary folder in " + TempFolder() + ": " +
                                 std::strerror(errno));
    }
    path_ = buffer.data();
    AddLiveTempPath(path_);
}

JobTempFolder::~JobTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    DropLiveTempPath(path_);
}

std::string JobTempFolder::NewFileName(const std::string& prefix, const std::string& suffix) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", next_++);
    return path_ + "/" + prefix + number + suffix;
}

}  // namespace lv
