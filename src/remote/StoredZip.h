#pragma once

#include <string>
#include <vector>

namespace lv {

// One file of a ZIP archive: its relative path ("/" separated) and its bytes.
struct ZipEntry {
    std::string name;
    std::string bytes;
};

// Reads a ZIP archive whose files are stored uncompressed, as a conversion service
// answers: every file with its checksum checked, folders skipped. A name that could
// lead out of the folder it is written into (absolute, "..", ".", an empty or
// backslashed component, a NUL) refuses the whole archive, as does any other method
// than storing. Returns false with the reason in `error`.
bool ReadStoredZip(const std::string& archive, std::vector<ZipEntry>& entries, std::string& error);

}  // namespace lv
