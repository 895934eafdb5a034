#pragma once

#include <string>

namespace lv {

// The folder of the program's installed data ("share/lumivane": the Ruffle player copy,
// ...), found from the running executable's own location so that an installed program
// (PREFIX/bin → PREFIX/share/lumivane) and a program in the build tree (build/tools or
// build/src/app → build/share/lumivane) both find theirs. "" when there is none.
std::string ProgramDataDirectory();

// The same search from a given executable path (for tests).
std::string DataDirectoryFor(const std::string& executablePath);

}  // namespace lv
