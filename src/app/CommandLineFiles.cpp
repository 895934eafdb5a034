/*
 * Turns command-line arguments into unique absolute presentation paths. Each file: URL becomes a
 * local path, and any other URL is refused. Links are then resolved, and the result must be an
 * existing file with a presentation extension in any letter case.
 */
#include "app/CommandLineFiles.h"

#include <QFileInfo>
#include <QUrl>

#include "app/DroppedFiles.h"
#include "app/PresentationTypes.h"

namespace lv {

QStringList CommandLinePresentations(const QStringList& arguments, QStringList& refused) {
    QStringList paths;
    for (const QString& argument : arguments) {
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(argument);
            path = url.isLocalFile() ? url.toLocalFile() : QString();
        }
        // The path is made absolute before resolving, so a relative link path resolves from the
        // working directory.
        if (!path.isEmpty())
            path = ResolveLink(QFileInfo(path).absoluteFilePath());
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile() ||
            !HasPresentationExtension(path, Qt::CaseInsensitive)) {
            refused << argument;
            continue;
        }
        const QString absolute = info.absoluteFilePath();
        // When arguments repeat, or two arguments lead to one file through links, only the first
        // place is kept.
        if (!paths.contains(absolute))
            paths << absolute;
    }
    return paths;
}

}  // namespace lv
