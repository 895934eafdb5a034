#pragma once

#include <cstdint>
#include <vector>

struct lame_global_struct;

namespace lv {

// MPEG-1 Layer III at 44100 Hz, 128 kbit/s, plain stereo, with no optional header bits
// and no Info/Xing tag frame, from interleaved 16-bit stereo samples.
class Mp3Encoder {
public:
    Mp3Encoder() = default;
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    // Returns 0, or the encoder's error code.
    int open();
    // Appends the bytes produced for `frames` stereo frames to `out`; returns 0 or the
    // encoder's (negative) error code.
    int encode(const int16_t* interleaved, int frames, std::vector<uint8_t>& out);
    // Appends what the encoder still holds; returns 0 or the encoder's error code.
    int flush(std::vector<uint8_t>& out);

    // Frames handed to encode() per call, as the caller's buffer should be sized.
    static constexpr int kFramesPerCall = 1152 * 8;

private:
    lame_global_struct* lame_ = nullptr;
};

}  // namespace lv
