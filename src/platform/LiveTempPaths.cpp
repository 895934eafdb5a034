/*
 * Keeps one process-wide set of live temporary paths behind a single mutex, so adds and drops from
 * any thread and the final sweep all see the same set.
 */
#include "platform/LiveTempPaths.h"

#include <filesystem>
#include <mutex>
#include <set>

namespace lv {

namespace {

std::mutex g_liveMutex;

std::set<std::string>& LivePaths() {
    static std::set<std::string> paths;
    return paths;
}

}  // namespace

void AddLiveTempPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    LivePaths().insert(path);
}

void DropLiveTempPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    LivePaths().erase(path);
}

void RemoveLiveTempPaths() {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    for (const std::string& path : LivePaths()) {
        std::error_code ignored;
        // Errors are ignored so that one path that cannot be removed does not stop the others. The
        // set itself is left unchanged.
        std::filesystem::remove_all(path, ignored);
    }
}

}  // namespace lv
