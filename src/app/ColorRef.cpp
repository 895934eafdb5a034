/*
 * Converts between QColor and the packed 0x00BBGGRR integer used for BgColor; for example, pure
 * red (255,0,0) packs to 0x000000FF.
 */
#include "app/ColorRef.h"

namespace lv {

int32_t ToColorRef(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<int32_t>(static_cast<uint32_t>(rgb.red()) |
                                static_cast<uint32_t>(rgb.green()) << 8 |
                                static_cast<uint32_t>(rgb.blue()) << 16);
}

QColor FromColorRef(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

}  // namespace lv
