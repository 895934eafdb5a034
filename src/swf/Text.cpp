#include "swf/Text.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>

#include "swf/ByteWriter.h"
#include "swf/Definition.h"
#include "swf/Records.h"
#include "swf/Tags.h"

namespace lv::swf {

namespace {

constexpr double kEm = 1024.0;
constexpr size_t kMaxGlyphsPerRecord = 255;

}  // namespace

struct Text::Data {
    struct Glyph {
        uint32_t index;
        int32_t advance;  // twips
    };
    struct Run {
        std::shared_ptr<const Font> font;
        Rgba color;
        uint16_t height = 0;  // twips
        int64_t start = 0;    // where the first glyph stands, twips from the origin
        std::vector<Glyph> glyphs;
    };
    std::shared_ptr<const Font> font;
    Rgba color;
    double height = 12;
    std::vector<Run> runs;
    int64_t penTwips = 0;
    int64_t leftTwips = 0, rightTwips = 0;     // the extent of the glyph positions and pen
    double ascentTwips = 0, descentTwips = 0;  // largest over the runs
    int missing = 0, beyondBmp = 0, withoutFont = 0, unmatchedAdvances = 0;

    // The glyph of a code in the current font, or -1 (counted) when it is left out.
    int glyphOf(uint32_t code) {
        if (code > 0xFFFF) {
            ++beyondBmp;
            return -1;
        }
        int glyph = font->glyphIndex(static_cast<uint16_t>(code));
        if (glyph < 0)
            ++missing;
        return glyph;
    }

    // Places the glyphs of `codes` after the pen. `positions` holds, for each code and
    // then for the end, its distance in units from the pen; without it the font's advances
    // and kerning give them. Positions are rounded from the exact sum, so rounding never
    // accumulates.
    void add(const std::vector<uint32_t>& codes, const std::vector<double>* positions = nullptr) {
        if (!font) {
            withoutFont += static_cast<int>(codes.size());
            return;
        }
        Run run;
        run.font = font;
        run.color = color;
        run.height = static_cast<uint16_t>(std::lround(std::clamp(height * 20.0, 0.0, 65535.0)));
        double scale = run.height / kEm;  // twips per font unit
        const int64_t start = penTwips;
        int64_t placed = start;
        double pen = 0;  // font units from the start (without positions)
        int previous = -1;
        uint16_t previousCode = 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            uint32_t code = codes[i];
            int glyph = glyphOf(code);
            if (glyph < 0)
                continue;
            if (!positions && previous >= 0)
                pen += font->kerning(previousCode, static_cast<uint16_t>(code));
            int64_t at = start + (positions ? std::llround((*positions)[i] * 20.0)
                                            : std::llround(pen * scale));
            if (run.glyphs.empty())
                run.start = at;
            else
                run.glyphs.back().advance = static_cast<int32_t>(at - placed);
            placed = at;
            leftTwips = std::min(leftTwips, at);
            rightTwips = std::max(rightTwips, at);
            if (!positions)
                pen += font->advance(glyph);
            run.glyphs.push_back(Glyph{static_cast<uint32_t>(glyph), 0});
            previous = glyph;
            previousCode = static_cast<uint16_t>(code);
        }
        int64_t end = start + (positions ? std::llround(positions->back() * 20.0)
                                         : std::llround(pen * scale));
        if (run.glyphs.empty()) {
            // Characters that were all left out still move the pen by their advances.
            if (positions)
                penTwips = end;
            return;
        }
        run.glyphs.back().advance = static_cast<int32_t>(end - placed);
        penTwips = end;
        leftTwips = std::min(leftTwips, end);
        rightTwips = std::max(rightTwips, end);
        ascentTwips = std::max(ascentTwips, font->ascent() * scale);
        descentTwips = std::max(descentTwips, font->descent() * scale);
        runs.push_back(std::move(run));
    }
};

Text::Text() : data_(std::make_unique<Data>()) {}
Text::~Text() = default;

void Text::setFont(std::shared_ptr<const Font> font) {
    data_->font = std::move(font);
}
void Text::setColor(Rgba color) {
    data_->color = color;
}
void Text::setHeight(double height) {
    data_->height = height;
}

void Text::addUtf8String(std::string_view text) {
    std::vector<uint32_t> codes;
    size_t i = 0;
    while (i < text.size())
        codes.push_back(NextCodePoint(text, i));
    data_->add(codes);
}

void Text::addUtf8String(std::string_view text, const std::vector<double>& advances) {
    std::vector<uint32_t> codes;
    size_t i = 0;
    while (i < text.size())
        codes.push_back(NextCodePoint(text, i));
    if (advances.size() != codes.size()) {
        ++data_->unmatchedAdvances;
        data_->add(codes);
        return;
    }
    std::vector<double> positions(codes.size() + 1, 0.0);
    for (size_t k = 0; k < codes.size(); ++k)
        positions[k + 1] = positions[k] + advances[k];
    data_->add(codes, &positions);
}

