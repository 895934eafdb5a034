#pragma once

#include <cstdint>
#include <string>

namespace lv::office::snapshot {

// The object model's kind of a LibreOffice shape.
struct ShapeKind {
    int32_t type = 13;           // MsoShapeType; msoPicture for what is not known
    int32_t autoShapeType = -2;  // MsoAutoShapeType; msoShapeMixed for non-autoshapes
    int32_t placeholderType = 0;
    int32_t connector = 0;
};

// `service` is the shape's type ("com.sun.star.drawing.CustomShape"), `geometryType` the
// Type of a custom shape's geometry ("ooxml-rect", "non-primitive"), `fontwork` whether
// the geometry draws its text along a path, `titleSlide` whether the page has a title
// layout (a title placeholder is then a centred title).
ShapeKind KindOf(const std::string& service, const std::string& geometryType, bool fontwork,
                 bool titleSlide);

// MsoAutoShapeType of a custom shape geometry; msoShapeNotPrimitive (138) when unknown.
int32_t AutoShapeTypeOf(const std::string& geometryType);

// The character a bullet draws: the private-use symbol codes LibreOffice reports for
// bullets of symbol fonts (U+F0B7 in "Symbol", U+F0A7 in "Wingdings", ...) become the
// Unicode character of that glyph.
int32_t BulletCharacter(int32_t code, const std::string& font);

}  // namespace lv::office::snapshot
