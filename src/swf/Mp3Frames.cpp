/*
 * Scans a byte buffer for MPEG audio layer III frames and records each one's offset, size and
 * sample count. ReadMp3Stream skips a leading ID3v2 tag, then walks from header to header: before
 * the first frame it slides one byte at a time to find sync, and after it the first bad header
 * ends the scan. The first frame fixes the stream's sample rate and channel mode, and any later
 * frame that differs rejects the whole buffer.
 */
#include "swf/Mp3Frames.h"

namespace lv::swf {
namespace {

// Bit rates in kbit/s by [MPEG-1 ? 0 : 1][index], layer III.
constexpr int kBitRates[2][16] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

struct Header {
    int sampleRate = 0;
    bool stereo = false;
    int samples = 0;
    size_t size = 0;
};

// Needs four readable bytes at p. Rejects the reserved version value 1, layers other than III,
// bit-rate indices 0 and 15, and the reserved sample-rate index 3.
bool ParseHeader(const uint8_t* p, Header& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    int version = (p[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int layer = (p[1] >> 1) & 3;    // 1: layer III
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    bool mpeg1 = version == 3;
    // MPEG-2 halves and MPEG-2.5 quarters the MPEG-1 rates: index 0 gives 44100, 22050 or 11025
    // Hz.
    int rate = kSampleRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    int bitrate = kBitRates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
    h.sampleRate = rate;
    // Channel mode 3 is a single channel; the other three modes carry two.
    h.stereo = ((p[3] >> 6) & 3) != 3;
    h.samples = mpeg1 ? 1152 : 576;
    // Frame length in bytes: MPEG-1 at 128 kbit/s and 44100 Hz gives 144 × 128000 / 44100 = 417,
    // plus one when padded.
    h.size = static_cast<size_t>((mpeg1 ? 144 : 72) * bitrate / rate + padding);
    return true;
}

size_t SkipId3(const uint8_t* bytes, size_t size) {
    if (size < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3')
        return 0;
    // The ID3v2 size is four 7-bit groups, most significant first, and excludes the 10-byte
    // header; flag 0x10 adds a 10-byte footer.
    size_t tag = (static_cast<size_t>(bytes[6] & 0x7F) << 21) | ((bytes[7] & 0x7F) << 14) |
                 ((bytes[8] & 0x7F) << 7) | (bytes[9] & 0x7F);
    size_t total = 10 + tag + ((bytes[5] & 0x10) ? 10 : 0);
    // A tag size past the end is clamped, so the scan then starts at the end and finds no frame.
    return total <= size ? total : size;
}

}  // namespace

uint64_t Mp3Stream::totalSamples() const {
    uint64_t total = 0;
    for (const Mp3Frame& f : frames)
        total += static_cast<uint64_t>(f.samples);
    return total;
}

bool ReadMp3Stream(const uint8_t* bytes, size_t size, Mp3Stream& stream, std::string& why) {
    // Cleared first, so a failed call leaves no frames from an earlier one.
    stream = Mp3Stream{};
    size_t pos = SkipId3(bytes, size);
    while (pos + 4 <= size) {
        Header h;
        if (!ParseHeader(bytes + pos, h)) {
            if (!stream.frames.empty())
                break;  // trailing bytes after the audio
            ++pos;      // resynchronise before the first frame
            continue;
        }
        if (pos + h.size > size)
            break;  // a cut-off last frame is left out
        if (stream.frames.empty()) {
            stream.sampleRate = h.sampleRate;
            stream.stereo = h.stereo;
        } else if (h.sampleRate != stream.sampleRate || h.stereo != stream.stereo) {
            why = "the MP3 stream changes its format midway";
            return false;
        }
        stream.frames.push_back({pos, h.size, h.samples});
        pos += h.size;
    }
    if (stream.frames.empty()) {
        why = "no MP3 frame found";
        return false;
    }
    return true;
}

}  // namespace lv::swf
