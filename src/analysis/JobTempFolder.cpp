#include "analysis/JobTempFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/TempFile.h"

namespace lv {

namespace {

std::mutex g_liveMutex;
std::set<std::string>& LiveFolders() {
    static std::set<std::string> folders;
    return folders;
}

}  // namespace

JobTempFolder::JobTempFolder() {
    std::string pattern = TempFolder() + "/lvjobXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        throw std::runtime_error("Can't create a temporary folder in " + TempFolder() + ": " +
                                 std::strerror(errno));
    }
    path_ = buffer.data();
    std::lock_guard<std::mutex> lock(g_liveMutex);
    LiveFolders().insert(path_);
}

JobTempFolder::~JobTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    std::lock_guard<std::mutex> lock(g_liveMutex);
    LiveFolders().erase(path_);
}

void RemoveLiveJobTempFolders() {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    for (const std::string& folder : LiveFolders()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string JobTempFolder::NewFileName(const std::string& prefix, const std::string& suffix) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", next_++);
    return path_ + "/" + prefix + number + suffix;
}

}  // namespace lv
