#include "compose/FontCapture.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "compose/WriteGlyphShape.h"

namespace lv {

namespace {

// Whether a character missing from the face may be drawn from another font: not a
// control character, and not a private-use code, whose meaning is the face's own.
bool Borrowable(uint16_t code) {
    return code >= 0x20 && !(code >= 0x7F && code < 0xA0) && !(code >= 0xE000 && code <= 0xF8FF);
}

}  // namespace

FontCapture::FontCapture(const std::string& face, bool italic, bool bold)
    : name_(face), italic_(italic), bold_(bold) {
    if (!MatchFont(face, bold, italic, match_, &error_))
        return;
    face_ = FontFace::Open(match_, face, &error_);
}

FontCapture::~FontCapture() = default;

void FontCapture::AddCharacters(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        uint32_t code = NextCodePoint(text, i);
        // The font tables hold 16-bit codes: characters beyond them are left out.
        if (code > 0xFFFF) {
            ++skipped_;
            continue;
        }
        AddCode(code);
    }
}

void FontCapture::AddCode(uint32_t code) {
    uint16_t unit = static_cast<uint16_t>(code & 0xFFFF);
    auto at = std::lower_bound(codes_.begin(), codes_.end(), unit);
    if (at == codes_.end() || *at != unit)
        codes_.insert(at, unit);
}

void FontCapture::AddFormOf(uint32_t letter, uint32_t form) {
    if (!face_ || letter > 0xFFFF || form > 0xFFFF)
        return;
    const bool ownLetter = face_->GlyphIndex(letter) != 0;
    const bool ownForm = face_->GlyphIndex(form) != 0;
    if (ownLetter || ownForm) {
        if (ownLetter && ownForm)
            AddCode(form);
        return;
    }
    // Both lent: only by the same font.
    FontMatch letterLender, formLender;
    if (MatchFontForCharacter(name_, bold_, italic_, letter, letterLender) &&
        MatchFontForCharacter(name_, bold_, italic_, form, formLender) &&
        letterLender.file == formLender.file && letterLender.index == formLender.index)
        AddCode(form);
}

bool FontCapture::BuildFontDefinition(FontDefinition& font, std::string* error) const {
    if (!face_) {
        if (error)
            *error = error_;
        return false;
    }
    font = FontDefinition{};
    font.name = name_;
    font.bold = bold_;
    font.italic = italic_;
    font.codes = codes_;
    font.offsets.reserve(codes_.size());
    font.advances.reserve(codes_.size());
    GlyphOutline outline;
    // Faces that lend the characters this one lacks, by their file.
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> lenders;
    for (uint16_t code : codes_) {
        int advance = 0;
        std::string why;
        const FontFace* source = face_.get();
        uint32_t glyph = face_->GlyphIndex(code);
        if (glyph == 0 && Borrowable(code)) {
            // Drawn from the font the system would draw the character with (as the
            // office does: a Latin face's text holding CJK), not as the missing glyph.
            FontMatch lender;
            if (MatchFontForCharacter(name_, bold_, italic_, code, lender)) {
                auto& face = lenders[{lender.file, lender.index}];
                if (!face)
                    face = FontFace::Open(lender, lender.family, nullptr);
                if (face && face->GlyphIndex(code) != 0) {
                    source = face.get();
                    glyph = face->GlyphIndex(code);
                }
            }
        }
        if (!source->LoadGlyph(glyph, outline, advance, &why)) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", code);
            if (error)
                *error = std::string("character ") + name + ": " + why;
            return false;
        }
        font.offsets.push_back(static_cast<uint32_t>(font.shapes.Length()));
        font.advances.push_back(advance);
        if (!WriteGlyphShape(outline, font.shapes)) {
            if (error)
                *error = "the outline of a character reaches beyond the font's em";
            return false;
        }
    }
    font.metrics = face_->Metrics();
    font.kerning = face_->Kerning(codes_);
    return true;
}

}  // namespace lv
