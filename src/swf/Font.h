#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/Character.h"

namespace lv::swf {

// An embedded font (DefineFont2) loaded from a font-definition file: "fdb " followed by
// the body of a DefineFont2 record without its font id. Glyphs are drawn on an em of
// 1024 font units; each glyph stands for one UTF-16 code unit. Texts refer to the font,
// so a movie defines it before the first text that uses it.
class Font : public Character {
public:
    // Reads the whole file; it may be deleted afterwards. A file that is missing,
    // truncated or inconsistent gives nullptr and a reason in *error.
    static std::shared_ptr<Font> FromDefinitionFile(const std::string& path, std::string* error);
    // The same from the file's bytes.
    static std::shared_ptr<Font> FromDefinition(const std::vector<uint8_t>& bytes,
                                                std::string* error);

    const std::string& name() const { return name_; }
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    int glyphCount() const { return static_cast<int>(codes_.size()); }
    // The glyph drawing a code, or -1 when the font lacks it.
    int glyphIndex(uint16_t code) const;
    // Advance of a glyph, kerning between two codes (0 if none), metrics: font units.
    int advance(int glyph) const { return advances_[glyph]; }
    int kerning(uint16_t first, uint16_t second) const;
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int leading() const { return leading_; }

    void define(DefinitionContext& context, uint16_t id) const override;

private:
    Font() = default;
    std::vector<uint8_t> body_;  // the DefineFont2 body after the font id
    std::string name_;
    bool bold_ = false, italic_ = false;
    std::vector<uint16_t> codes_;  // ascending
    std::vector<int16_t> advances_;
    struct Kerning {
        uint32_t pair;  // first << 16 | second
        int16_t amount;
    };
    std::vector<Kerning> kerning_;  // sorted by pair
    int ascent_ = 0, descent_ = 0, leading_ = 0;
};

}  // namespace lv::swf
