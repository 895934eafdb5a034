#pragma once

#include <QColor>
#include <cstdint>

namespace lv {

// BgColor keeps a colour as 0x00BBGGRR: red in the low byte, blue in the third.
int32_t ToColorRef(const QColor& color);
QColor FromColorRef(int32_t value);

}  // namespace lv
