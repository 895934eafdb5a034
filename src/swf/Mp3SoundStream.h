#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swf/Mp3Frames.h"

namespace lv::swf {

class Movie;

// An MP3 file as a movie's streaming sound: a SoundStreamHead tag, then one
// SoundStreamBlock per frame carrying the MP3 frames that play during that frame.
class Mp3SoundStream {
public:
    // Takes the MP3 file's bytes; false with the reason when they hold no MP3 frame or
    // a sample rate a SWF sound cannot carry (only 11025, 22050 and 44100 Hz can).
    bool load(std::vector<uint8_t> bytes, std::string& why);

    // Movie frames the sound fills at `framesPerSecond`: every MP3 frame's samples,
    // divided by the samples per movie frame, rounded down.
    int frameCount(double framesPerSecond) const;

    // The MP3 frames that play during each movie frame, in order: movie frame k gets
    // those that bring the total up to (k + 1) × samples per frame, and the last block
    // also takes the remaining MP3 frames so that no audio is lost. A sound shorter than
    // one movie frame gives one block.
    struct Block {
        size_t first = 0, end = 0;  // MP3 frame range
        int samples = 0;            // per channel
        int seek = 0;               // samples of the movie frame already played before
    };
    std::vector<Block> blocks(double framesPerSecond) const;

    // Adds the SoundStreamHead tag to the movie's open frame.
    void addHead(Movie& movie, double framesPerSecond) const;
    // Adds one SoundStreamBlock tag to the movie's open frame.
    void addBlock(Movie& movie, const Block& block) const;

    const Mp3Stream& stream() const { return stream_; }

private:
    int samplesPerFrame(double framesPerSecond) const;

    std::vector<uint8_t> bytes_;
    Mp3Stream stream_;
};

}  // namespace lv::swf
