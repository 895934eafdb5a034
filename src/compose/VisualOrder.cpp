/*
 * Reverses a right-to-left run into left-to-right drawing order. Each base character is grouped
 * with the combining marks that follow it, so the marks stay after their base.
 */
#include "compose/VisualOrder.h"

#include "platform/Utf8.h"

namespace lv {

namespace {

bool IsCombiningMark(uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF ||
           c == 0x05C1 || c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
           c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

}  // namespace

void ToVisualOrder(std::string& text, std::vector<double>& advances) {
    struct Cluster {
        std::string text;
        double advance = 0;
    };
    std::vector<Cluster> clusters;
    size_t unit = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t code = NextCodePoint(text, i);
        double advance = 0;
        // A character above U+FFFF spans two UTF-16 units and sums both advances. Units past the
        // end of the list add nothing.
        for (size_t k = 0; k < (code >= 0x10000 ? 2u : 1u); ++k, ++unit) {
            if (unit < advances.size())
                advance += advances[unit];
        }
        // A mark at the very start has no base, so it opens its own cluster.
        if (clusters.empty() || !IsCombiningMark(code))
            clusters.emplace_back();
        AppendUtf8(clusters.back().text, code);
        clusters.back().advance += advance;
    }
    text.clear();
    std::vector<double> visual;
    for (auto cluster = clusters.rbegin(); cluster != clusters.rend(); ++cluster) {
        size_t at = 0;
        bool first = true;
        while (at < cluster->text.size()) {
            AppendUtf8(text, NextCodePoint(cluster->text, at));
            // Take A, mark m and B with advances 5, 0 and 6. They form clusters (A m, 5) and (B,
            // 6), which give B A m with advances 6, 5 and 0.
            visual.push_back(first ? cluster->advance : 0.0);
            first = false;
        }
    }
    if (!advances.empty())
        advances = std::move(visual);
}

}  // namespace lv
