// Samples of every stored width and format come out as 16-bit stereo with the same level:
// silence stays silence, the extremes stay extremes, and mono fills both channels.
#include "platform/audio/WaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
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

// A mono 16-bit PCM WAVE file of a 440 Hz sine at `rate`, `seconds` long.
std::vector<uint8_t> SineWave(int rate, double seconds) {
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    std::vector<uint8_t> file;
    auto put = [&file](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto text = [&file](const char* t) { file.insert(file.end(), t, t + 4); };
    text("RIFF");
    put(36 + frames * 2, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    text("data");
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        put(static_cast<uint16_t>(
                static_cast<int16_t>(std::lround(16000 * std::sin(2 * M_PI * 440.0 * i / rate)))),
            2);
    return file;
}

// Sounds at other rates come out at 44100 Hz in 16-bit stereo, as long as they were, the
// same tone at the same level (within what linear interpolation keeps of a 440 Hz sine).
TEST(WaveFileTest, ResamplingKeepsTheToneAndTheLength) {
    const std::string dir = std::filesystem::temp_directory_path() / "lv-resample-test";
    std::filesystem::create_directories(dir);
    for (int rate : {11025, 22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        const std::string in = dir + "/in.wav", out = dir + "/out.wav";
        const std::vector<uint8_t> bytes = SineWave(rate, 0.5);
        std::FILE* f = std::fopen(in.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::string why;
        ASSERT_TRUE(ResampleWaveTo44100(in, out, why)) << why;
        f = std::fopen(out.c_str(), "rb");
        ASSERT_TRUE(f);
        WaveLayout layout;
        ASSERT_TRUE(ReadWaveLayout(f, layout, why)) << why;
        EXPECT_EQ(layout.sampleRate, 44100);
        EXPECT_EQ(layout.channels, 2);
        EXPECT_EQ(layout.bitsPerSample, 16);
        EXPECT_NEAR(static_cast<double>(layout.frameCount), 44100 * 0.5, 44100.0 / rate + 1);
        std::vector<int16_t> samples(2 * layout.frameCount);
        std::fseek(f, static_cast<long>(layout.dataOffset), SEEK_SET);
        ASSERT_EQ(std::fread(samples.data(), 2, samples.size(), f), samples.size());
        std::fclose(f);
        double worst = 0;
        // Past the last source frame there is nothing to interpolate towards: the last
        // target frames hold it.
        const size_t compared =
            static_cast<size_t>((static_cast<int>(rate * 0.5) - 1) * 44100.0 / rate);
        for (size_t i = 0; i < compared; ++i) {
            const double want = 16000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / 44100);
            worst = std::max(worst, std::fabs(samples[2 * i] - want));
            EXPECT_EQ(samples[2 * i], samples[2 * i + 1]);
        }
        EXPECT_LT(worst, 16000 * 0.04);  // 11025 Hz: about 1 % off between its samples
    }
    // Not a WAVE: refused, nothing written.
    const std::string bad = dir + "/bad.wav", out = dir + "/never.wav";
    std::FILE* f = std::fopen(bad.c_str(), "wb");
    std::fputs("not a wave", f);
    std::fclose(f);
    std::string why;
    EXPECT_FALSE(ResampleWaveTo44100(bad, out, why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lv
