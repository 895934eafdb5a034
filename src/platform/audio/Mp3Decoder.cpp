/*
 * Turns an MPEG audio file into a 16-bit stereo 44100 Hz WAVE file using mpg123. DecodeMp3ToWave
 * first writes a header with a zero length as a placeholder. Decode then appends the samples as
 * they arrive; once the length is known, it seeks back and writes the real header over the
 * placeholder. On any failure the partial output is deleted.
 */
#include "platform/audio/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/audio/WaveFile.h"

namespace lv {
namespace {

constexpr long kRate = 44100;
constexpr int kChannels = 2;

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool Decode(const std::string& mp3Path, std::FILE* out, std::string& why) {
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        why = mpg123_plain_strerror(error);
        return false;
    }
    mpg123_handle* mh = handle.get();
    // Forcing stereo and the rate, then allowing only one output format, makes the library convert
    // every stream to the layout the WAVE header describes.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0);
    mpg123_param(mh, MPG123_FORCE_RATE, kRate, 0);
    mpg123_format_none(mh);
    if (mpg123_format(mh, kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open(mh, mp3Path.c_str()) != MPG123_OK) {
        why = mpg123_strerror(mh);
        return false;
    }
    std::vector<unsigned char> buffer(mpg123_outblock(mh));
    uint64_t dataBytes = 0;
    for (;;) {
        size_t done = 0;
        int result = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        // Bytes delivered together with an end or error result are still written before that
        // result is handled.
        if (done > 0) {
            if (std::fwrite(buffer.data(), 1, done, out) != done) {
                why = "cannot write the decoded samples";
                return false;
            }
            dataBytes += done;
            // The RIFF size field holds the data size plus 36 header bytes in 32 bits, so the data
            // may not pass 0xFFFFFFFF - 36.
            if (dataBytes > 0xFFFFFFFFull - 36) {
                why = "the sound is too long for a WAVE file";
                return false;
            }
        }
        if (result == MPG123_DONE)
            break;
        // A format change is checked rather than trusted: any layout other than the forced one
        // fails, because the final header assumes that layout.
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            if (rate != kRate || channels != kChannels || encoding != MPG123_ENC_SIGNED_16) {
                why = "the decoder cannot give 16-bit stereo samples at 44100 Hz";
                return false;
            }
            continue;
        }
        if (result != MPG123_OK) {
            // A damaged frame late in the file ends the sound there; nothing decoded at
            // all means the file is not usable.
            if (dataBytes > 0)
                break;
            why = mpg123_strerror(mh);
            return false;
        }
    }
    mpg123_close(mh);
    if (dataBytes == 0) {
        why = "it holds no MPEG audio frame";
        return false;
    }
    // The cast is exact because the loop stops before dataBytes passes the 32-bit limit.
    std::vector<uint8_t> header = Stereo16WaveHeader(static_cast<uint32_t>(dataBytes));
    // Writing at offset 0 replaces the 44-byte placeholder; the samples already follow it.
    if (std::fseek(out, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), out) != header.size()) {
        why = "cannot write the WAVE header";
        return false;
    }
    return true;
}

}  // namespace

bool LooksLikeMp3(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    unsigned char head[4] = {};
    if (std::fread(head, 1, sizeof head, file.get()) != sizeof head)
        return false;
    // A tagged file is accepted on its first three bytes alone. Otherwise, bytes such as FF FB 90
    // pass the frame test below: sync bits all ones, version bits 11, layer bits 01, bit-rate
    // index 9, sample-rate index 0.
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3')
        return true;
    // Frame sync (11 bits), a version other than "reserved", a layer other than
    // "reserved", a bit-rate index other than "bad" and a sample-rate index other than
    // "reserved".
    return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x18) != 0x08 &&
           (head[1] & 0x06) != 0 && (head[2] & 0xF0) != 0xF0 && (head[2] & 0x0C) != 0x0C;
}

bool DecodeMp3ToWave(const std::string& mp3Path, const std::string& wavPath, std::string& why) {
    std::FILE* out = std::fopen(wavPath.c_str(), "wb");
    if (!out) {
        why = "cannot create " + wavPath;
        return false;
    }
    std::vector<uint8_t> placeholder = Stereo16WaveHeader(0);
    bool ok = std::fwrite(placeholder.data(), 1, placeholder.size(), out) == placeholder.size();
    if (!ok)
        why = "cannot write " + wavPath;
    ok = ok && Decode(mp3Path, out, why);
    // The file is closed even after a failure, and a failing close fails the call, since buffered
    // samples may never have reached the disk.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        // A failure that set no reason, such as a failed close, gets a generic one.
        if (why.empty())
            why = "cannot write " + wavPath;
        std::remove(wavPath.c_str());
    }
    return ok;
}

}  // namespace lv
