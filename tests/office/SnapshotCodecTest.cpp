// The snapshot's serialised form and JSON, and the tables that map LibreOffice's states to
// the object model's codes.

#include <gtest/gtest.h>

#include "office/snapshot/EffectCodes.h"
#include "office/snapshot/ShapeKinds.h"
#include "office/snapshot/SnapshotCodec.h"

namespace lv::office::snapshot {
namespace {

// Builds a deck that reaches every nesting level the codec writes: masters, slides, shapes, group
// items, paragraphs and runs. It also fills in the text values that JSON has to escape.
DeckSnapshot SampleDeck() {
    DeckSnapshot deck;
    deck.slideWidth = 960;
    deck.masters.resize(1);
    // The embedded quotes are what JsonEscapesText looks for as \" in the output.
    deck.masters[0].name = "Master \"1\"";
    deck.masters[0].colorScheme = {1, 2, 3};
    // Slide 0 stays empty, so an empty shape list also has to survive the round trip.
    deck.slides.resize(2);
    deck.slides[1].shapes.resize(1);
    ShapeRecord& shape = deck.slides[1].shapes[0];
    // A non-ASCII letter and a newline: JSON must escape the newline but keep é as it is.
    shape.name = "Héllo\n";
    // 33.5 is exact in a float, so both the float comparison and the JSON text "33.5" can match
    // exactly.
    shape.rotation = 33.5f;
    // The -1 checks that signed integers keep their sign through encoding.
    shape.path = {0, 2, -1};
    shape.groupItems.resize(1);
    shape.groupItems[0].textFrame.paragraphs.resize(1);
    shape.groupItems[0].textFrame.paragraphs[0].runs.resize(1);
    shape.groupItems[0].textFrame.paragraphs[0].runs[0].text = "run";
    deck.warnings = {"one"};
    return deck;
}

TEST(SnapshotCodecTest, RoundTripsEveryField) {
    DeckSnapshot deck = SampleDeck();
    std::vector<uint8_t> bytes = EncodeSnapshot(deck);
    DeckSnapshot back = DecodeSnapshot(bytes.data(), bytes.size());
    // Comparing the two JSON forms checks every field the JSON writes in one step; the checks
    // after it add direct reads of nested fields.
    EXPECT_EQ(SnapshotJson(back), SnapshotJson(deck));
    EXPECT_EQ(back.slides[1].shapes[0].groupItems[0].textFrame.paragraphs[0].runs[0].text, "run");
    EXPECT_EQ(back.slides[1].shapes[0].path, (std::vector<int32_t>{0, 2, -1}));
    EXPECT_FLOAT_EQ(back.slides[1].shapes[0].rotation, 33.5f);
}

TEST(SnapshotCodecTest, RefusesDamagedBytes) {
    DeckSnapshot deck = SampleDeck();
    std::vector<uint8_t> bytes = EncodeSnapshot(deck);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> wrongMagic = bytes;
    // XOR with 0xFF always changes the byte, whatever the magic holds.
    wrongMagic[0] ^= 0xFF;
    std::vector<uint8_t> longer = bytes;
    // A single trailing byte must be refused, so the decoder has to end exactly at the last byte.
    longer.push_back(0);
    std::vector<uint8_t> hugeCount = bytes;
    // The masters' count follows magic, two floats and an integer.
    hugeCount[16] = 0xFF;
    hugeCount[17] = 0xFF;
    hugeCount[18] = 0xFF;
    hugeCount[19] = 0x7F;
    const Case cases[] = {
        {"empty", {}},
        {"wrong magic", wrongMagic},
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3)},
        {"bytes after the end", longer},
        {"a count beyond the bytes", hugeCount},
    };
    // Each damaged form must throw std::runtime_error; SCOPED_TRACE names the case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(DecodeSnapshot(c.bytes.data(), c.bytes.size()), std::runtime_error);
    }
}

TEST(SnapshotCodecTest, JsonEscapesText) {
    DeckSnapshot deck = SampleDeck();
    const std::string json = SnapshotJson(deck);
    EXPECT_NE(json.find("\"Name\": \"Master \\\"1\\\"\""), std::string::npos);
    EXPECT_NE(json.find("\"Name\": \"Héllo\\n\""), std::string::npos);
    EXPECT_NE(json.find("\"SlideWidth\": 960"), std::string::npos);
    EXPECT_NE(json.find("\"Rotation\": 33.5"), std::string::npos);
}

