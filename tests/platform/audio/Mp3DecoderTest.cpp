// MPEG audio of any rate and channel count decodes to a 44100 Hz 16-bit stereo WAVE of
// the same length; what is not MPEG audio is refused and leaves no file.
#include "platform/audio/Mp3Decoder.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace lv {
namespace {

namespace fs = std::filesystem;

// Reads the whole file into a byte vector; if the file cannot be opened, the stream yields nothing
// and the vector comes back empty.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of this statement, and the
// file is complete before the next call reads it.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Reads a little-endian 32-bit value starting at `at`. The top byte is cast before its 24-bit
// shift so that bytes such as 0x80 and above do not shift into the sign bit of an int. Example:
// bytes 44 AC 00 00 give 44100.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// An MP3 of `seconds` of a 440 Hz tone, made by LAME at the rate and channel count given.
std::vector<uint8_t> ToneMp3(int rate, int channels, double seconds) {
    // Input and output rates are set to the same value so LAME does not resample. Any change of
    // rate in the WAVE output is therefore the decoder's work.
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : STEREO);
    lame_set_brate(lame, 64);
    // With the VBR tag off, no tag frame is written ahead of the audio frames.
    lame_set_bWriteVbrTag(lame, 0);
    EXPECT_GE(lame_init_params(lame), 0);
    // Samples per channel, for example 22050 Hz × 2.0 s = 44100.
    const int frames = static_cast<int>(rate * seconds);
    std::vector<short> left(frames), right(frames);
    for (int i = 0; i < frames; ++i)
        left[i] = right[i] = static_cast<short>(8000 * std::sin(2 * M_PI * 440 * i / rate));
    // LAME's worst-case output is 1.25 × samples + 7200 bytes; the second 7200 leaves room for the
    // flush.
    std::vector<uint8_t> out(frames * 5 / 4 + 7200 + 7200);
    // Mono input passes no right channel.
    int n = lame_encode_buffer(lame, left.data(), channels == 1 ? nullptr : right.data(), frames,
                               out.data(), static_cast<int>(out.size()));
    EXPECT_GE(n, 0);
    // The flush writes the last frames after the `n` bytes already encoded, and the vector is then
    // trimmed to their total.
    int m = lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    lame_close(lame);
    out.resize(n + m);
    return out;
}

TEST(Mp3Decoder, AnyRateAndChannelCountBecomes44100Stereo) {
    const std::string dir = test::MakeTempDir("mp3");
    struct Case {
        int rate, channels;
    } cases[] = {{44100, 2}, {44100, 1}, {22050, 1}, {48000, 2}, {32000, 2}, {16000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch");
        const std::string mp3 = dir + "/tone.mp3", wav = dir + "/tone.wav";
        WriteAll(mp3, ToneMp3(c.rate, c.channels, 2.0));
        EXPECT_TRUE(LooksLikeMp3(mp3));
        std::string why;
        ASSERT_TRUE(DecodeMp3ToWave(mp3, wav, why)) << why;
        std::vector<uint8_t> w = ReadAll(wav);
        // The checks assume the canonical 44-byte header: channels at byte 22, rate at 24, bits at
        // 34, data size at 40, and the RIFF size at 4 counting everything after its first 8 bytes.
        ASSERT_GE(w.size(), 44u);
        EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(w[22], 2);             // channels
        EXPECT_EQ(Le32(w, 24), 44100u);  // rate
        EXPECT_EQ(w[34], 16);            // bits
        EXPECT_EQ(Le32(w, 40), w.size() - 44);
        EXPECT_EQ(Le32(w, 4), w.size() - 8);
        // Two seconds, give or take the encoder's padding (a few frames).
        const double seconds = (w.size() - 44) / 4.0 / 44100;
        EXPECT_NEAR(seconds, 2.0, 0.1);
        // The tone is there at its loudness, in both channels.
        int16_t peakL = 0, peakR = 0;
        // Skips the first and last 0.1 s (4410 frames of 4 bytes each), so the quiet lead-in and
        // tail of the encoding do not lower the peak.
        for (size_t i = 44 + 4 * 4410; i + 4 <= w.size() - 4 * 4410; i += 4) {
            peakL = std::max<int16_t>(peakL, static_cast<int16_t>(w[i] | (w[i + 1] << 8)));
            peakR = std::max<int16_t>(peakR, static_cast<int16_t>(w[i + 2] | (w[i + 3] << 8)));
        }
        // The tolerance of 1200 is 15 % of 8000.
        EXPECT_NEAR(peakL, 8000, 1200);
        EXPECT_NEAR(peakR, 8000, 1200);
    }
}

TEST(Mp3Decoder, CutFileGivesWhatIsThere) {
    const std::string dir = test::MakeTempDir("mp3");
    std::vector<uint8_t> whole = ToneMp3(44100, 2, 2.0);
    // Keeps about half the stream plus 37 bytes, so the file ends partway through a frame.
    // Decoding is still expected to succeed, giving about 1 s.
    whole.resize(whole.size() / 2 + 37);  // ends inside a frame
    WriteAll(dir + "/cut.mp3", whole);
    std::string why;
    ASSERT_TRUE(DecodeMp3ToWave(dir + "/cut.mp3", dir + "/cut.wav", why)) << why;
    const double seconds = (fs::file_size(dir + "/cut.wav") - 44) / 4.0 / 44100;
    EXPECT_NEAR(seconds, 1.0, 0.1);
}

TEST(Mp3Decoder, WhatIsNotMpegAudioIsRefusedAndLeavesNoFile) {
    const std::string dir = test::MakeTempDir("mp3");
    // `looks` is the expected sniffing result. "sync only" and "id3 tag only" pass the sniff but
    // hold no audio, so decoding must still fail for them.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool looks;
    } cases[] = {
        {"empty", {}, false},
        {"text", std::vector<uint8_t>(400, 'a'), false},
        {"wave", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
        {"sync only", std::vector<uint8_t>{0xFF, 0xFB, 0x90, 0x00}, true},
        {"id3 tag only", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0}, true},
        {"reserved layer", {0xFF, 0xF9, 0x90, 0x00}, false},
        {"bad bit rate", {0xFF, 0xFB, 0xF0, 0x00}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir + "/in.bin", wav = dir + "/out.wav";
        WriteAll(in, c.bytes);
        EXPECT_EQ(LooksLikeMp3(in), c.looks);
        std::string why;
        // Every case must fail, give a reason and leave no output file.
        EXPECT_FALSE(DecodeMp3ToWave(in, wav, why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(fs::exists(wav));
    }
    std::string why;
    // A missing input is refused by both functions and leaves no output.
    EXPECT_FALSE(DecodeMp3ToWave(dir + "/missing.mp3", dir + "/out.wav", why));
    EXPECT_FALSE(fs::exists(dir + "/out.wav"));
    EXPECT_FALSE(LooksLikeMp3(dir + "/missing.mp3"));
}

}  // namespace
}  // namespace lv
