// The EMF text reader on crafted files: the records LibreOffice writes for slide text,
// the mapping and state records around them, and damaged files (bounds-checked: an error
// and the records before the damage, never a crash).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "office/libreoffice/reader/EmfText.h"

namespace {

using lv::office::emf::ReadEmfText;
using lv::office::emf::TextDrawing;
using Bytes = std::vector<uint8_t>;

// Appends the value low byte first, the little-endian order EMF uses: 0x01020304 becomes 04 03 02
// 01.
void Put32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Writes EMF records as LibreOffice's drawing export does.
class Emf {
public:
    // Writes the type and the size, then the body. The size counts the eight header bytes, so an
    // empty body gives size 8. No padding is added, so callers keep bodies word-aligned. Returns
    // the builder so calls chain.
    Emf& Record(uint32_t type, const Bytes& body) {
        Put32(bytes, type);
        Put32(bytes, static_cast<uint32_t>(8 + body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
    // Each value is stored as its 32-bit two's-complement pattern, so -1 gives FF FF FF FF and
    // negative font heights survive.
    static Bytes Words(std::initializer_list<int32_t> values) {
        Bytes out;
        for (int32_t v : values)
            Put32(out, static_cast<uint32_t>(v));
        return out;
    }
    // A type-1 header record. The first test reads back two of its words: frameRight 25399 (the
    // seventh word) and deviceWidth 960 (the seventeenth). Every file here starts with it, and a
    // second one counts as damage.
    Emf& Header() {
        Bytes body =
            Words({0, 0, 959, 719, 0,   0,   25399, 19049, 0x464D4520, 0x10000, 0,      0,     0,
                   0, 0, 0,   960, 720, 254, 190,   0,     0,          0,       254000, 190500});
        return Record(1, body);
    }
    // LibreOffice's mapping: logical 1/100 mm on a 96 dpi device.
    Emf& Mapping() {
        // Map mode 8 sets a viewport extent of 96 by 96 pixels over a window extent of 2540 by
        // 2540 units. One logical unit is then 96/2540 of a pixel, so one inch, 2540 units, spans
        // 96 pixels. Both origins start at zero so the mapping cases can move them.
        Record(17, Words({8}));
        Record(11, Words({96, 96}));
        Record(9, Words({2540, 2540}));
        Record(12, Words({0, 0}));
        return Record(10, Words({0, 0}));
    }
    // A font record of type 82. It holds the handle, then the height, a zero width, the escapement
    // twice, the weight, and one byte each for italic, underline, strikeout and charset, then four
    // zero bytes. A height of -706 comes back as a 706 character height. An escapement of 300, in
    // tenths of a degree, comes back as an angle of 30.
    Emf& Font(uint32_t handle, int32_t height, int32_t escapement, int32_t weight, bool italic,
              const std::u16string& face) {
        Bytes body =
            Words({static_cast<int32_t>(handle), height, 0, escapement, escapement, weight});
        body.push_back(italic ? 1 : 0);
        body.push_back(1);  // underline
        body.push_back(0);
        body.push_back(0);
        for (int i = 0; i < 4; ++i)
            body.push_back(0);
        // The face fills exactly 32 UTF-16 units, low byte first. Shorter names are zero-padded.
        // Longer ones are cut at 32 with no terminator.
        for (size_t i = 0; i < 32; ++i) {
            const char16_t c = i < face.size() ? face[i] : 0;
            body.push_back(static_cast<uint8_t>(c & 0xFF));
            body.push_back(static_cast<uint8_t>(c >> 8));
        }
        body.resize(body.size() + 256, 0);  // full name, style and script: unread
        return Record(82, body);
    }
    // Selects a created object by its handle. Selecting a handle that was deleted leaves the
    // current font in place, as the restore test checks.
    Emf& Select(uint32_t handle) { return Record(37, Words({static_cast<int32_t>(handle)})); }
    // The text colour, in the file's 0x00BBGGRR order. It stays in force for later text records
    // until another colour record.
    Emf& Color(uint32_t bgr) { return Record(24, Words({static_cast<int32_t>(bgr)})); }
    // A text record of type 84 with 17 fixed words: the bounds, graphics mode 1, two zero scales,
    // the reference point x and y, the character count, offString, the options, a zero rectangle
    // and offDx, which is patched below. The string follows, then one advance per entry of dx.
    Emf& Text(int32_t x, int32_t y, const std::u16string& text, const std::vector<int32_t>& dx) {
        Bytes body = Words({x, y, x + 100, y + 100, 1, 0, 0, x, y,
                            static_cast<int32_t>(text.size()), 76, 0, 0, 0, 0, 0, 0});
        // offString = 76 (from the record's start): right after the fixed part.
        const uint32_t dxAt = static_cast<uint32_t>(76 + ((text.size() * 2 + 3) / 4) * 4);
        // The advances start after the string, rounded up to whole words. "Hi " takes 6 bytes,
        // rounded to 8, so offDx is 84. One bullet takes 2 bytes, rounded to 4, so offDx is 80.
        // Word 16 of the body sits at byte 64.
        std::memcpy(&body[64], &dxAt, 4);  // offDx
        for (char16_t c : text) {
            body.push_back(static_cast<uint8_t>(c & 0xFF));
            body.push_back(static_cast<uint8_t>(c >> 8));
        }
        // Pads until the whole record, body plus the 8-byte header, is a multiple of four, which
        // lands exactly at offDx. For "Hi " the body is 68 + 6 = 74 bytes, padded to 76, and 76 +
        // 8 = 84.
        while ((body.size() + 8) % 4)
            body.push_back(0);
        for (int32_t v : dx)
            Put32(body, static_cast<uint32_t>(v));
        return Record(84, body);
    }
    // An end-of-file record of type 14. The damage cases build on a file without it, so their
    // bytes follow the text record directly.
    Emf& End() { return Record(14, Words({0, 16, 20})); }
    Bytes bytes;
};

TextDrawing Read(const Bytes& bytes) {
    return ReadEmfText(bytes.data(), bytes.size());
}

TEST(EmfText, ReadsLibreOfficesTextRecordsWithFontColourAndAdvances) {
    Emf emf;
    emf.Header().Mapping().Font(1, -706, 0, 700, true, u"Liberation Sans").Select(1);
    emf.Color(0x00FF0000).Text(1250, 1764, u"Hi ", {470, 195, 423});
    // The bullet gets a new font but no new colour record, so it keeps the earlier colour. Its
    // escapement of 300 gives the 30 degree angle checked below.
    emf.Font(2, -317, 300, 400, false, u"StarSymbol").Select(2).Text(1450, 1593, u"\u2022", {113});
    emf.End();
    TextDrawing drawing = Read(emf.bytes);
    ASSERT_EQ(drawing.error, "");
    EXPECT_EQ(drawing.frameRight, 25399);
    EXPECT_EQ(drawing.deviceWidth, 960);
    ASSERT_EQ(drawing.records.size(), 2u);
    const auto& text = drawing.records[0];
    EXPECT_EQ(text.text, u"Hi ");
    EXPECT_DOUBLE_EQ(text.x, 1250);  // logical units are 1/100 mm: exact, whatever the device
    EXPECT_DOUBLE_EQ(text.y, 1764);
    ASSERT_EQ(text.advances.size(), 3u);
    EXPECT_DOUBLE_EQ(text.advances[1], 195);
    // The font record held -706. The negative sign selects a character height, so the height reads
    // 706 and cellHeight is false.
    EXPECT_DOUBLE_EQ(text.height, 706);
    EXPECT_FALSE(text.cellHeight);
    EXPECT_EQ(text.face, u"Liberation Sans");
    EXPECT_EQ(text.weight, 700);
    EXPECT_TRUE(text.italic);
    EXPECT_TRUE(text.underline);
    EXPECT_EQ(text.color, 0x0000FFu);  // the file's 0x00BBGGRR as 0xRRGGBB
    EXPECT_DOUBLE_EQ(text.angle, 0);
    const auto& bullet = drawing.records[1];
    EXPECT_EQ(bullet.face, u"StarSymbol");
    EXPECT_DOUBLE_EQ(bullet.angle, 30);
    EXPECT_EQ(bullet.color, 0x0000FFu);
}

// Each case adds records between the font selection and a text record at (1000, 2000) with first
// advance 200 and font height 500. It gives where those values must land. Under the identity
// mapping from Mapping(), a case with no net effect expects exactly those numbers.
TEST(EmfText, FollowsMappingSavedStatesAndTheWorldTransform) {
    struct Case {
        const char* name;
        std::function<void(Emf&)> before;
        double x, y, advance, height;
    };
    // Under map mode 1 a logical unit is a 96 dpi pixel: 25.4 mm / 96 = 0.2645833 mm, or 26.458333
    // hundredths of a millimetre. Hence that factor on every value of the device-units case.
    const std::vector<Case> cases = {
        {"window origin",
         [](Emf& e) {
             // The window origin (100, 200) is subtracted from logical points: 1000 - 100 = 900
             // and 2000 - 200 = 1800. Sizes are unchanged.
             e.Record(10, Emf::Words({100, 200}));
         },
         900, 1800, 200, 500},
        {"viewport origin in device pixels",
         [](Emf& e) {
             // A viewport origin of 96 device pixels is one inch, 2540 logical units, so x grows
             // by 2540.
             e.Record(12, Emf::Words({96, 0}));
         },
         1000 + 2540, 2000, 200, 500},
        {"device units (MM_TEXT)", [](Emf& e) { e.Record(17, Emf::Words({1})); },
         1000 * 26.458333333, 2000 * 26.458333333, 200 * 26.458333333, 500 * 26.458333333},
        {"world transform scaled twice",
         [](Emf& e) {
             Bytes xform;
             // The four matrix terms come first, then the translation. So x' = 2 * 1000 + 10 =
             // 2010 and y' = 2 * 2000 + 20 = 4020, and the advance and height double to 400 and
             // 1000.
             const float m[6] = {2, 0, 0, 2, 10, 20};
             for (float f : m) {
                 uint32_t bits;
                 // The copy takes the float's bit pattern so Put32 can write it as a word.
                 std::memcpy(&bits, &f, 4);
                 Put32(xform, bits);
             }
             e.Record(35, xform);
         },
         2010, 4020, 400, 1000},
        {"a restored state drops a later mapping",
         [](Emf& e) {
             // Save (type 33), then restore (type 34) with -1, the latest saved state. The window
             // origin set in between is dropped, leaving the plain values.
             e.Record(33, {});
             e.Record(10, Emf::Words({100, 200}));
             e.Record(34, Emf::Words({-1}));
         },
         1000, 2000, 200, 500},
        {"an impossible restore changes nothing",
         [](Emf& e) {
             e.Record(10, Emf::Words({100, 200}));
             // No state was saved, so restoring five states back is out of range and ignored. The
             // window origin stays.
             e.Record(34, Emf::Words({-5}));
         },
         900, 1800, 200, 500},
    };
    for (const Case& c : cases) {
        // A fresh file each time, so no case inherits another's mapping.
        Emf emf;
        emf.Header().Mapping().Font(7, -500, 0, 400, false, u"Arial").Select(7);
        c.before(emf);
        emf.Text(1000, 2000, u"ab", {200, 300}).End();
        TextDrawing drawing = Read(emf.bytes);
        ASSERT_EQ(drawing.error, "") << c.name;
        ASSERT_EQ(drawing.records.size(), 1u) << c.name;
        const auto& r = drawing.records[0];
        EXPECT_NEAR(r.x, c.x, 0.01) << c.name;
        EXPECT_NEAR(r.y, c.y, 0.01) << c.name;
        EXPECT_NEAR(r.advances[0], c.advance, 0.01) << c.name;
        EXPECT_NEAR(r.height, c.height, 0.01) << c.name;
    }
}

TEST(EmfText, AFontSelectedAfterSaveIsUndoneByRestoreAndADeletedOneIsGone) {
    Emf emf;
    emf.Header().Mapping().Font(1, -500, 0, 400, false, u"First").Select(1);
    emf.Record(33, {}).Font(2, -600, 0, 400, false, u"Second").Select(2);
    // Font 2 was selected after the save, so "a" uses Second. The restore brings back the
    // selection of First for "b".
    emf.Text(0, 0, u"a", {10}).Record(34, Emf::Words({-1})).Text(0, 0, u"b", {10});
    // Type 40 deletes object 1. Selecting it again leaves First current, so "c" keeps it.
    emf.Record(40, Emf::Words({1})).Select(1).Text(0, 0, u"c", {10}).End();
    TextDrawing drawing = Read(emf.bytes);
    ASSERT_EQ(drawing.records.size(), 3u);
    EXPECT_EQ(drawing.records[0].face, u"Second");
    EXPECT_EQ(drawing.records[1].face, u"First");
    EXPECT_EQ(drawing.records[2].face, u"First");  // selecting a deleted object does nothing
}

// good holds one text record and no end record. Each case appends its damage after that record, so
// the read must stop with an error yet keep the record: hence 1 in every case.
TEST(EmfText, DamagedFilesEndTheReadWithAnErrorAndKeepWhatCameBefore) {
    Emf good;
    good.Header().Mapping().Font(1, -500, 0, 400, false, u"Arial").Select(1);
    good.Text(10, 20, u"ok", {5, 5});
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        size_t records;
    };
    // A record of `type` with these words after its header, its size computed, or given.
    auto record = [](uint32_t type, std::initializer_list<int32_t> list) {
        return [type, words = std::vector<int32_t>(list)](Bytes& b) {
            Put32(b, type);
            Put32(b, static_cast<uint32_t>(8 + 4 * words.size()));
            for (int32_t w : words)
                Put32(b, static_cast<uint32_t>(w));
        };
    };
    // Writes words without a computed size, for headers whose size field is itself the damage.
    auto raw = [](std::initializer_list<int32_t> list) {
        return [words = std::vector<int32_t>(list)](Bytes& b) {
            for (int32_t w : words)
                Put32(b, static_cast<uint32_t>(w));
        };
    };
    // The text-record cases follow the 17-word layout of Emf::Text. One sets the character count
    // to 0x7FFFFFFF, whose UTF-16 byte length does not fit in 32 bits. One puts offString at
    // 0x7FFFFFF0. One gives offDx 1000 in an 80-byte record whose single character sits at offset
    // 76.
    const std::vector<Case> cases = {
        {"cut inside a record header",
         [](Bytes& b) {
             // Two bytes of a new record's type, too few for an eight-byte header.
             b.push_back(84);
             b.push_back(0);
         },
         1},
        {"size zero", raw({84, 0}), 1},
        {"size not a multiple of four", raw({84, 13, 0}), 1},
        {"size beyond the end", raw({84, 4000, 0, 0}), 1},
        {"text record shorter than its fixed part", record(84, {0}), 1},
        {"characters beyond the record",
         record(84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0x7FFFFFFF, 76, 0, 0, 0, 0, 0, 0}), 1},
        {"string offset beyond the record",
         record(84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0x7FFFFFF0, 0, 0, 0, 0, 0, 0}), 1},
        {"advances beyond the record",
         record(84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 76, 0, 0, 0, 0, 0, 1000, 0x41}), 1},
        {"font record too short", record(82, {3, 0}), 1},
        {"a second header",
         [](Bytes& b) {
             Emf e;
             e.Header();
             b.insert(b.end(), e.bytes.begin(), e.bytes.end());
         },
         1},
        {"a transform that is not finite", record(35, {0x7F800000, 0, 0, 0x3F800000, 0, 0}), 1},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy of the good bytes.
        Bytes bytes = good.bytes;
        c.damage(bytes);
        TextDrawing drawing = Read(bytes);
        EXPECT_NE(drawing.error, "") << c.name;
        EXPECT_EQ(drawing.records.size(), c.records) << c.name;
    }
    // Not an EMF at all, and nothing.
    EXPECT_NE(Read(Bytes{1, 2, 3}).error, "");
    // A lone eight-byte text record with no header before it.
    EXPECT_NE(Read(Emf::Words({84, 8})).error, "");
    EXPECT_NE(ReadEmfText(nullptr, 0).error, "");
    // Every prefix of a good file reads without a crash.
    Emf whole = good;
    whole.End();
    // n runs from 0 to the full length inclusive, so every cut is read: inside headers, inside
    // bodies and inside the end record. At most one record can come back, since the file holds one
    // text record.
    for (size_t n = 0; n <= whole.bytes.size(); ++n) {
        TextDrawing drawing = ReadEmfText(whole.bytes.data(), n);
        EXPECT_LE(drawing.records.size(), 1u);
    }
}

}  // namespace
