/*
 * Decides which paths the conversion list takes by comparing each file name's last extension with
 * one fixed list of six. It builds the Add dialog's name filter from the same list.
 */
#include "app/PresentationTypes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lv {

const QStringList& PresentationExtensions() {
    static const QStringList extensions = {
        QStringLiteral(".ppt"),  QStringLiteral(".pps"),  QStringLiteral(".pptx"),
        QStringLiteral(".ppsx"), QStringLiteral(".pptm"), QStringLiteral(".odp"),
    };
    return extensions;
}

QString FileExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Only the file name is searched, so a dot in a folder name doesn't count: "/a.b/slides" has
    // no extension and "deck.v2.pptx" gives ".pptx".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool HasPresentationExtension(const QString& path, Qt::CaseSensitivity sensitivity) {
    const QString extension = FileExtension(path);
    // Whole extensions only: ".pp" or a bare "." is not a presentation.
    return !extension.isEmpty() && PresentationExtensions().contains(extension, sensitivity);
}

QString PresentationNameFilter() {
    QStringList patterns;
    for (const QString& extension : PresentationExtensions())
        patterns << QLatin1Char('*') + extension;
    return QCoreApplication::translate("lv::CPageFiles", "Presentations (%1)")
        .arg(patterns.join(QLatin1Char(' ')));
}

}  // namespace lv
