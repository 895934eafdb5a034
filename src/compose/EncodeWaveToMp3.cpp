/*
 * Encodes a wave file into an MP3 file chunk by chunk. The wave's layout gives where its samples
 * start and how wide a frame is; each chunk is widened to 16-bit stereo and passed to the encoder,
 * and the encoder's output is appended as it comes, ending with whatever the flush yields. Every
 * failure is reported and returns false, and the File holders close both files on those returns.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compose/SoundPipeline.h"
#include "platform/Report.h"
#include "platform/audio/Mp3Encoder.h"
#include "platform/audio/WaveFile.h"

namespace lv {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Fills one number into a message; text beyond 127 characters is cut.
std::string Format(const char* pattern, unsigned long value) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Empty output counts as written, without touching the file.
bool WriteAll(std::FILE* file, const std::vector<uint8_t>& bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

bool EncodeWaveToMp3(const std::string& wavPath, const std::string& mp3Path) {
    File wav(std::fopen(wavPath.c_str(), "rb"));
    if (!wav) {
        ReportError("Can't open temporary file " + wavPath);
        return false;
    }
    File mp3(std::fopen(mp3Path.c_str(), "wb"));
    if (!mp3) {
        ReportError("Can't open temprary file " + mp3Path);
        return false;
    }
    Mp3Encoder encoder;
    if (int e = encoder.open()) {
        ReportError(Format("Error opening encoding stream (%lu)", static_cast<unsigned long>(e)));
        return false;
    }
    // The samples are read through the file's own layout (width, channels, data chunk),
    // so that neither the header nor a mono or 8-bit file turns into noise.
    WaveLayout layout;
    std::string why;
    if (!ReadWaveLayout(wav.get(), layout, why) ||
        std::fseek(wav.get(), static_cast<long>(layout.dataOffset), SEEK_SET) != 0) {
        ReportError("Read error");
        return false;
    }
    const int chunkFrames = Mp3Encoder::kFramesPerCall;
    std::vector<uint8_t> raw(static_cast<size_t>(chunkFrames) *
                             static_cast<size_t>(layout.blockAlign));
    // Two 16-bit samples per frame, for the stereo that ConvertToStereo16 writes whatever the
    // source's channel count.
    std::vector<int16_t> pcm(static_cast<size_t>(chunkFrames) * 2);
    std::vector<uint8_t> out;
    uint64_t left = layout.frameCount;
    while (left > 0) {
        // Full chunks until the rest is shorter: with 2.5 chunks of frames, two full reads are
        // followed by one of half a chunk.
        int frames =
            left < static_cast<uint64_t>(chunkFrames) ? static_cast<int>(left) : chunkFrames;
        size_t bytes = static_cast<size_t>(frames) * static_cast<size_t>(layout.blockAlign);
        if (std::fread(raw.data(), 1, bytes, wav.get()) != bytes) {
            ReportError("Read error");
            return false;
        }
        ConvertToStereo16(raw.data(), static_cast<uint64_t>(frames), layout, pcm.data());
        out.clear();
        if (int e = encoder.encode(pcm.data(), frames, out)) {
            ReportError(Format("beEncodeChunk() failed (%lu)", static_cast<unsigned long>(e)));
            return false;
        }
        if (!WriteAll(mp3.get(), out)) {
            ReportError("Write error");
            return false;
        }
        left -= static_cast<uint64_t>(frames);
    }
    out.clear();
    if (int e = encoder.flush(out)) {
        ReportError(Format("beExitStream failed (%lu)", static_cast<unsigned long>(e)));
        return false;
    }
    // The file is released from its holder and closed here, so that a failing close is reported
    // rather than lost in the deleter.
    if (!WriteAll(mp3.get(), out) || std::fflush(mp3.get()) != 0 ||
        std::fclose(mp3.release()) != 0) {
        ReportError("Write error");
        return false;
    }
    return true;
}

}  // namespace lv
