#include "core/OpenFolder.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace lv {

bool OpenFolder(const std::string& folder) {
    const QString path = QString::fromStdString(folder);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    // A command-line run has no GUI application to ask; the desktop's opener does the same.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

}  // namespace lv
