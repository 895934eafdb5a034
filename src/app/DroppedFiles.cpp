#include "app/DroppedFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "app/PresentationTypes.h"

namespace lv {
namespace {

// The value of `key` in the [Desktop Entry] group of a .desktop file, or empty.
QString DesktopEntryValue(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inEntry = false;
    // A link file is a few lines; a file that is not one is not read to its end.
    for (int lines = 0; !in.atEnd() && lines < 1000; ++lines) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

QString DesktopLinkTarget(const QString& path) {
    if (DesktopEntryValue(path, QStringLiteral("Type")) != QLatin1String("Link"))
        return {};
    const QString value = DesktopEntryValue(path, QStringLiteral("URL"));
    if (value.startsWith(QLatin1Char('/')))
        return value;
    const QUrl url(value);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

QString ResolveLink(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        // A dangling link: its target path, which the checks below then refuse.
        return target.isEmpty() ? info.symLinkTarget() : target;
    }
    if (info.isFile() && info.suffix() == QLatin1String("desktop")) {
        const QString target = DesktopLinkTarget(path);
        if (!target.isEmpty())
            return QFileInfo(target).isSymLink() ? ResolveLink(target) : target;
    }
    return path;
}

QStringList DroppedPresentations(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = ResolveLink(url.toLocalFile());
        const QFileInfo info(path);
        if (!info.isFile())
            continue;  // folders, and links whose target is gone
        if (!HasPresentationExtension(path, Qt::CaseSensitive))
            continue;
        paths << info.absoluteFilePath();
    }
    return paths;
}

}  // namespace lv
