#pragma once

// For fuzz harnesses whose parser reads a file by name: each input is written to the same
// file in a private folder (made under $TMPDIR on first use, removed when the process ends).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace lv::fuzz {

// The private folder, made once.
inline const std::string& InputFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lv-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    // Registered once the folder's name is built, so that it runs before that name is gone.
    static const int removal = std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(InputFolder(), error);
    });
    (void)removal;
    return folder;
}

// Writes `size` bytes to InputFolder()/name and returns the file's path.
inline std::string WriteInput(const char* name, const uint8_t* data, size_t size) {
    const std::string path = InputFolder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    return path;
}

}  // namespace lv::fuzz
