/*
 * Checks fonts loaded from a definition file built byte by byte, and the DefineText records that a
 * Text writes with them. MakeFontFile builds the file and Font::FromDefinition parses it. A Text
 * then lays glyphs out inside a Movie, and the movie's bytes are read back with test::ReadMovie
 * and taken apart by DecodeText. Advances are checked in twips, scaling font units by the text
 * height in twips over 1024, and positions are rounded from running totals rather than glyph by
 * glyph.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SwfReader.h"
#include "TestSupport.h"
#include "swf/Font.h"
#include "swf/Movie.h"
#include "swf/Tags.h"
#include "swf/Text.h"

namespace lv::swf {
namespace {

using test::BitReader;

// Writes two bytes, low byte first.
void U16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A font-definition file with glyphs for the given codes: every shape the 4-byte empty
// glyph, the given advances, and kerning records.
struct Kern {
    // The pair is ordered: a kern for first then second says nothing about second then first.
    uint16_t first, second;
    int16_t amount;
};
// Lays out, in order: magic, flags byte, a zero, name length and name, glyph count, n + 1 offsets,
// the glyph shapes, the codes, three metrics, the advances, one seven-byte block per glyph, and
// the kerning. Codes must be passed in ascending order, since the loader refuses descending ones.
std::vector<uint8_t> MakeFontFile(const std::vector<uint16_t>& codes,
                                  const std::vector<int>& advances,
                                  const std::vector<Kern>& kerning, uint8_t flags = 0x84) {
    std::vector<uint8_t> f = {'f', 'd', 'b', ' ', flags, 0, 4, 'T', 'e', 's', 't'};
    size_t n = codes.size();
    U16(f, static_cast<uint32_t>(n));
    // Offsets count from the start of the offset table. The table's n + 1 two-byte entries take 2n
    // + 2 bytes and each glyph is 4 bytes, so for n = 4 the offsets read 10, 14, 18, 22, 26.
    for (size_t i = 0; i <= n; ++i)
        U16(f, static_cast<uint32_t>(2 * n + 2 + 4 * i));
    for (size_t i = 0; i < n; ++i)
        f.insert(f.end(), {0x10, 0x14, 0x24, 0x00});
    for (uint16_t c : codes)
        U16(f, c);
    // Ascent 900 and descent 200, which LoadsAFontDefinition reads back.
    U16(f, 900);
    U16(f, 200);
    U16(f, 30);
    for (int a : advances)
        U16(f, static_cast<uint32_t>(a));
    // One seven-byte block per glyph, after all the advances.
    for (size_t i = 0; i < n; ++i)
        f.insert(f.end(), {0x63, 0x00, 0x20, 0x04, 0x00, 0x20, 0x00});
    // A kerning count, then first code, second code and the amount as a 16-bit two's complement
    // value.
    U16(f, static_cast<uint32_t>(kerning.size()));
    for (const Kern& k : kerning) {
        U16(f, k.first);
        U16(f, k.second);
        U16(f, static_cast<uint16_t>(k.amount));
    }
    return f;
}

// Four glyphs, including a two-byte Cyrillic code and a CJK code, with a single kern of -80 for A
// followed by V.
std::shared_ptr<Font> LoadFont() {
    std::string error;
    auto font = Font::FromDefinition(
        MakeFontFile({'A', 'V', 0x416, 0x5B8B}, {700, 650, 900, 1024}, {{'A', 'V', -80}}), &error);
    EXPECT_TRUE(font) << error;
    return font;
}

TEST(Font, LoadsAFontDefinition) {
    auto font = LoadFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "Test");
    EXPECT_EQ(font->glyphCount(), 4);
    EXPECT_EQ(font->glyphIndex('V'), 1);
    EXPECT_EQ(font->glyphIndex(0x5B8B), 3);
    // A code the font lacks has index -1.
    EXPECT_EQ(font->glyphIndex('B'), -1);
    EXPECT_EQ(font->advance(2), 900);
    EXPECT_EQ(font->kerning('A', 'V'), -80);
    EXPECT_EQ(font->kerning('V', 'A'), 0);
    EXPECT_EQ(font->ascent(), 900);
    EXPECT_EQ(font->descent(), 200);
}

TEST(Font, RefusesBrokenFiles) {
    std::vector<uint8_t> good = MakeFontFile({'a', 'b'}, {1, 2}, {});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> descending = MakeFontFile({'b', 'a'}, {1, 2}, {});
    std::vector<uint8_t> badOffset = good;
    // Byte 13 is the low byte of the first offset: after 4 magic bytes, the flags byte, the zero,
    // the name length, the 4-byte name and the 2-byte count. 0x40 replaces the correct value 2n +
    // 2 = 6.
    badOffset[13] = 0x40;  // first offset
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    // Each case breaks one thing. The header-only case stops 12 bytes in, in the middle of the
    // glyph count, and the truncated case drops the last three bytes.
    std::vector<Case> cases = {
        {"empty", {}},
        {"magic", {'f', 'd', 'x', ' ', 0x84}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"descending codes", descending},
        {"offset", badOffset},
        {"trailing bytes", trailing}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Font::FromDefinition(c.bytes, &error)) << c.what;
        // A refusal also leaves an error message.
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // A file that cannot be read gives an error naming its path.
    EXPECT_FALSE(Font::FromDefinitionFile("/nonexistent/font.fdb", &error));
    EXPECT_NE(error.find("/nonexistent/font.fdb"), std::string::npos);
}

struct Glyph {
    uint32_t index;
    int32_t advance;
};
// Font id, colour and height keep the value of the last record that set them. Glyphs from all
// records are appended in order.
struct DecodedText {
    uint16_t code = 0;
    uint16_t fontId = 0, height = 0;
    uint8_t r = 0, g = 0, b = 0, a = 255;
    std::vector<Glyph> glyphs;
    std::vector<int> xOffsets;  // of every record that states one, in order
    int records = 0;
};

// Walks a DefineText or DefineText2 body. The id, bounds and matrix are skipped, then GlyphBits
// and AdvanceBits are read, then text records until a zero flags byte.
DecodedText DecodeText(const test::TagInfo& tag) {
    DecodedText t;
    t.code = tag.code;
    BitReader r(tag.body.data(), tag.body.size());
    r.u16();  // id
    test::ReadRect(r);
    test::ReadMatrix(r);
    int glyphBits = r.u8(), advanceBits = r.u8();
    for (;;) {
        uint8_t flags = r.u8();
        if (flags == 0)
            break;
        ++t.records;
        // Flag bits are 0x08 font, 0x04 colour, 0x02 y offset and 0x01 x offset. The fields follow
        // in the order font id, colour, x, y, height, whatever the bit order.
        if (flags & 0x08)
            t.fontId = r.u16();
        if (flags & 0x04) {
            t.r = r.u8();
            t.g = r.u8();
            t.b = r.u8();
            // Only DefineText2 has alpha in its colour.
            if (tag.code == Tag::DefineText2)
                t.a = r.u8();
        }
        // The x offset is a signed 16-bit value.
        if (flags & 0x01)
            t.xOffsets.push_back(static_cast<int16_t>(r.u16()));
        if (flags & 0x02)
            r.u16();
        if (flags & 0x08)
            t.height = r.u16();
        // The glyph count is one byte, so a record holds at most 255 glyphs.
        int count = r.u8();
        for (int i = 0; i < count; ++i) {
            uint32_t index = r.ub(glyphBits);
            int32_t advance = r.sb(advanceBits);
            t.glyphs.push_back({index, advance});
        }
        // Glyph entries are bit-packed, so the next record starts at the next byte boundary.
        r.align();
    }
    return t;
}

// fonts is optional and collects the DefineFont2 tags when it is given.
std::vector<DecodedText> Texts(Movie& movie, std::vector<test::TagInfo>* fonts = nullptr) {
    auto m = test::ReadMovie(movie.toBytes());
    std::vector<DecodedText> out;
    for (const auto& tag : m.tags) {
        if (tag.code == Tag::DefineText || tag.code == Tag::DefineText2)
            out.push_back(DecodeText(tag));
        if (tag.code == Tag::DefineFont2 && fonts)
            fonts->push_back(tag);
    }
    return out;
}

// A height of 51.2 px is 1024 twips, which makes advances equal to font units. The first A gets
// 700 - 80 from its kern with the V after it. The second A is followed by Ж and is not kerned, and
// the pen ends at 2870 twips, which is 143.5 px.
TEST(Text, GlyphsAdvancesKerningAndColour) {
    auto font = LoadFont();
    Movie movie;
    auto text = std::make_shared<Text>();
    text->setFont(font);
    text->setColor(Rgba{10, 20, 30, 255});
    text->setHeight(51.2);               // 1024 twips: one font unit per twip
    // Ж is U+0416, two bytes in UTF-8.
    text->addUtf8String("AVA\xD0\x96");  // A V A Ж
    movie.add(text);
    movie.nextFrame();
    std::vector<test::TagInfo> fonts;
    auto texts = Texts(movie, &fonts);
    ASSERT_EQ(fonts.size(), 1u);
    // The font's tag is its id and the file's body.
    std::vector<uint8_t> file =
        MakeFontFile({'A', 'V', 0x416, 0x5B8B}, {700, 650, 900, 1024}, {{'A', 'V', -80}});
    // The DefineFont2 body after its two-byte id equals the definition file after its four-byte
    // magic.
    EXPECT_TRUE(
        std::equal(fonts[0].body.begin() + 2, fonts[0].body.end(), file.begin() + 4, file.end()));
    ASSERT_EQ(texts.size(), 1u);
    const DecodedText& t = texts[0];
    EXPECT_EQ(t.code, Tag::DefineText);
    EXPECT_EQ(t.height, 1024);
    EXPECT_EQ(t.r, 10);
    EXPECT_EQ(t.b, 30);
    ASSERT_EQ(t.glyphs.size(), 4u);
    EXPECT_EQ(t.glyphs[0].index, 0u);
    EXPECT_EQ(t.glyphs[0].advance, 700 - 80);  // kerned A V
    EXPECT_EQ(t.glyphs[1].advance, 650);
    EXPECT_EQ(t.glyphs[3].index, 2u);
    EXPECT_EQ(t.glyphs[3].advance, 900);
    EXPECT_DOUBLE_EQ(text->penX(), (620 + 650 + 700 + 900) / 20.0);
}

// U+5B8B then A, given once in UTF-8 and once in UTF-16, must give identical movies. An alpha
// below 255 switches the tag to DefineText2, which carries alpha in its colour.
TEST(Text, Utf16MatchesUtf8AndAlphaUsesDefineText2) {
    auto font = LoadFont();
    Movie a, b;
    auto t8 = std::make_shared<Text>();
    t8->setFont(font);
    t8->setHeight(12);
    t8->setColor(Rgba{1, 2, 3, 128});
    t8->addUtf8String(
        "\xE5\xAE\x8B"
        "A");
    auto t16 = std::make_shared<Text>();
    t16->setFont(font);
    t16->setHeight(12);
    t16->setColor(Rgba{1, 2, 3, 128});
    t16->addUtf16String(u"\u5B8BA");
    a.add(t8);
    b.add(t16);
    a.nextFrame();
    b.nextFrame();
    EXPECT_EQ(a.toBytes(), b.toBytes());
    auto texts = Texts(a);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].code, Tag::DefineText2);
    EXPECT_EQ(texts[0].a, 128);
}

// 146 twips over 1024 units gives 92.676 twips for each V. Rounding each advance separately would
// give 93 × 600 = 55800. A sum equal to the rounded total, 55605, shows that each position is
// rounded from the exact running total. Because the glyph count is one byte, 600 glyphs take at
// least three records.
TEST(Text, PositionsDoNotDriftAndLongStringsSplitIntoRecords) {
    auto font = LoadFont();
    Movie movie;
    auto text = std::make_shared<Text>();
    text->setFont(font);
    text->setHeight(7.3);  // 146 twips: 650 units = 92.67 twips
    text->addUtf8String(std::string(600, 'V'));
    movie.add(text);
    movie.nextFrame();
    auto texts = Texts(movie);
    ASSERT_EQ(texts[0].glyphs.size(), 600u);
    EXPECT_EQ(texts[0].records, 3);
    int64_t sum = 0;
    for (const auto& g : texts[0].glyphs)
        sum += g.advance;
    EXPECT_EQ(sum, std::llround(600 * 650 * 146 / 1024.0));
}

// x and the four-byte emoji are missing from the font. Each gives one message and no glyph, which
// leaves A and V. The handler sends warnings and errors to the same list, so the count covers
// whichever kind is used.
TEST(Text, MissingCharactersAreLeftOutWithAWarning) {
    auto font = LoadFont();
    Movie movie;
    std::vector<std::string> warnings;
    movie.setMessageHandler(MessageHandler{[&](const std::string& w) { warnings.push_back(w); },
                                           [&](const std::string& e) { warnings.push_back(e); }});
    auto text = std::make_shared<Text>();
    text->setFont(font);
    text->addUtf8String("AxV\xF0\x9F\x98\x80");
    movie.add(text);
    movie.nextFrame();
    auto texts = Texts(movie);
    EXPECT_EQ(texts[0].glyphs.size(), 2u);
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(Text, GivenAdvancesPlaceEveryGlyphWithoutKerningAndPastLeftOutCharacters) {
    auto font = LoadFont();
    Movie movie;
    movie.setMessageHandler(MessageHandler{[](const std::string&) {}, [](const std::string&) {}});
    auto text = std::make_shared<Text>();
    text->setFont(font);
    text->setHeight(51.2);
    // "x" is not in the font: it is left out, and its advance still moves the pen. A and V
    // would kern by -80; given advances replace kerning.
    text->addUtf8String("AVxA", {10, 3, 12.34, 5});
    // The given advances in twips are 200, 60, 246.8 and 100. x stands at 260 and is left out, and
    // the pen is left at the rounded end, 607 twips, not 606.8.
    EXPECT_DOUBLE_EQ(text->penX(), 607 / 20.0);
    // A string that starts with a left-out character starts where its first glyph stands;
    // one without advances goes on from the pen.
    text->addUtf8String("xA", {4, 10});
    text->addUtf8String("V");
    movie.add(text);
    movie.nextFrame();
    auto texts = Texts(movie);
    ASSERT_EQ(texts.size(), 1u);
    const DecodedText& t = texts[0];
    ASSERT_EQ(t.glyphs.size(), 5u);
    // Twips: A at 0, V at 200, A at round(25.34 * 20) = 507, the end at 607; then A at
    // 607 + 80, V at 687 + 200 with its own advance.
    const int32_t advances[] = {200, 307, 100, 200, 650};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(t.glyphs[i].advance, advances[i]) << i;
    EXPECT_EQ(t.records, 3);
    // The first record states 0 and the second, whose first glyph sits 80 twips past the pen,
    // states 687. The third goes on from the pen and states none.
    EXPECT_EQ(t.xOffsets, (std::vector<int>{0, 687}));
    // The last V ends at 887 + 650 = 1537 twips.
    EXPECT_DOUBLE_EQ(text->penX(), (887 + 650) / 20.0);
}

}  // namespace
}  // namespace lv::swf
