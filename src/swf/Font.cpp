/*
 * Parses a font-definition file into a Font and writes it back as a DefineFont2 tag.
 * FromDefinition keeps the bytes after the four-byte signature as body_, then walks them with a
 * FieldReader. It pulls out the flags, the name, the glyph codes and, when present, the layout:
 * metrics, advances and kerning pairs. Any overrun or inconsistency fails the parse. The codes and
 * the sorted kerning table serve binary-search lookups, while define() passes body_ to the movie
 * by reference, unchanged.
 */
#include "swf/Font.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "swf/ByteWriter.h"
#include "swf/Definition.h"
#include "swf/Tags.h"

namespace lv::swf {

namespace {

// Reads little-endian fields; any read past the end sets `overrun`.
struct FieldReader {
    const std::vector<uint8_t>& data;
    size_t pos = 0;
    bool overrun = false;

    // Once a read runs past the end, overrun stays true and every later read yields 0, so callers
    // can check it once after a group of reads.
    bool has(size_t n) {
        if (pos + n > data.size())
            overrun = true;
        return !overrun;
    }
    uint32_t u8() { return has(1) ? data[pos++] : 0; }
    uint32_t u16() {
        if (!has(2))
            return 0;
        // Little-endian: bytes 0x34 0x12 give 0x1234.
        uint32_t v = data[pos] | (data[pos + 1] << 8);
        pos += 2;
        return v;
    }
    uint32_t u32() {
        // The low half is read in its own statement, so it is always taken first.
        uint32_t lo = u16();
        return lo | (u16() << 16);
    }
    // Skips a RECT record: its Nbits, then four fields of that size.
    void skipRect() {
        if (!has(1))
            return;
        // Nbits is the top five bits of the first byte; e.g. a first byte of 0x68 gives 13 bits, 5
        // + 4·13 = 57 bits, so 8 bytes are skipped.
        int bits = data[pos] >> 3;
        size_t total = 5 + 4 * static_cast<size_t>(bits);
        size_t bytes = (total + 7) / 8;
        // A RECT cut off by the end sets overrun and leaves pos where it was.
        if (has(bytes))
            pos += bytes;
    }
};

}  // namespace

std::shared_ptr<Font> Font::FromDefinitionFile(const std::string& path, std::string* error) {
    // Binary mode keeps the bytes untranslated; errno supplies the reason an open failed, while a
    // failed read is caught separately by bad().
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "can't open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error)
            *error = "can't read " + path;
        return nullptr;
    }
    std::string why;
    auto font = FromDefinition(bytes, &why);
    // The path is put in front of the parser's reason.
    if (!font && error)
        *error = path + ": " + why;
    return font;
}

