#pragma once

#include <string>
#include <vector>

#include "office/libreoffice/reader/EmfText.h"
#include "office/snapshot/DeckSnapshot.h"

namespace lv::office::reader {

// A font's vertical metrics and advances, per em, as the office draws it.
class FontMeasure {
public:
    virtual ~FontMeasure() = default;
    struct Metric {
        double ascent = 0.9, descent = 0.2;  // per em
    };
    virtual Metric Measure(const std::u16string& face, int32_t weight, bool italic) = 0;
    // One character's advance per em; negative when unknown.
    virtual double Advance(const std::u16string& face, int32_t weight, bool italic,
                           char16_t character) = 0;
};

// Lays the text records of a page's drawing (positions in 1/100 mm on the page, in drawing
// order) onto the text frames of `shapes` (the page's shapes in z-order, groups in their
// order): each record is matched to its paragraph by its text, in drawing order, and the
// paragraph's runs are cut where the drawing cut them (line ends, portions drawn apart,
// tabs), each run then carrying its line index, baseline origin, per-character advances,
// angle and box. A record drawn just before a paragraph's first line, left of it and near
// its baseline, that does not match the text is the paragraph's bullet or number.
// Records that match no paragraph (a chart's or a table's text, a placeholder's prompt)
// are left out; paragraphs no record matched keep their runs as they were.
void MatchDrawnText(const std::vector<emf::TextRecord>& records,
                    std::vector<snapshot::ShapeRecord>& shapes, FontMeasure& fonts);

// UTF-16 (the drawing's and the office's text) to UTF-8 (the snapshot's), and back.
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(const std::u16string& text);
std::u16string ToUtf16(const std::string& text);

}  // namespace lv::office::reader
