/*
 * Finds the captured font to draw a text run with. It tries an exact face-and-style match, then
 * the style's fallback slot, then a ranking of every captured font by how much of the text it
 * covers.
 */
#include "compose/TextFontLookup.h"

#include <tuple>
#include <vector>

#include "platform/Utf8.h"

namespace lv {

bool StyleFlagSet(int flag) {
    return flag != 0 && flag != -2;
}

namespace {

int CharactersHeld(const swf::Font& font, std::string_view text) {
    int held = 0;
    size_t i = 0;
    while (i < text.size()) {
        uint32_t code = NextCodePoint(text, i);
        // Only code points below U+10000 are looked up, since glyphIndex takes a 16-bit code, so
        // characters above it never count as held.
        if (code <= 0xFFFF && font.glyphIndex(static_cast<uint16_t>(code)) >= 0)
            ++held;
    }
    return held;
}

}  // namespace

std::shared_ptr<const swf::Font> LookUpTextFont(const PresentationModel& model,
                                                const std::string& face, bool bold, bool italic,
                                                std::string_view text) {
    if (face.find('?') == std::string::npos) {
        for (const FontUsage& usage : model.fonts) {
            if (usage.face == face && StyleFlagSet(usage.bold) == bold &&
                StyleFlagSet(usage.italic) == italic && usage.fontHandle)
                return usage.fontHandle;
        }
    }
    // Bold adds 1 to the slot index and italic adds 2, giving regular 0, bold 1, italic 2 and bold
    // italic 3.
    const FontUsage& slot = model.fallbackFonts[(bold ? 1 : 0) + (italic ? 2 : 0)];
    if (slot.fontHandle)
        return slot.fontHandle;

    // Rank every captured font: characters of the text it holds, the same face, the same
    // style; the first of equals wins.
    std::shared_ptr<const swf::Font> best;
    std::tuple<int, bool, bool> bestRank{-1, false, false};
    auto consider = [&](const FontUsage& usage) {
        if (!usage.fontHandle)
            return;
        std::tuple<int, bool, bool> rank{
            CharactersHeld(*usage.fontHandle, text), usage.face == face,
            StyleFlagSet(usage.bold) == bold && StyleFlagSet(usage.italic) == italic};
        // Tuples compare element by element, so coverage decides first, then face, then style. The
        // strict comparison keeps the earlier of equals, and fallback slots are visited first, so
        // they win ties.
        if (!best || rank > bestRank) {
            best = usage.fontHandle;
            bestRank = rank;
        }
    };
    for (const FontUsage& usage : model.fallbackFonts)
        consider(usage);
    for (const FontUsage& usage : model.fonts)
        consider(usage);
    return best;
}

}  // namespace lv
