#pragma once

#include "office/Font.h"

namespace lv::office {

// A paragraph's bullet. Character is Unicode: the private-use symbol codes LibreOffice
// reports (U+F0B7 in "Symbol", ...) are mapped to the characters they draw.
class BulletFormat : public ModelObject<snapshot::BulletRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Visible() const { return R().visible; }
    int32_t Type() const { return R().type; }
    int32_t Character() const { return R().character; }
    int32_t Style() const { return R().style; }
    int32_t StartValue() const { return R().startValue; }
    float RelativeSize() const { return R().relativeSize; }
    int32_t UseTextColor() const { return R().useTextColor; }
    int32_t UseTextFont() const { return R().useTextFont; }
    office::Font Font() const { return {model_, &R().font}; }
};

}  // namespace lv::office
