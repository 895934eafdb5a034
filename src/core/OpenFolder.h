#pragma once

#include <string>

namespace lv {

// Opens a folder in the desktop's file manager: through QDesktopServices when the
// process runs a GUI application, else by starting xdg-open detached. Returns false
// when nothing could be started.
bool OpenFolder(const std::string& folder);

}  // namespace lv
