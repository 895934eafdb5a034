#pragma once

#include "analysis/AnalysisContext.h"
#include "office/TextFrame.h"

namespace lv {

// Reads a text frame: its settings always; when it has text and `layout` is set, its
// ruler and its paragraphs as runs per laid-out line, registering every run's text and
// every paragraph's bullet character in the model's font registry.
void AnalyzeTextFrame(AnalysisContext& context, const office::TextFrame& frame, bool layout,
                      TextFrameInfo& out);

FontInfo ReadFont(AnalysisContext& context, const office::Font& font);

}  // namespace lv
