#pragma once

#include <string>

#include "analysis/PresentationModel.h"

namespace lv {

// The file-name suffix of a style: "_bi", "_b", "_i" or "" (bold, italic: non-zero).
std::string FontStyleSuffix(int bold, int italic);

// The name of a font-definition file: "_default" for a fallback slot, else the face name
// made safe for a file name (bytes other than ASCII letters, digits, space, "_" and "-"
// written as "%XX", at most 200 bytes), then the style suffix and ".fdb".
std::string FontDefinitionFileName(const FontUsage& usage, bool fallback);

// Captures the fallback slots that have text, then every record of `fonts`, each into a
// font-definition file in a new folder of the per-user cache, loads it into fontHandle
// and removes the folder. Returns false after the first font that cannot be captured or
// loaded, having reported why through ReportError.
bool CaptureFonts(PresentationModel& model);

}  // namespace lv
