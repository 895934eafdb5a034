#include "compose/TextDecoration.h"

namespace lv {

namespace {

enum class Weight { None, Single, Double, Bold };

Weight UnderlineWeight(int style) {
    switch (style) {
        case 0:  // none
        case 4:  // unknown
            return Weight::None;
        case 2:   // double
        case 11:  // double wave
            return Weight::Double;
        default:
            // 12 to 18: bold, bold dotted, dashed, long-dashed, dash-dotted, wavy.
            return style >= 12 && style <= 18 ? Weight::Bold : Weight::Single;
    }
}

Weight StrikeoutWeight(int style) {
    switch (style) {
        case 1:
            return Weight::Single;
        case 2:
            return Weight::Double;
        case 4:
            return Weight::Bold;
        default:  // none, unknown, slashes, crosses
            return Weight::None;
    }
}

// The office's gap below the descent's middle before the underline, about one device
// pixel of its drawing.
constexpr double kUnderlineGap = 0.4;

}  // namespace

std::vector<DecorationBar> TextDecorationBars(int underlineStyle, int strikeout,
                                              const RunFontMetrics& font) {
    std::vector<DecorationBar> bars;
    const Weight under = UnderlineWeight(underlineStyle);
    const Weight strike = StrikeoutWeight(strikeout);
    if (under == Weight::None && strike == Weight::None)
        return bars;
    const double ascent = font.ascent > 0 ? font.ascent : 0.9 * font.em;
    const double descent = font.descent > 0 ? font.descent : 0.2 * font.em;
    // The thicknesses follow the descent, kept within a third of the ascent (fonts whose
    // descent is out of proportion); the positions follow the true descent.
    double measure = descent;
    if (3 * measure > ascent)
        measure = ascent / 3;
    const double single = measure * 0.25;
    const double bold = measure * 0.5;
    const double twin = measure * 0.16;  // each line of a double line, and the gap between

    auto add = [&bars, single, bold, twin](Weight weight, double middle) {
        switch (weight) {
            case Weight::Single:
                bars.push_back({middle - single / 2, single});
                break;
            case Weight::Bold:
                bars.push_back({middle - bold / 2, bold});
                break;
            case Weight::Double: {
                const double first = middle - twin / 2 - twin;
                bars.push_back({first, twin});
                bars.push_back({first + 2 * twin, twin});
                break;
            }
            case Weight::None:
                break;
        }
    };
    add(under, descent / 2 + kUnderlineGap);
    // The strike-out crosses a third of the way up from the baseline to the top of the
    // letters (the ascent without the internal leading).
    const double internalLeading = ascent + descent - font.em;
    add(strike, -(ascent - internalLeading) / 3);
    return bars;
}

}  // namespace lv
