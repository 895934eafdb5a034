#pragma once

#include <string>

namespace lv {

// Deletes a job's temporary folder and everything in it. A missing path is success.
// Symbolic links inside are removed as links, never followed; a path that is itself a
// link or not a folder is refused, so nothing outside the folder is ever deleted. On
// failure reports "Can't remove tempary files" and returns false.
bool RemoveTempFolder(const std::string& path);

}  // namespace lv
