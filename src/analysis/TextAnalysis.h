#pragma once

#include "analysis/AnalysisContext.h"
#include "office/TextFrame.h"

namespace lv {

// Reads a text frame: its settings always; when it has text and `layout` is set, its
// ruler and its paragraphs as runs per laid-out line, registering every run's text and
// every paragraph's bullet character in the model's font registry; without `layout`, its
// text alone (ReadFrameText).
void AnalyzeTextFrame(AnalysisContext& context, const office::TextFrame& frame, bool layout,
                      TextFrameInfo& out);

// Reads what a reader of a frame's text needs and nothing it takes to draw it: HasText,
// and per paragraph its runs (text, language, link, indent level, right to left), its
// bullet's type, style, start value and visibility, and its direction. Registers no font.
void ReadFrameText(const office::TextFrame& frame, TextFrameInfo& out);

FontInfo ReadFont(AnalysisContext& context, const office::Font& font);

}  // namespace lv