TEST(EffectCodesTest, EntrancesMapToTheImportersCodes) {
    struct Case {
        EntranceEffect effect;
        int32_t code;
    };
    // Seen as 256 * high + low, the fly-in codes are 3329 = 13 * 256 + 1 and 3336 = 13 * 256 + 8.
    // They share the high byte and differ only in the low byte chosen by the subtype. The three
    // flash-once durations differ only in the low byte (1, 2, 3). An unknown stretchy subtype
    // still keeps the preset's high byte. An effect with no preset and no filter gets 3844, the
    // same code as appear.
    const Case cases[] = {
        {{"ooo-entrance-appear", ""}, 3844},
        {{"ooo-entrance-fly-in", "from-left"}, 3329},
        {{"ooo-entrance-fly-in", "from-bottom-right"}, 3336},
        {{"ooo-entrance-wipe", "from-right"}, 2817},
        {{"ooo-entrance-random-bars", "vertical"}, 2305},
        {{"ooo-entrance-flash-once", "", 0.075}, 3841},
        {{"ooo-entrance-flash-once", "", 0.5}, 3842},
        {{"ooo-entrance-flash-once", "", 1.0}, 3843},
        {{"ooo-entrance-stretchy", "downward"}, 3355},
        {{"ooo-entrance-stretchy", "unknown-sub-type"}, 3351},
        {{"ooo-entrance-fade-in", ""}, 3844},
        {{"", "", -1, 1, 1, true}, 2819},   // a bar wipe filter left to right
        {{"", "", -1, 37, 0, true}, 1793},  // a fade filter
        {{"", ""}, 3844},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect.presetId + " " + c.effect.presetSubType);
        EXPECT_EQ(EntranceCode(c.effect), c.code);
    }
}

TEST(EffectCodesTest, TransitionsMapByTypeSubtypeAndDirection) {
    struct Case {
        int32_t type, subtype;
        bool forward, ooxml;
        int32_t code;
    };
    // Type 0 gives code 0. The forward flag swaps the wipe's side: 2819 for forward and 2817 for
    // reverse. The ooxml flag turns the same cover from 1281 into 1283.
    const Case cases[] = {
        {0, 0, true, false, 0},       {1, 104, true, false, 258},  // cut through black
        {1, 1, true, false, 2819},                                 // wipe right
        {1, 1, false, false, 2817},                                // wipe left
        {36, 99, true, false, 1281},                               // cover left
        {36, 99, true, true, 1283},    // the same read from OOXML: swapped
        {36, 97, false, false, 2051},  // uncover right
        {41, 13, true, false, 769},   {37, 101, true, false, 3849},  // fade smoothly
        {22, 33, true, false, 513},  // a clock wipe: no PowerPoint code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.subtype));
        EXPECT_EQ(TransitionCode(c.type, c.subtype, c.forward, c.ooxml), c.code);
    }
}

