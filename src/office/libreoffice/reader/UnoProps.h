#pragma once

#include <cstdint>
#include <string>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <rtl/ustring.hxx>

namespace lv::office::reader {

namespace css = com::sun::star;

// Reads one property, answering `fallback` when the object lacks it or it is void.
template <class T>
T Prop(const css::uno::Reference<css::beans::XPropertySet>& object, const char* name,
       T fallback = T()) {
    if (!object.is())
        return fallback;
    try {
        T value;
        if (object->getPropertyValue(rtl::OUString::createFromAscii(name)) >>= value)
            return value;
    } catch (const css::beans::UnknownPropertyException&) {
    } catch (const css::lang::WrappedTargetException&) {
    }
    return fallback;
}

inline std::string Utf8(const rtl::OUString& text) {
    return rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

inline std::string PropText(const css::uno::Reference<css::beans::XPropertySet>& object,
                            const char* name) {
    return Utf8(Prop<rtl::OUString>(object, name));
}

// The shape's service name ("com.sun.star.presentation.DateTimeShape", ...), which its
// supportsService does not always answer to.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
inline std::string ServiceOf(const css::uno::Reference<css::drawing::XShape>& shape) {
    return Utf8(shape->getShapeType());
}
#pragma GCC diagnostic pop

// 1/100 mm to points.
inline float Points(double hundredthsOfMm) {
    return static_cast<float>(hundredthsOfMm * 72.0 / 2540.0);
}

// LibreOffice's 0xRRGGBB (-1 automatic) to the object model's 0x00BBGGRR.
inline uint32_t Bgr(int32_t rgb, uint32_t automatic = 0) {
    if (rgb < 0)
        return automatic;
    const uint32_t value = static_cast<uint32_t>(rgb);
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

inline int32_t Tri(bool value) {
    return value ? -1 : 0;
}

}  // namespace lv::office::reader
