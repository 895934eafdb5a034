#pragma once

#include <string>

namespace lv {

// Creates a new empty file in the system temporary folder whose name starts with
// `prefix` and ends with `suffix` (e.g. "snd", ".mp3"), atomically unique even when
// several conversions run at once. Returns its path, or "" with the reason in `why`.
// The file is live (LiveTempPaths.h) until its maker drops it.
std::string MakeTempFile(const std::string& prefix, const std::string& suffix,
                         std::string* why = nullptr);

// Creates and opens (write-only, close-on-exec) a new file in `folder` with a short
// hidden name, ".lv" + eight letters or digits + ".tmp", so that a file to be renamed
// later into a long final name never exceeds the length a name may have. Its mode is
// 0666 less the process's umask, as for any new file. Returns the descriptor and sets
// `path`, or returns -1 with errno set. The file is live (LiveTempPaths.h) until its
// maker drops it.
int CreateTempFileIn(const std::string& folder, std::string& path);

// The system temporary folder ($TMPDIR, else /tmp), without a trailing slash.
std::string TempFolder();

}  // namespace lv
