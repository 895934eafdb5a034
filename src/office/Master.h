#pragma once

#include <string>

#include "office/ColorSchemes.h"
#include "office/HeadersFooters.h"
#include "office/Shapes.h"

namespace lv::office {

// A master page: its shapes, background, headers and footers, name and size.
class Master : public ModelObject<snapshot::MasterRecord> {
public:
    using ModelObject::ModelObject;
    std::string Name() const { return R().name; }
    float Width() const { return R().width; }
    float Height() const { return R().height; }
    ShapeRange Shapes() const { return {model_, &R().shapes}; }
    // One rectangle covering the page whose Fill is the background: solid, or another
    // fill that Export draws as the picture of the empty master.
    ShapeRange Background() const { return {model_, &R().background}; }
    office::HeadersFooters HeadersFooters() const { return {model_, &R().headersFooters}; }
    office::ColorScheme ColorScheme() const;
};

}  // namespace lv::office
