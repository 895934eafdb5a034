#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lv::swf {

// One MPEG audio frame found in a byte stream.
struct Mp3Frame {
    size_t offset = 0;  // of the frame header
    size_t size = 0;    // header and payload
    int samples = 0;    // per channel
};

// The frames of an MPEG audio stream (layer III), with the format of the first frame.
struct Mp3Stream {
    int sampleRate = 0;
    bool stereo = false;
    std::vector<Mp3Frame> frames;
    uint64_t totalSamples() const;
};

// Splits `bytes` into MPEG layer III frames, skipping an ID3v2 tag in front and anything
// after the last whole frame. Returns false with the reason when no frame is found or
// the frames change sample rate or channel count midway.
bool ReadMp3Stream(const uint8_t* bytes, size_t size, Mp3Stream& stream, std::string& why);

}  // namespace lv::swf
