#pragma once

#include <string>

namespace lv {

// Creates an empty file with a short unique hidden name in the folder of `path` (same
// file system, so that a rename replaces `path` in one step; mode 0666 less the umask).
// Returns its path, or "" with errno set when the folder cannot take a new file.
std::string CreateTempFileBeside(const std::string& path);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so that
// readers see the old file or the whole new one, never a part. On failure nothing is
// left behind and `error` (when given) holds the system's reason.
bool WriteFileAtomically(const std::string& path, const std::string& bytes,
                         std::string* error = nullptr);

}  // namespace lv
