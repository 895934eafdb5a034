#pragma once

#include <string>

namespace lv {

// The folder of the Ruffle copy installed with the program ("ruffle" in its data
// folder), "" when none was found.
std::string RufflePackageFolder();

// Makes OUTPUT/ruffle hold the Ruffle copy of `packageFolder`. Nothing is copied when the
// folder already holds that version (the same package.json and every file at its size).
// Otherwise a complete copy is made under a hidden temporary name in the output folder
// and swapped into place in one step, so a page never finds half a player; what stood
// there before (an older version, a broken copy) is removed without following links.
// Safe against other conversions placing it at the same time. Never fetches anything.
// On failure reports why (naming `deckPath`) and returns false; nothing is left behind.
bool PlaceRufflePlayer(const std::string& packageFolder, const std::string& outputFolder,
                       const std::string& deckPath);

}  // namespace lv
