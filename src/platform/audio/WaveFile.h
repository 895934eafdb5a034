#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace lv {

// Where the samples of a RIFF WAVE file are and how they are stored.
struct WaveLayout {
    int channels = 0;         // 1 or 2
    int sampleRate = 0;       // frames per second
    int bitsPerSample = 0;    // 8, 16, 24 or 32 (PCM); 32 or 64 (float)
    bool isFloat = false;     // IEEE float samples
    int blockAlign = 0;       // bytes per frame, all channels
    uint64_t dataOffset = 0;  // file offset of the first sample
    uint64_t frameCount = 0;  // whole frames present in the file
};

// Reads the chunk list of an open WAVE file: the "fmt " chunk (PCM 8/16/24/32 bits,
// IEEE float 32/64 bits, or the extensible form with a PCM or float sub-format; one or
// two channels) and the "data" chunk. A data size beyond the end of the file is cut to
// what is there. Returns false with the reason when the file is anything else.
bool ReadWaveLayout(std::FILE* file, WaveLayout& layout, std::string& why);

// Converts `frames` frames stored as `layout` describes into interleaved 16-bit stereo;
// mono is duplicated into both channels. `out` holds 2 × frames samples.
void ConvertToStereo16(const uint8_t* in, uint64_t frames, const WaveLayout& layout, int16_t* out);

// The 44-byte header of a PCM WAVE file of `dataBytes` bytes of 16-bit stereo at 44100 Hz.
std::vector<uint8_t> Stereo16WaveHeader(uint32_t dataBytes);

// Rewrites a WAVE file of any layout ReadWaveLayout reads as 16-bit stereo at 44100 Hz,
// by linear interpolation between neighbouring frames (the file at 44100 Hz is copied
// sample for sample). On failure returns false with the reason and leaves no file at
// `outPath`.
bool ResampleWaveTo44100(const std::string& inPath, const std::string& outPath, std::string& why);

}  // namespace lv
