// libFuzzer target: the MP3 frame reader and the streaming sound made of its frames.
// Besides the sanitizers' checks it aborts when the frames found are not back to back
// inside the bytes with one format, when the movie frames' blocks do not hand out every
// MP3 frame exactly once and in order, or when a refusal names no reason.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "swf/Movie.h"
#include "swf/Mp3Frames.h"
#include "swf/Mp3SoundStream.h"

namespace {

using lv::fuzz::Check;

void CheckFrames(const lv::swf::Mp3Stream& stream, size_t size) {
    Check(!stream.frames.empty());
    Check(stream.sampleRate >= 8000 && stream.sampleRate <= 48000);
    for (size_t i = 0; i < stream.frames.size(); ++i) {
        const lv::swf::Mp3Frame& frame = stream.frames[i];
        Check(frame.size >= 4 && frame.offset + frame.size <= size);
        Check(frame.samples == 576 || frame.samples == 1152);
        if (i > 0) {
            const lv::swf::Mp3Frame& before = stream.frames[i - 1];
            Check(frame.offset == before.offset + before.size);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lv::swf::Mp3Stream stream;
    std::string why;
    if (!lv::swf::ReadMp3Stream(data, size, stream, why)) {
        Check(!why.empty());
        return 0;
    }
    CheckFrames(stream, size);

    // The sound movie's own rate, 15 frames per second.
    constexpr double kRate = 15.0;
    lv::swf::Mp3SoundStream sound;
    why.clear();
    if (!sound.load(std::vector<uint8_t>(data, data + size), why)) {
        Check(!why.empty());
        return 0;
    }
    lv::swf::Movie movie(5);
    sound.addHead(movie, kRate);
    const std::vector<lv::swf::Mp3SoundStream::Block> blocks = sound.blocks(kRate);
    Check(blocks.size() == static_cast<size_t>(std::max(sound.frameCount(kRate), 1)));
    size_t next = 0;
    for (const lv::swf::Mp3SoundStream::Block& block : blocks) {
        Check(block.first == next && block.end >= block.first);
        next = block.end;
        sound.addBlock(movie, block);
        movie.nextFrame();
    }
    Check(next == stream.frames.size());
    return 0;
}
