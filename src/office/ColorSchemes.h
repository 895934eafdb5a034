#pragma once

#include <vector>

#include "office/ModelSource.h"

namespace lv::office {

class RGBColor {
public:
    explicit RGBColor(uint32_t rgb) : rgb_(rgb) {}
    uint32_t RGB() const { return rgb_; }

private:
    uint32_t rgb_;
};

// A master's eight scheme colours (1 background, 2 text and lines, 3 shadows, 4 title
// text, 5 fills, 6 accent, 7 hyperlink, 8 followed hyperlink). LibreOffice keeps no
// scheme: each entry answers the colour the master draws in that role, or the object
// model's default scheme colour where the master draws none.
class ColorScheme {
public:
    explicit ColorScheme(std::vector<uint32_t> colors) : colors_(std::move(colors)) {}
    int32_t Count() const { return static_cast<int32_t>(colors_.size()); }
    RGBColor Colors(int32_t schemeColor) const {
        CheckIndex(schemeColor, colors_.size(), "the scheme colours");
        return RGBColor(colors_[static_cast<size_t>(schemeColor - 1)]);
    }

private:
    std::vector<uint32_t> colors_;
};

// The deck's colour schemes: one per master, in the masters' order.
class ColorSchemes {
public:
    ColorSchemes(ModelPtr model) : model_(std::move(model)) {}
    int32_t Count() const { return static_cast<int32_t>(model_->deck.masters.size()); }
    ColorScheme Item(int32_t index) const;

private:
    ModelPtr model_;
};

// The object model's default scheme, for masters that draw nothing in a role.
std::vector<uint32_t> DefaultColorScheme();

}  // namespace lv::office
