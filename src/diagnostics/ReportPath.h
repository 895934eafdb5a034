#pragma once

#include <string>

namespace lv::diagnostics {

// The report's file name for an executable path: an extension of three or more characters
// is replaced by "RPT" ("/opt/app.exe" -> "/opt/app.RPT"); otherwise ".RPT" is appended
// ("/usr/bin/lumivane" -> "/usr/bin/lumivane.RPT"). Only a dot in the file name itself
// counts, and a leading dot (a hidden file) is not an extension.
std::string ReportFileFor(const std::string& executablePath);

// The per-user state folder for reports: $XDG_STATE_HOME/Lumivane when that variable holds
// an absolute path, else <home>/.local/state/Lumivane; "" when neither is known.
// Arguments are the variables' values, or null when unset.
std::string StateFolderFor(const char* xdgStateHome, const char* home);

// Where the report of this executable goes: beside the executable when its folder (and the
// report file, if it exists) can be written, else in the state folder, which is created.
// Returns "" when no place can be written.
std::string ChooseReportPath(const std::string& executablePath, const char* xdgStateHome,
                             const char* home);

}  // namespace lv::diagnostics
