#pragma once

#include <vector>

#include "analysis/AnalysisContext.h"
#include "office/Hyperlinks.h"
#include "office/Shapes.h"

namespace lv {

// A colour: RGB as given, a scheme colour through the current scheme, else RGB 0.
ColorInfo ReadColor(AnalysisContext& context, const office::ColorFormat& color);
FillInfo ReadFill(AnalysisContext& context, const office::FillFormat& fill);
LineInfo ReadLine(AnalysisContext& context, const office::LineFormat& line);

// Reads a slide's, notes page's, master's or group's shapes into `out`, exporting the
// pictures the movie draws from. Returns false when a sound failed (reported); office
// errors throw, with the shape's name in front of the office's text.
bool AnalyzeShapes(AnalysisContext& context, const office::ShapeRange& shapes, ShapeLevel level,
                   std::vector<ShapeInfo>& out);

// A master's (or a slide's own) background: its type and fill, and its picture unless
// the fill is solid. A range of other than one shape is reported and leaves `out` empty.
void AnalyzeBackground(AnalysisContext& context, const office::ShapeRange& background,
                       ShapeInfo& out);

// A slide's links, each with the hyperlink colour of the current scheme.
void ReadHyperlinks(AnalysisContext& context, const office::Hyperlinks& links,
                    std::vector<HyperlinkInfo>& out);

}  // namespace lv
