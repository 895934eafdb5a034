#pragma once

#include "office/ModelSource.h"

namespace lv::office {

// A colour. LibreOffice keeps no colour schemes: Type is msoColorTypeRGB (1) and RGB the
// colour drawn, 0x00BBGGRR.
class ColorFormat : public ModelObject<snapshot::ColorRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Type() const { return R().type; }
    uint32_t RGB() const { return R().rgb; }
    int32_t SchemeColor() const { return R().schemeColor; }
};

}  // namespace lv::office
