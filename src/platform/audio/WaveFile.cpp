#include "platform/audio/WaveFile.h"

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

int64_t FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(file);
    return size;
}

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
            if (!haveFormat) {
                why = "data chunk before the format chunk";
                return false;
            }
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
            if (!(v == v))
                v = 0;  // NaN
            v = std::fmax(-1.0, std::fmin(1.0, v));
            return static_cast<int16_t>(std::lround(v * 32767.0));
        }
        switch (bytes) {
            case 1:  // unsigned around 128; multiplied, as shifting a negative value is undefined
                return static_cast<int16_t>((p[0] - 128) * 256);
            case 2:
                return static_cast<int16_t>(Le16(p));
            default:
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

}  // namespace lv
