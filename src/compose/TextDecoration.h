#pragma once

#include <vector>

namespace lv {

// The vertical measures of the font a run is drawn in, in points: its ascent and descent
// from the baseline and its em (the size it is drawn at).
struct RunFontMetrics {
    double ascent = 0, descent = 0, em = 0;
};

// A line drawn with a run of text: its top, measured down from the baseline (negative
// above it), and its thickness, in points.
struct DecorationBar {
    double top = 0, thickness = 0;
};

// The underline and strike-out bars of a run, placed and sized from the font's ascent,
// descent and internal leading as the office draws them. `underlineStyle` and
// `strikeout` are the office's FontUnderline and FontStrikeout values: a patterned or
// wavy underline is drawn as a plain line of its weight; a strike-out by slashes or
// crosses is not drawn.
std::vector<DecorationBar> TextDecorationBars(int underlineStyle, int strikeout,
                                              const RunFontMetrics& font);

}  // namespace lv
