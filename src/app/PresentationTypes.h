#pragma once

#include <QString>
#include <QStringList>

namespace lv {

// The file extensions the conversion list takes: those of PowerPoint's presentations and
// shows, PowerPoint's macro-enabled presentations, and OpenDocument presentations, all of
// which the office reader opens. Each starts with ".".
const QStringList& PresentationExtensions();

// The extension of `path` as the conversion list sees it: the file name from its last "."
// on, or empty when the file name has no ".".
QString FileExtension(const QString& path);

// Whether `path` ends in one of the presentation extensions. Dropped files are matched
// case-sensitively, the Add dialog's choices case-insensitively.
bool HasPresentationExtension(const QString& path, Qt::CaseSensitivity sensitivity);

// The name filter of the Add dialog, e.g. "Presentations (*.ppt *.pps ...)".
QString PresentationNameFilter();

}  // namespace lv