std::shared_ptr<Font> Font::FromDefinition(const std::vector<uint8_t>& bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
        if (error)
            *error = why;
        return nullptr;
    };
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "fdb ", 4) != 0)
        return fail("not a font-definition file (no \"fdb \" at the start)");

    std::shared_ptr<Font> font(new Font());
    // The reader works on the font's own copy, so its reference lives as long as the font.
    font->body_.assign(bytes.begin() + 4, bytes.end());
    FieldReader r{font->body_};
    uint32_t flags = r.u8();
    // Flag bits: 0x80 layout present, 0x08 32-bit offsets, 0x04 16-bit codes, 0x02 italic, 0x01
    // bold.
    bool hasLayout = flags & 0x80;
    bool wideOffsets = flags & 0x08;
    bool wideCodes = flags & 0x04;
    font->italic_ = flags & 0x02;
    font->bold_ = flags & 0x01;
    r.u8();  // language code
    uint32_t nameLength = r.u8();
    // A name running past the end is not stored; has() marks the overrun and the check below
    // fails.
    if (r.has(nameLength)) {
        font->name_.assign(reinterpret_cast<const char*>(font->body_.data() + r.pos), nameLength);
        r.pos += nameLength;
    }
    uint32_t n = r.u16();
    if (r.overrun)
        return fail("the file ends inside the font header");

    // Offsets count from the start of the offset table.
    size_t tableStart = r.pos;
    // There are n + 1 entries; the last one is where the code table begins.
    std::vector<uint32_t> offsets(n + 1);
    for (uint32_t i = 0; i <= n; ++i)
        offsets[i] = wideOffsets ? r.u32() : r.u16();
    if (r.overrun)
        return fail("the file ends inside the glyph offset table");
    size_t tableSize = r.pos - tableStart;
    for (uint32_t i = 0; i <= n; ++i) {
        // The first offset must equal the table's own size, each later one must not decrease, and
        // none may point past the body; e.g. n = 2 with 16-bit offsets makes a 6-byte table, so
        // offsets[0] must be 6.
        bool ascending = i == 0 ? offsets[0] == tableSize : offsets[i] >= offsets[i - 1];
        if (!ascending || tableStart + offsets[i] > font->body_.size())
            return fail("glyph offset " + std::to_string(i) + " is out of order or past the end");
    }
    // Skips the glyph shapes, which stay only in body_, straight to the code table.
    r.pos = tableStart + offsets[n];

    font->codes_.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        font->codes_[i] = static_cast<uint16_t>(wideCodes ? r.u16() : r.u8());
        // Strict order lets glyphIndex binary-search and also rejects duplicate codes.
        if (i > 0 && font->codes_[i] <= font->codes_[i - 1])
            return fail("the code table is not strictly ascending");
    }
    if (r.overrun)
        return fail("the file ends inside the code table");

    // Without layout, every advance and metric stays 0.
    font->advances_.assign(n, 0);
    if (hasLayout) {
        font->ascent_ = static_cast<int>(r.u16());
        font->descent_ = static_cast<int>(r.u16());
        font->leading_ = static_cast<int>(r.u16());
        for (uint32_t i = 0; i < n; ++i)
            font->advances_[i] = static_cast<int16_t>(r.u16());
        for (uint32_t i = 0; i < n; ++i)
            r.skipRect();
        uint32_t kerningCount = r.u16();
        // The loop stops at the first overrun, so a bad count cannot spin through zeros.
        for (uint32_t i = 0; i < kerningCount && !r.overrun; ++i) {
            uint32_t first = wideCodes ? r.u16() : r.u8();
            uint32_t second = wideCodes ? r.u16() : r.u8();
            auto amount = static_cast<int16_t>(r.u16());
            font->kerning_.push_back(Kerning{first << 16 | second, amount});
        }
        if (r.overrun)
            return fail("the file ends inside the font layout");
        // A stable sort keeps duplicate pairs in file order, so the lookup finds the one listed
        // first.
        std::stable_sort(font->kerning_.begin(), font->kerning_.end(),
                         [](const Kerning& a, const Kerning& b) { return a.pair < b.pair; });
    }
    // Trailing bytes are rejected, so body_ holds exactly one DefineFont2 body.
    if (r.pos != font->body_.size())
        return fail(std::to_string(font->body_.size() - r.pos) + " bytes follow the font");
    return font;
}

int Font::glyphIndex(uint16_t code) const {
    auto at = std::lower_bound(codes_.begin(), codes_.end(), code);
    // Example: with codes {65, 66, 97}, code 66 gives 1 and code 67 gives -1.
    return at != codes_.end() && *at == code ? static_cast<int>(at - codes_.begin()) : -1;
}

int Font::kerning(uint16_t first, uint16_t second) const {
    uint32_t pair = static_cast<uint32_t>(first) << 16 | second;
    auto at = std::lower_bound(kerning_.begin(), kerning_.end(), pair,
                               [](const Kerning& k, uint32_t p) { return k.pair < p; });
    // Gives 0 for a pair that is absent, and for every pair when the file had no layout.
    return at != kerning_.end() && at->pair == pair ? at->amount : 0;
}

void Font::define(DefinitionContext& context, uint16_t id) const {
    std::vector<uint8_t> head;
    // Only the id is built here. body_ is referenced rather than copied, and it stays valid
    // because the movie keeps each defined character alive.
    ByteWriter(head).u16(id);
    context.addTagWithData(Tag::DefineFont2, head, body_.data(), body_.size());
}

}  // namespace lv::swf
