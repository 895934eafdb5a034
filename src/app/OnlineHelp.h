#pragma once

namespace lv {

// Opens the online help in the default web browser; when no browser can be started,
// reports "Cannot open a web browser to display the online help!". Returns whether the
// help page was opened.
bool ShowOnlineHelp();

}  // namespace lv
