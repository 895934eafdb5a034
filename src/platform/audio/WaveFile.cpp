/*
 * Reads RIFF WAVE files of PCM or float samples and writes 16-bit stereo 44100 Hz ones.
 * ReadWaveLayout walks the chunks to find the format, where the samples start and how many whole
 * frames there are. ConvertToStereo16 turns raw frames into interleaved 16-bit stereo, and
 * Stereo16WaveHeader builds the fixed 44-byte header. ResampleWaveTo44100 chains these steps:
 * read, convert, interpolate linearly to 44100 Hz, then write a new file.
 */
#include "platform/audio/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lv {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Leaves the file positioned at its end, so callers seek before reading. An ftell failure gives
// -1, which the size check in ReadWaveLayout rejects.
int64_t FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(file);
    return size;
}

// Accepts only 1 or 2 channels, integer widths of 8, 16, 24 or 32 bits, float widths of 32 or 64
// bits, and a block alignment equal to channels times bytes per sample. The layout fields are
// written before the checks run.
bool ReadFormat(const uint8_t* p, uint32_t size, WaveLayout& layout, std::string& why) {
    if (size < 16) {
        why = "format chunk too short";
        return false;
    }
    uint16_t code = Le16(p);
    layout.channels = Le16(p + 2);
    layout.sampleRate = static_cast<int>(Le32(p + 4));
    layout.blockAlign = Le16(p + 12);
    layout.bitsPerSample = Le16(p + 14);
    if (code == kFormatExtensible) {
        // The sub-format GUID starts with the plain format code.
        if (size < 40) {
            why = "extensible format chunk too short";
            return false;
        }
        // In the extensible chunk, the sub-format GUID starts at offset 24, after the 16 plain
        // bytes, the extension size, the valid bits and the channel mask.
        code = Le16(p + 24);
    }
    if (code != kFormatPcm && code != kFormatFloat) {
        why = "unsupported sample format " + std::to_string(code);
        return false;
    }
    layout.isFloat = code == kFormatFloat;
    if (layout.channels < 1 || layout.channels > 2) {
        why = layout.channels > 2 ? "more than two channels" : "no channels";
        return false;
    }
    int bits = layout.bitsPerSample;
    bool bitsOk = layout.isFloat ? (bits == 32 || bits == 64)
                                 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) {
        why = "unsupported sample width " + std::to_string(bits);
        return false;
    }
    // For example, stereo 24-bit needs 2 * 24 / 8 = 6. Passing this check also guarantees a
    // nonzero blockAlign for the frame-count division later.
    if (layout.blockAlign != layout.channels * bits / 8) {
        why = "inconsistent block alignment";
        return false;
    }
    return true;
}

}  // namespace

