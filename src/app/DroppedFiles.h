#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace lv {

// The target of a link dropped in place of a file: a symbolic link gives the file it
// finally points to, a .desktop link (Type=Link) the local file its URL names. Any other
// path comes back unchanged.
QString ResolveLink(const QString& path);

// The presentations among files dropped on the conversion list, in drop order: links are
// replaced by their targets, then folders, files that do not exist, and files whose
// extension is not exactly one of the presentation extensions (case-sensitive) are left
// out. URLs that do not name local files are ignored.
QStringList DroppedPresentations(const QList<QUrl>& urls);

}  // namespace lv
