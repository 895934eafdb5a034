#pragma once

#include <string>

namespace lv {

// A hyperlink as the text composition needs it.
struct LinkTarget {
    std::string address;      // the hyperlink's Address
    std::string displayText;  // its TextToDisplay
};

}  // namespace lv
