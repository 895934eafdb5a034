/*
 * Turns a loaded MP3 file into a SWF streaming sound: load parses and keeps the bytes, addHead
 * writes one SoundStreamHead, blocks plans which MP3 frames each movie frame carries, and addBlock
 * writes one planned block as a SoundStreamBlock. The caller adds the head and then each block to
 * the movie's open frame in turn, passing the same frame rate to every call so the head's samples
 * per frame matches the plan.
 */
#include "swf/Mp3SoundStream.h"

#include <algorithm>

#include "swf/Movie.h"

namespace lv::swf {
namespace {

constexpr uint16_t kSoundStreamHead = 18;
constexpr uint16_t kSoundStreamBlock = 19;
constexpr int kCompressionMp3 = 2;

void Put16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

int RateCode(int sampleRate) {
    switch (sampleRate) {
        case 5512:
            return 0;
        case 11025:
            return 1;
        case 22050:
            return 2;
        case 44100:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

bool Mp3SoundStream::load(std::vector<uint8_t> bytes, std::string& why) {
    bytes_ = std::move(bytes);
    if (!ReadMp3Stream(bytes_.data(), bytes_.size(), stream_, why))
        return false;
    // Only rates with a nonzero rate code pass, which leaves 11025, 22050 and 44100 Hz.
    if (RateCode(stream_.sampleRate) <= 0) {
        why = "a sample rate of " + std::to_string(stream_.sampleRate) + " Hz cannot be streamed";
        return false;
    }
    return true;
}

int Mp3SoundStream::samplesPerFrame(double framesPerSecond) const {
    // Rounded down: 44100 Hz at 12 frames per second gives 3675 samples per movie frame.
    return static_cast<int>(stream_.sampleRate / framesPerSecond);
}

int Mp3SoundStream::frameCount(double framesPerSecond) const {
    return static_cast<int>(stream_.totalSamples() /
                            static_cast<uint64_t>(samplesPerFrame(framesPerSecond)));
}

void Mp3SoundStream::addHead(Movie& movie, double framesPerSecond) const {
    int rate = RateCode(stream_.sampleRate);
    int stereo = stream_.stereo ? 1 : 0;
    std::vector<uint8_t> body;
    // Playback and stream format: rate, 16-bit, channels; the stream is MP3.
    body.push_back(static_cast<uint8_t>((rate << 2) | (1 << 1) | stereo));
    body.push_back(static_cast<uint8_t>((kCompressionMp3 << 4) | (rate << 2) | (1 << 1) | stereo));
    Put16(body, samplesPerFrame(framesPerSecond));
    Put16(body, 0);  // latency seek
    movie.addTag(kSoundStreamHead, std::move(body));
}

std::vector<Mp3SoundStream::Block> Mp3SoundStream::blocks(double framesPerSecond) const {
    const uint64_t perFrame = static_cast<uint64_t>(samplesPerFrame(framesPerSecond));
    // At least one block, so a sound shorter than one movie frame still goes out whole in that
    // single block.
    const int count = std::max(frameCount(framesPerSecond), 1);
    std::vector<Block> out;
    uint64_t total = 0;
    size_t next = 0;
    for (int k = 0; k < count; ++k) {
        Block block;
        block.first = next;
        // How far earlier blocks already ran past the start of movie frame k. With 3675 samples
        // per frame and 1152-sample MP3 frames, block 0 takes four frames (4608 samples), block 1
        // starts with seek 4608 − 3675 = 933 and takes three more up to 8064, and block 2 gets
        // seek 714.
        block.seek = static_cast<int>(total - static_cast<uint64_t>(k) * perFrame);
        bool last = k == count - 1;
        while (next < stream_.frames.size() && (last || total < (k + 1) * perFrame)) {
            total += static_cast<uint64_t>(stream_.frames[next].samples);
            block.samples += stream_.frames[next].samples;
            ++next;
        }
        block.end = next;
        out.push_back(block);
    }
    return out;
}

void Mp3SoundStream::addBlock(Movie& movie, const Block& block) const {
    // An empty block writes no tag.
    if (block.end == block.first)
        return;
    std::vector<uint8_t> body;
    Put16(body, block.samples);
    Put16(body, block.seek);
    size_t from = stream_.frames[block.first].offset;
    // A block's MP3 frames lie back to back in the file bytes, so one range from the first header
    // to the end of the last frame copies them all.
    size_t to = stream_.frames[block.end - 1].offset + stream_.frames[block.end - 1].size;
    body.insert(body.end(), bytes_.begin() + static_cast<long>(from),
                bytes_.begin() + static_cast<long>(to));
    movie.addTag(kSoundStreamBlock, std::move(body));
}

}  // namespace lv::swf
