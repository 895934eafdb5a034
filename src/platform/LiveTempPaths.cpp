#include "platform/LiveTempFolders.h"

#include <filesystem>
#include <mutex>
#include <set>

namespace lv {

namespace {

std::mutex g_liveMutex;

std::set<std::string>& LiveFolders() {
    static std::set<std::string> folders;
    return folders;
}

}  // namespace

void AddLiveTempFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    LiveFolders().insert(path);
}

void DropLiveTempFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    LiveFolders().erase(path);
}

void RemoveLiveTempFolders() {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    for (const std::string& folder : LiveFolders()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

}  // namespace lv
