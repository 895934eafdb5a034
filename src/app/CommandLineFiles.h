#pragma once

#include <QStringList>

namespace lv {

// The presentations among the program's command-line arguments (paths or file:// URLs,
// as a file manager's "Open with" passes them), as absolute paths in argument order;
// links are replaced by their targets. Arguments that are not existing presentation
// files (any letter case of the extensions) go to `refused` as given.
QStringList CommandLinePresentations(const QStringList& arguments, QStringList& refused);

}  // namespace lv
