/*
 * Opens addresses through a replaceable function kept in one static; while that function is empty,
 * QDesktopServices opens them.
 */
#include "app/OpenUrl.h"

#include <QDesktopServices>

namespace lv {
namespace {

UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

}  // namespace

bool OpenUrl(const QUrl& url) {
    // An invalid URL is refused before either opener sees it.
    if (!url.isValid())
        return false;
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}

void SetUrlOpener(UrlOpener opener) {
    Opener() = std::move(opener);
}

}  // namespace lv
