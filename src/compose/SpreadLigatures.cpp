/*
 * Spreads a ligature's advance, which the office gives wholly to its first letter, over that
 * letter and the zero-advance letters after it, weighted by each letter's own advance.
 */
#include "compose/SpreadLigatures.h"

#include "platform/Utf8.h"

namespace lv {

namespace {

bool IsLatinLetter(uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
}

}  // namespace

void SpreadLigatures(std::string_view text, std::vector<double>& advances,
                     const std::function<double(uint32_t)>& advanceOf) {
    // The characters with their first UTF-16 unit.
    std::vector<uint32_t> codes;
    std::vector<size_t> units;
    size_t unit = 0, at = 0;
    uint32_t code = 0;
    while (at < text.size()) {
        // A byte that does not start valid UTF-8 is skipped on its own and counted as U+FFFD,
        // which takes one UTF-16 unit.
        if (!NextUtf8(text, at, code)) {
            ++at;
            code = 0xFFFD;
        }
        codes.push_back(code);
        units.push_back(unit);
        unit += code >= 0x10000 ? 2 : 1;
    }
    if (unit != advances.size())
        return;
    for (size_t k = 0; k < codes.size();) {
        size_t end = k + 1;
        // A group is a Latin letter with a positive advance plus the Latin letters right after it
        // whose advance is zero. All of them lie below U+10000, so each takes one unit.
        if (IsLatinLetter(codes[k]) && advances[units[k]] > 0) {
            while (end < codes.size() && IsLatinLetter(codes[end]) && advances[units[end]] == 0)
                ++end;
        }
        if (end - k > 1) {
            const double whole = advances[units[k]];
            double natural = 0;
            bool known = true;
            for (size_t i = k; i < end; ++i) {
                const double own = advanceOf(codes[i]);
                known = known && own > 0;
                natural += own > 0 ? own : 0;
            }
            for (size_t i = k; i < end; ++i) {
                // For "ffi" with advances 30, 0, 0 and own advances f 10, i 8, natural is 28, so
                // f, f and i get 10.71, 10.71 and 8.57. If any own advance is unknown, each letter
                // gets 10.
                advances[units[i]] = known ? whole * advanceOf(codes[i]) / natural
                                           : whole / static_cast<double>(end - k);
            }
        }
        k = end;
    }
}

}  // namespace lv
