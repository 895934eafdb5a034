#pragma once

#include <string>

namespace lv {

// Opens a web address in the desktop's default browser (through the GUI application when
// there is one, else xdg-open). Returns false when nothing could be started.
bool OpenWebPage(const std::string& url);

}  // namespace lv