void Text::addUtf16String(std::u16string_view text) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t unit = text[i];
        // A surrogate pair is one character beyond the Basic Multilingual Plane.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            codes.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        codes.push_back(unit);
    }
    data_->add(codes);
}

double Text::penX() const {
    return data_->penTwips / 20.0;
}

Bounds Text::bounds() const {
    if (data_->runs.empty())
        return Bounds{};
    return Bounds{0, -data_->ascentTwips / 20.0, data_->penTwips / 20.0,
                  data_->descentTwips / 20.0};
}

void Text::dependencies(std::vector<std::shared_ptr<const Character>>& out) const {
    for (const auto& run : data_->runs) {
        if (std::find(out.begin(), out.end(), run.font) == out.end())
            out.push_back(run.font);
    }
}

void Text::define(DefinitionContext& context, uint16_t id) const {
    const Data& d = *data_;
    if (d.withoutFont)
        context.error("text: " + std::to_string(d.withoutFont) +
                      " characters were added before a font was set and are left out");
    if (d.missing)
        context.warning("text: " + std::to_string(d.missing) +
                        " characters are not in their font and are left out");
    if (d.unmatchedAdvances)
        context.warning("text: " + std::to_string(d.unmatchedAdvances) +
                        " strings came with a number of advances other than their number of "
                        "characters and are laid out with their font's advances");
    if (d.beyondBmp)
        context.warning("text: " + std::to_string(d.beyondBmp) +
                        " characters beyond the Basic Multilingual Plane are left out");

    bool alpha = false;
    uint32_t maxIndex = 0;
    int32_t maxAdvance = 0;
    for (const auto& run : d.runs) {
        alpha = alpha || run.color.a != 255;
        for (const auto& g : run.glyphs) {
            maxIndex = std::max(maxIndex, g.index);
            maxAdvance = std::max(maxAdvance, std::abs(g.advance));
        }
    }
    int glyphBits = std::max(1, BitsUB(maxIndex));
    int advanceBits = std::max(1, BitsSB(maxAdvance));

    std::vector<uint8_t> body;
    ByteWriter w(body);
    w.u16(id);
    // Bounds: the advances from the origin and the font's ascent and descent, widened by
    // a quarter em on each side for slanted and overhanging glyphs.
    Rect rect;
    if (!d.runs.empty()) {
        double pad = std::max(d.ascentTwips, d.descentTwips) / 4;
        rect.xMin = static_cast<int32_t>(std::floor(d.leftTwips - pad));
        rect.xMax = static_cast<int32_t>(std::ceil(d.rightTwips + pad));
        rect.yMin = static_cast<int32_t>(std::floor(-d.ascentTwips));
        rect.yMax = static_cast<int32_t>(std::ceil(d.descentTwips));
    }
    WriteRect(body, rect);
    WriteMatrix(body, Matrix{});
    w.u8(static_cast<uint32_t>(glyphBits));
    w.u8(static_cast<uint32_t>(advanceBits));

    const Data::Run* previous = nullptr;
    int64_t pen = 0;  // where the glyphs written so far end, twips
    for (const auto& run : d.runs) {
        for (size_t from = 0; from < run.glyphs.size(); from += kMaxGlyphsPerRecord) {
            bool first = previous == nullptr;
            // A run whose first glyph does not stand where the previous one ended (given
            // positions past characters that were left out) states where it starts.
            bool moved = first || (from == 0 && run.start != pen);
            bool newFont = first || previous->font != run.font || previous->height != run.height;
            const Rgba& c = run.color;
            bool newColor = first || previous->color.r != c.r || previous->color.g != c.g ||
                            previous->color.b != c.b || previous->color.a != c.a;
            // TEXTRECORD: type 1, three reserved bits, HasFont, HasColor, HasYOffset,
            // HasXOffset. The first record states where the line starts.
            w.u8(0x80 | (newFont ? 0x08 : 0) | (newColor ? 0x04 : 0) | (first ? 0x02 : 0) |
                 (moved ? 0x01 : 0));
            if (newFont)
                w.u16(context.idOf(*run.font));
            if (newColor) {
                if (alpha)
                    WriteRgba(body, c);
                else
                    WriteRgb(body, c);
            }
            if (moved) {
                pen = run.start;
                w.u16(static_cast<uint32_t>(
                    static_cast<uint16_t>(std::clamp<int64_t>(pen, -32768, 32767))));  // XOffset
            }
            if (first)
                w.u16(0);  // YOffset
            if (newFont)
                w.u16(run.height);
            size_t count = std::min(kMaxGlyphsPerRecord, run.glyphs.size() - from);
            w.u8(static_cast<uint32_t>(count));
            {
                BitWriter bits(body);
                for (size_t i = from; i < from + count; ++i) {
                    bits.ub(glyphBits, run.glyphs[i].index);
                    bits.sb(advanceBits, run.glyphs[i].advance);
                    pen += run.glyphs[i].advance;
                }
            }
            previous = &run;
        }
    }
    w.u8(0);  // EndOfRecordsFlag
    context.addTag(alpha ? Tag::DefineText2 : Tag::DefineText, body);
}

}  // namespace lv::swf