bool ReadWaveLayout(std::FILE* file, WaveLayout& layout, std::string& why) {
    int64_t fileSize = FileSize(file);
    uint8_t head[12];
    if (fileSize < 12 || std::fseek(file, 0, SEEK_SET) != 0 ||
        std::fread(head, 1, 12, file) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        why = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    int64_t pos = 12;
    while (pos + 8 <= fileSize) {
        uint8_t chunk[8];
        if (std::fseek(file, static_cast<long>(pos), SEEK_SET) != 0 ||
            std::fread(chunk, 1, 8, file) != 8)
            break;
        uint32_t size = Le32(chunk + 4);
        int64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The 4096-byte limit matches the stack buffer below, and a body that runs past the
            // end of the file is refused. The read continues straight after the 8-byte chunk
            // header.
            if (size > 4096 || body + size > fileSize) {
                why = "damaged format chunk";
                return false;
            }
            uint8_t format[4096];
            if (std::fread(format, 1, size, file) != size) {
                why = "damaged format chunk";
                return false;
            }
            if (!ReadFormat(format, size, layout, why))
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame count needs blockAlign, so a data chunk that comes before any format chunk
            // fails.
            if (!haveFormat) {
                why = "data chunk before the format chunk";
                return false;
            }
            // A declared size larger than the file is clipped to the bytes actually present, and a
            // partial last frame is dropped: 1003 bytes at blockAlign 4 give 250 frames.
            int64_t available = fileSize - body;
            int64_t bytes = size < available ? size : available;
            layout.dataOffset = static_cast<uint64_t>(body);
            layout.frameCount =
                static_cast<uint64_t>(bytes) / static_cast<uint64_t>(layout.blockAlign);
            return true;
        }
        // Chunks are padded to an even size.
        pos = body + size + (size & 1);
    }
    why = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

void ConvertToStereo16(const uint8_t* in, uint64_t frames, const WaveLayout& layout, int16_t* out) {
    const int bytes = layout.bitsPerSample / 8;
    auto sample = [&](const uint8_t* p) -> int16_t {
        if (layout.isFloat) {
            double v;
            if (bytes == 4) {
                float f;
                std::memcpy(&f, p, 4);
                v = f;
            } else {
                std::memcpy(&v, p, 8);
            }
            // Floats are clamped to [-1, 1] and scaled by 32767. So 0.5 gives 16384 (16383.5
            // rounded away from zero), and -1 gives -32767.
            if (!(v == v))
                v = 0;  // NaN
            v = std::fmax(-1.0, std::fmin(1.0, v));
            return static_cast<int16_t>(std::lround(v * 32767.0));
        }
        switch (bytes) {
            case 1:  // unsigned around 128; multiplied, as shifting a negative value is undefined
                // 8-bit samples are unsigned: 0 gives -32768, 128 gives 0, and 255 gives 32512.
                return static_cast<int16_t>((p[0] - 128) * 256);
            case 2:
                return static_cast<int16_t>(Le16(p));
            default:
                // Wider integers keep their last two bytes, the most significant in little-endian
                // order. A 24-bit sample at p uses p[1] and p[2].
                return static_cast<int16_t>(Le16(p + bytes - 2));  // keep the top 16 bits
        }
    };
    for (uint64_t i = 0; i < frames; ++i) {
        const uint8_t* frame = in + i * static_cast<uint64_t>(layout.blockAlign);
        int16_t left = sample(frame);
        int16_t right = layout.channels == 2 ? sample(frame + bytes) : left;
        out[2 * i] = left;
        out[2 * i + 1] = right;
    }
}

// Builds the header for 16-bit stereo PCM at 44100 Hz. The RIFF size is the data size plus the 36
// header bytes after that field, the byte rate is 44100 * 4 = 176400, and the block alignment is
// 4.
std::vector<uint8_t> Stereo16WaveHeader(uint32_t dataBytes) {
    constexpr uint32_t kRate = 44100, kChannels = 2, kBlockAlign = kChannels * 2;
    std::vector<uint8_t> h(44, 0);
    auto put = [&h](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            h[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    std::memcpy(&h[0], "RIFF", 4);
    put(4, 36 + dataBytes, 4);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    put(16, 16, 4);  // fmt chunk size
    put(20, kFormatPcm, 2);
    put(22, kChannels, 2);
    put(24, kRate, 4);
    put(28, kRate * kBlockAlign, 4);
    put(32, kBlockAlign, 2);
    put(34, 16, 2);
    std::memcpy(&h[36], "data", 4);
    put(40, dataBytes, 4);
    return h;
}

bool ResampleWaveTo44100(const std::string& inPath, const std::string& outPath, std::string& why) {
    constexpr uint64_t kRate = 44100;
    std::FILE* in = std::fopen(inPath.c_str(), "rb");
    if (!in) {
        why = "cannot open " + inPath;
        return false;
    }
    WaveLayout layout;
    std::vector<uint8_t> bytes;
    bool ok = ReadWaveLayout(in, layout, why);
    // An empty data chunk is refused here, because the interpolation below needs at least one
    // source frame to read.
    if (ok && layout.frameCount == 0) {
        why = "it holds no samples";
        ok = false;
    }
    if (ok) {
        bytes.resize(
            static_cast<size_t>(layout.frameCount * static_cast<uint64_t>(layout.blockAlign)));
        ok = std::fseek(in, static_cast<long>(layout.dataOffset), SEEK_SET) == 0 &&
             std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
        if (!ok)
            why = "cannot read the samples";
    }
    std::fclose(in);
    if (!ok)
        return false;
    std::vector<int16_t> source(static_cast<size_t>(2 * layout.frameCount));
    ConvertToStereo16(bytes.data(), layout.frameCount, layout, source.data());
    bytes.clear();

    const uint64_t rate = static_cast<uint64_t>(layout.sampleRate);
    // The target length rounds up: 1000 frames at 48000 Hz give 918.75, which becomes 919.
    const uint64_t frames =
        rate == kRate ? layout.frameCount : (layout.frameCount * kRate + rate - 1) / rate;
    if (frames * 4 > 0xFFFFFFFFull - 36) {
        why = "the sound is too long for a WAVE file";
        return false;
    }
    std::vector<int16_t> target(static_cast<size_t>(2 * frames));
    for (uint64_t i = 0; i < frames; ++i) {
        // The target frame's place among the source frames: between a and a + 1.
        const uint64_t scaled = i * rate;
        const uint64_t a = scaled / kRate;
        const double t = static_cast<double>(scaled % kRate) / kRate;
        // b is held at the last frame, so the final target frames reuse it. a stays below
        // frameCount because frames was rounded up from frameCount * 44100 / rate.
        const uint64_t b = std::min(a + 1, layout.frameCount - 1);
        for (int c = 0; c < 2; ++c) {
            const double v = source[2 * a + static_cast<uint64_t>(c)] * (1 - t) +
                             source[2 * b + static_cast<uint64_t>(c)] * t;
            target[2 * i + static_cast<uint64_t>(c)] = static_cast<int16_t>(std::lround(v));
        }
    }
    const uint32_t dataBytes = static_cast<uint32_t>(frames * 4);
    std::vector<uint8_t> header = Stereo16WaveHeader(dataBytes);
    std::FILE* out = std::fopen(outPath.c_str(), "wb");
    if (!out) {
        why = "cannot create " + outPath;
        return false;
    }
    // WAVE samples are little-endian, as this machine's.
    ok = std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
         std::fwrite(target.data(), 1, dataBytes, out) == dataBytes;
    ok = std::fclose(out) == 0 && ok;
    // A failed write or close removes the output file, so no short file is left at outPath.
    if (!ok) {
        why = "cannot write " + outPath;
        std::remove(outPath.c_str());
    }
    return ok;
}

}  // namespace lv
