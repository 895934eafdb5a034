// Samples of every stored width and format come out as 16-bit stereo with the same level:
// silence stays silence, the extremes stay extremes, and mono fills both channels.
#include "platform/audio/WaveFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lv {
namespace {

TEST(WaveFileTest, EveryWidthConvertsToSixteenBitStereo) {
    auto floatBytes = [](float value) {
        std::vector<uint8_t> bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
    };
    auto doubleBytes = [](double value) {
        std::vector<uint8_t> bytes(8);
        std::memcpy(bytes.data(), &value, 8);
        return bytes;
    };
    struct Case {
        const char* what;
        int bits;
        bool isFloat;
        std::vector<uint8_t> sample;  // one mono frame
        int16_t expected;
    };
    const Case cases[] = {
        {"8-bit lowest", 8, false, {0x00}, -32768},
        {"8-bit middle", 8, false, {0x80}, 0},
        {"8-bit below middle", 8, false, {0x7F}, -256},
        {"8-bit highest", 8, false, {0xFF}, 32512},
        {"16-bit lowest", 16, false, {0x00, 0x80}, -32768},
        {"16-bit", 16, false, {0x34, 0x12}, 0x1234},
        {"24-bit keeps the top bytes", 24, false, {0xFF, 0x34, 0x12}, 0x1234},
        {"32-bit keeps the top bytes", 32, false, {0xFF, 0xFF, 0xFF, 0x7F}, 32767},
        {"float full scale", 32, true, floatBytes(1.0f), 32767},
        {"float past full scale is clipped", 32, true, floatBytes(-3.0f), -32767},
        {"float not a number is silence", 32, true, floatBytes(std::nanf("")), 0},
        {"double half scale", 64, true, doubleBytes(0.5), 16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveLayout layout;
        layout.channels = 1;
        layout.bitsPerSample = c.bits;
        layout.isFloat = c.isFloat;
        layout.blockAlign = c.bits / 8;
        int16_t out[2] = {1, 1};
        ConvertToStereo16(c.sample.data(), 1, layout, out);
        EXPECT_EQ(out[0], c.expected);
        EXPECT_EQ(out[1], c.expected);
    }
}

TEST(WaveFileTest, StereoKeepsItsChannelsApart) {
    WaveLayout layout;
    layout.channels = 2;
    layout.bitsPerSample = 16;
    layout.blockAlign = 4;
    const uint8_t frames[] = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x40, 0x00, 0xC0};
    int16_t out[4] = {};
    ConvertToStereo16(frames, 2, layout, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], -1);
    EXPECT_EQ(out[2], 0x4000);
    EXPECT_EQ(out[3], -0x4000);
}

}  // namespace
}  // namespace lv
