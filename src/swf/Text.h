#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "swf/Character.h"
#include "swf/Color.h"
#include "swf/Font.h"
#include "swf/Shape.h"

namespace lv::swf {

// A static text character (DefineText, or DefineText2 when a colour has alpha other than
// 255). Strings are laid out from the origin, glyph after glyph, on the baseline y = 0,
// with the font's advances and kerning; each string continues where the previous one
// ended. Set the font, colour and height before adding a string; they apply to the
// strings added after them.
class Text : public Character {
public:
    Text();
    ~Text() override;

    void setFont(std::shared_ptr<const Font> font);
    void setColor(Rgba color);
    // The em height in units (a point in the animation-preserving engine).
    void setHeight(double height);

    // Characters the font lacks, and characters beyond the Basic Multilingual Plane, are
    // left out (reported when the text is defined). Malformed UTF-8 bytes count as U+FFFD.
    void addUtf8String(std::string_view text);
    void addUtf16String(std::u16string_view text);
    // The same with each glyph at its own place: advances[i] (units) moves the pen from
    // character i to character i + 1, and after the last one. Neither the font's advances
    // nor its kerning apply; a character left out still moves the pen. A count of advances
    // other than the number of characters is reported when the text is defined, and the
    // string is laid out with the font's advances instead.
    void addUtf8String(std::string_view text, const std::vector<double>& advances);

    // Where the next string starts, in units from the origin.
    double penX() const;
    // From the font's ascent above the baseline to its descent below, across the
    // strings added so far; all zero when nothing has been added.
    Bounds bounds() const;

    void dependencies(std::vector<std::shared_ptr<const Character>>& out) const override;
    void define(DefinitionContext& context, uint16_t id) const override;

    struct Data;  // the records, in Text.cpp

private:
    std::unique_ptr<Data> data_;
};

}  // namespace lv::swf
