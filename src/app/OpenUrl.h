#pragma once

#include <QUrl>
#include <functional>

namespace lv {

// Opens a web page or a mail address with the desktop's default program. Returns false
// when nothing could be started.
bool OpenUrl(const QUrl& url);

// Replaces the way OpenUrl opens addresses (tests record them instead of starting a
// browser); an empty function restores QDesktopServices.
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace lv
