#pragma once

// Builds expected action bytes in tests, straight from the record layout: a code byte, and
// from code 0x80 up a 16-bit little-endian length and the payload. Push values are a type
// byte and the value (string 0 + NUL-terminated bytes, integer 7 + 32-bit little-endian,
// double 6 + two little-endian halves high first, boolean 5, null 2, undefined 3,
// register 4).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace lv::swf::test {

using Bytes = std::vector<uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes Record(uint8_t code, const Bytes& payload) {
    Bytes r{code, static_cast<uint8_t>(payload.size() & 0xFF),
            static_cast<uint8_t>(payload.size() >> 8)};
    r.insert(r.end(), payload.begin(), payload.end());
    return r;
}

// A string push: type 0, the bytes, the terminating NUL. (Built in one go: GCC 12
// wrongly warns about inserting into a one-byte vector here.)
inline Bytes Str(const std::string& s) {
    Bytes b(s.size() + 2, 0);
    std::copy(s.begin(), s.end(), b.begin() + 1);
    return b;
}

inline Bytes Int(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {0x07, static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
            static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
}

inline Bytes Dbl(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    Bytes b{0x06};
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(bits >> (32 + 8 * i)));
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return b;
}

inline Bytes Bool(bool v) {
    return {0x05, static_cast<uint8_t>(v ? 1 : 0)};
}
inline Bytes Null() {
    return {0x02};
}
inline Bytes Undef() {
    return {0x03};
}
inline Bytes Reg(uint8_t r) {
    return {0x04, r};
}

inline Bytes Push(std::initializer_list<Bytes> values) {
    return Record(0x96, Cat(values));
}

inline Bytes Branch(uint8_t code, int16_t offset) {
    const auto u = static_cast<uint16_t>(offset);
    return Record(code, {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)});
}
inline Bytes If(int16_t offset) {
    return Branch(0x9D, offset);
}
inline Bytes Jump(int16_t offset) {
    return Branch(0x99, offset);
}

// Actions without payload, by name.
namespace op {
inline const Bytes NextFrame{0x04}, PreviousFrame{0x05}, Play{0x06}, Stop{0x07}, Subtract{0x0B},
    Multiply{0x0C}, Divide{0x0D}, Not{0x12}, Pop{0x17}, GetVariable{0x1C}, SetVariable{0x1D},
    GetProperty{0x22}, SetProperty{0x23}, Trace{0x26}, DefineLocal{0x3C}, CallFunction{0x3D},
    Return{0x3E}, Modulo{0x3F}, DefineLocal2{0x41}, Add2{0x47}, Less2{0x48}, Equals2{0x49},
    ToNumber{0x4A}, PushDuplicate{0x4C}, StackSwap{0x4D}, GetMember{0x4E}, SetMember{0x4F},
    Increment{0x50}, CallMethod{0x52};
}  // namespace op

}  // namespace lv::swf::test
