#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compose/FontDefinition.h"
#include "platform/fonts/FontFace.h"

namespace lv {

// Captures the characters of one face and style into a font-definition file: the glyph
// outlines as DefineFont2 shapes at the 1024-unit em, advances, kerning and metrics. A
// character the face lacks is drawn from the font fontconfig chooses for it in that face
// and style (CJK text in a Latin face), and only without one as the missing glyph.
class FontCapture {
public:
    // Finds and opens the font (fontconfig, FreeType). When that fails, ok() is false,
    // error() says why, and WriteFontDefinition writes nothing.
    FontCapture(const std::string& face, bool italic, bool bold);
    ~FontCapture();
    FontCapture(const FontCapture&) = delete;
    FontCapture& operator=(const FontCapture&) = delete;

    bool ok() const { return face_ != nullptr; }
    const std::string& error() const { return error_; }
    // What fontconfig chose for the face.
    const FontMatch& match() const { return match_; }

    // Every character of a UTF-8 text. Characters beyond the Basic Multilingual Plane
    // are left out and counted; a malformed byte counts as U+FFFD.
    void AddCharacters(std::string_view text);
    // One UTF-16 code unit (the low 16 bits of `code`).
    void AddCode(uint32_t code);
    // `form`, another drawing of `letter` (a joined form of an Arabic letter), when it
    // comes from where the letter's glyph comes from: the face's own glyph when the face
    // has the letter, else a font lending both. Otherwise nothing: the text draws the
    // letter itself rather than the missing glyph or a form from another design.
    void AddFormOf(uint32_t letter, uint32_t form);

    // Ascending, without duplicates: glyph i draws GlyphCodes()[i].
    const std::vector<uint16_t>& GlyphCodes() const { return codes_; }
    int SkippedCharacters() const { return skipped_; }

    // Converts every glyph into `font`. False with the reason when the font is missing or
    // a glyph cannot be converted.
    bool BuildFontDefinition(FontDefinition& font, std::string* error) const;
    // Converts the glyphs and writes the file, through a temporary name renamed over
    // `path`. On failure no file is left at `path` (an older one is removed) and the
    // reason is in *error.
    bool WriteFontDefinition(const std::string& path, std::string* error) const;

private:
    std::string name_;
    bool italic_ = false, bold_ = false;
    FontMatch match_;
    std::unique_ptr<FontFace> face_;
    std::string error_;
    std::vector<uint16_t> codes_;
    int skipped_ = 0;
};

}  // namespace lv
