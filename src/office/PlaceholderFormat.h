#pragma once

#include <cstdint>

namespace lv::office {

// The kind of a placeholder, PpPlaceholderType: 1 title, 2 body, 3 centred title, 4
// subtitle, 7 object, 8 chart, 12 table, 13 slide number, 15 footer, 16 date, ...
class PlaceholderFormat {
public:
    explicit PlaceholderFormat(int32_t type) : type_(type) {}
    int32_t Type() const { return type_; }

private:
    int32_t type_;
};

}  // namespace lv::office
