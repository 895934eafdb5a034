#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The text records of an enhanced metafile (EMF) as LibreOffice's drawing export writes
// it: one EMR_EXTTEXTOUTW per text portion per laid-out line, with its baseline origin,
// each character's advance, the font selected at the time and the text colour.
//
// Only what text needs is interpreted: the header, the mapping records (map mode, window
// and viewport origin and extent, world transform), the font objects and their
// selection, the text colour and alignment, and the saved device contexts. Every read is
// bounds-checked: a damaged record ends the read with an error and the records before it.

namespace lv::office::emf {

struct TextRecord {
    std::u16string text;
    // The reference point (with LibreOffice's alignment: the baseline origin) and each
    // character's advance along the baseline, in the drawing's units (see TextDrawing).
    double x = 0, y = 0;
    std::vector<double> advances;
    // The font: its em height (its cell height when cellHeight), in the drawing's units.
    std::u16string face;
    double height = 0;
    bool cellHeight = false;
    int32_t weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    double angle = 0;        // the escapement: degrees counter-clockwise
    uint32_t color = 0;      // 0xRRGGBB
    uint32_t align = 0;      // the TA_* flags in effect
    size_t recordIndex = 0;  // the record's position in the file, from 0
};

enum TextAlign : uint32_t {
    kAlignUpdateCp = 1,
    kAlignRight = 2,
    kAlignCenter = 6,
    kAlignBottom = 8,
    kAlignBaseline = 24,
    kAlignRtlReading = 256,  // the text is drawn from right to left, its origin its left end
};

struct TextDrawing {
    // The picture's frame from the header, in 1/100 mm, and its size in device units.
    int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    int32_t deviceWidth = 0, deviceHeight = 0;
    std::vector<TextRecord> records;
    // Empty when the whole file was read; otherwise what was wrong, and the records
    // before the damage are kept.
    std::string error;
};

// Reads the text of an EMF. Positions and sizes come out in 1/100 mm: LibreOffice maps its
// logical units (1/100 mm) to the device with an (an)isotropic map mode, whose window and
// viewport ratio is undone exactly; other map modes go through their fixed units, and
// device units through the header's reference device size.
TextDrawing ReadEmfText(const uint8_t* data, size_t size);

}  // namespace lv::office::emf
