/*
 * Opens a web address only if StrictMode parsing accepts it. It is then handed to the GUI's
 * desktop services or, when there is no GUI, to a detached xdg-open.
 */
#include "core/OpenWebPage.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace lv {

bool OpenWebPage(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid())
        return false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QDesktopServices::openUrl(address);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {address.toString()});
}

}  // namespace lv
