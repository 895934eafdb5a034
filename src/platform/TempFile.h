#pragma once

#include <string>

namespace lv {

// Creates a new empty file in the system temporary folder whose name starts with
// `prefix` and ends with `suffix` (e.g. "snd", ".mp3"), atomically unique even when
// several conversions run at once. Returns its path, or "" with the reason in `why`.
std::string MakeTempFile(const std::string& prefix, const std::string& suffix,
                         std::string* why = nullptr);

// The system temporary folder ($TMPDIR, else /tmp), without a trailing slash.
std::string TempFolder();

}  // namespace lv
