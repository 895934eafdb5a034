/*
 * Wraps an encoded MP3 file in a small SWF that streams it. The file is read whole into an
 * Mp3SoundStream, which writes the stream head and then one block per frame at 15 fps. The movie
 * gets one frame more, which holds a final stop, or nothing when it loops. Generator warnings and
 * errors go to the report, and the MP3 is deleted only after the movie is saved.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compose/SoundPipeline.h"
#include "platform/Report.h"
#include "swf/Movie.h"
#include "swf/Mp3SoundStream.h"

namespace lv {

bool WriteSoundMovie(const std::string& mp3Path, const std::string& swfPath, bool loop) {
    constexpr double kRate = 15.0;
    std::ifstream in(mp3Path, std::ios::binary);
    if (!in) {
        ReportError("Can't open temprary file " + mp3Path);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    in.close();
    swf::Mp3SoundStream sound;
    std::string why;
    if (!sound.load(std::move(bytes), why)) {
        ReportError("Cannot use the encoded sound " + mp3Path + ": " + why);
        return false;
    }

    swf::Movie movie(5);
    movie.setMessageHandler(
        {[](const std::string& text) {
             ReportError("SWF-GEN-WARNING: " + text, ReportKind::Warning);
         },
         [](const std::string& text) { ReportError("SWF-GEN-ERROR: " + text); }});
    movie.setRate(kRate);
    movie.setDimension(10.0, 10.0);
    sound.addHead(movie, kRate);
    // n frames carry the sound; frame n + 1 stops the movie.
    const int n = sound.frameCount(kRate);
    std::vector<swf::Mp3SoundStream::Block> blocks = sound.blocks(kRate);
    for (int k = 0; k < n; ++k) {
        sound.addBlock(movie, blocks[static_cast<size_t>(k)]);
        movie.nextFrame();
    }
    // A sound shorter than one movie frame plays from the only frame.
    if (n == 0)
        sound.addBlock(movie, blocks[0]);
    // For n = 30 the movie has 31 frames: after 30 nextFrame calls the stop action lands in the
    // 31st, which has no sound block. With n = 0, the block and the stop share the only frame.
    movie.setFrameCount(n + 1);
    if (!loop) {
        std::optional<swf::Action> stop = movie.compile("stop();");
        if (stop)
            movie.addAction(*stop);
    }
    if (!movie.save(swfPath, &why)) {
        ReportError("Cannot write the sound movie " + swfPath + ": " + why);
        return false;
    }
    std::remove(mp3Path.c_str());
    return true;
}

}  // namespace lv