TEST(ShapeKindsTest, ServicesAndGeometriesMapToShapeTypes) {
    struct Case {
        const char* service;
        const char* geometry;
        bool fontwork, titleSlide;
        int32_t type, autoShapeType, placeholderType;
    };
    // A case's service is a short name completed with one of these two prefixes, so the table
    // stays readable.
    const std::string d = "com.sun.star.drawing.";
    const std::string p = "com.sun.star.presentation.";
    // The title slide flag alone moves TitleTextShape from placeholder 1 to 3. Group and line
    // shapes have no auto shape type and expect -2. An unknown service such as SomethingNew falls
    // back to the same type 13 as a graphic object.
    const Case cases[] = {
        {"CustomShape", "ooxml-rect", false, false, 1, 1, 0},
        {"CustomShape", "round-rectangle", false, false, 1, 5, 0},
        {"CustomShape", "ooxml-ellipse", false, false, 1, 9, 0},
        {"CustomShape", "non-primitive", false, false, 5, 138, 0},
        {"CustomShape", "mso-spt202", false, false, 17, 1, 0},  // a PowerPoint 97 text box
        // Presets seen in real decks, by LibreOffice's names and by OOXML's.
        {"CustomShape", "bang", false, false, 1, 90, 0},  // msoShapeExplosion2
        {"CustomShape", "up-arrow-callout", false, false, 1, 55, 0},
        {"CustomShape", "mso-spt103", false, false, 1, 46, 0},  // curved left arrow
        {"CustomShape", "ooxml-upArrowCallout", false, false, 1, 55, 0},
        {"CustomShape", "ooxml-downArrowCallout", false, false, 1, 56, 0},
        {"CustomShape", "ooxml-flowChartManualInput", false, false, 1, 71, 0},
        {"CustomShape", "ooxml-verticalScroll", false, false, 1, 101, 0},
        {"CustomShape", "ooxml-actionButtonBlank", false, false, 1, 125, 0},
        {"CustomShape", "ooxml-round1Rect", false, false, 1, 151, 0},
        {"CustomShape", "ooxml-round2SameRect", false, false, 1, 152, 0},
        {"CustomShape", "ooxml-swooshArrow", false, false, 1, 178, 0},
        {"CustomShape", "ooxml-irregularSeal2", false, false, 1, 90, 0},
        {"CustomShape", "line-callout-1", false, false, 1, 109, 0},
        {"CustomShape", "mso-spt41", false, false, 1, 117, 0},  // no border
        // No object-model type: a freeform.
        {"CustomShape", "mso-spt100", false, false, 5, 138, 0},
        {"CustomShape", "ooxml-non-primitive", false, false, 5, 138, 0},
        {"CustomShape", "fontwork-wave", true, false, 15, 1, 0},
        {"GroupShape", "", false, false, 6, -2, 0},
        {"LineShape", "", false, false, 9, -2, 0},
        {"TextShape", "", false, false, 17, 1, 0},
        {"GraphicObjectShape", "", false, false, 13, 1, 0},
        {"PolyPolygonShape", "", false, false, 5, 138, 0},
        {"SomethingNew", "", false, false, 13, 1, 0},
        {"+TitleTextShape", "", false, false, 14, 1, 1},
        {"+TitleTextShape", "", false, true, 14, 1, 3},
        {"+SubtitleShape", "", false, true, 14, 1, 4},
        {"+OutlinerShape", "", false, false, 14, 1, 2},
        {"+DateTimeShape", "", false, false, 14, 1, 16},
        {"+FooterShape", "", false, false, 14, 1, 15},
        {"+SlideNumberShape", "", false, false, 14, 1, 13},
        {"+ChartShape", "", false, false, 14, 1, 8},
        {"+TableShape", "", false, false, 14, 1, 12},
    };
    for (const Case& c : cases) {
        std::string service = c.service;
        // A leading '+' marks a presentation service; every other name is a drawing service.
        service = service[0] == '+' ? p + service.substr(1) : d + service;
        SCOPED_TRACE(service + " " + c.geometry);
        ShapeKind kind = KindOf(service, c.geometry, c.fontwork, c.titleSlide);
        EXPECT_EQ(kind.type, c.type);
        EXPECT_EQ(kind.autoShapeType, c.autoShapeType);
        EXPECT_EQ(kind.placeholderType, c.placeholderType);
    }
    // Only the connector field is checked for connectors, and it must be -1.
    EXPECT_EQ(KindOf(d + "ConnectorShape", "", false, false).connector, -1);
}

TEST(ShapeKindsTest, SymbolBulletsBecomeTheirCharacters) {
    // Symbol and Wingdings characters at 0xF0xx that the table knows become their Unicode
    // characters. An unknown one, such as 0xF041, drops to its low byte 0x41. A character in any
    // other font, such as 0x2013 in Arial, comes back unchanged.
    EXPECT_EQ(BulletCharacter(0xF0B7, "Symbol"), 0x2022);
    EXPECT_EQ(BulletCharacter(0xF0A7, "Wingdings"), 0x25AA);
    EXPECT_EQ(BulletCharacter(0xF0D8, "Wingdings"), 0x27A2);
    EXPECT_EQ(BulletCharacter(0xF041, "Symbol"), 0x41);
    EXPECT_EQ(BulletCharacter(0x2013, "Arial"), 0x2013);
}

}  // namespace
}  // namespace lv::office::snapshot
