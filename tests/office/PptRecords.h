#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lv::test {

// The build and transition records a PowerPoint 97-2003 file stores for each slide, read
// straight from the file (compound file, then the document's records), for checking the
// codes the office layer derives from LibreOffice's animation tree.
struct PptBuild {
    int32_t entryEffect = 0;  // ((effect + 1) << 8) | (direction + 1)
    int32_t orderId = 0;
};
struct PptSlide {
    bool hasTransition = false;
    int32_t transition = 0;  // as entryEffect
    // Per top-level shape in z-order: its build, or entryEffect 0 without one.
    std::vector<PptBuild> shapes;
};

// Throws std::runtime_error when the file is no readable PowerPoint 97 file.
std::vector<PptSlide> ReadPptRecords(const std::string& path);

}  // namespace lv::test
