// Movies for the sound test: a sound movie made from a WAVE tone the way a slide's sound
// is converted, a host movie that loads it at level 10 by file name, as a slide does,
// and traces what it finds there, and one that then empties level 10 as a slide without
// sound does.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "MovieWriter.h"
#include "compose/SoundPipeline.h"
#include "platform/Report.h"
#include "swf/actionscript/ActionScript.h"

namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

// Two seconds of a 440 Hz tone, 44100 Hz, 16-bit stereo.
std::vector<uint8_t> ToneWave() {
    const int frames = 88200;
    std::vector<uint8_t> data;
    for (int i = 0; i < frames; ++i) {
        auto s = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 440.0 * i / 44100)));
        Put(data, static_cast<uint16_t>(s), 2);
        Put(data, static_cast<uint16_t>(s), 2);
    }
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    Put(file, static_cast<uint32_t>(36 + data.size()), 4);
    for (char c : std::string("WAVEfmt "))
        file.push_back(static_cast<uint8_t>(c));
    Put(file, 16, 4);
    Put(file, 1, 2);
    Put(file, 2, 2);
    Put(file, 44100, 4);
    Put(file, 44100 * 4, 4);
    Put(file, 4, 2);
    Put(file, 16, 2);
    for (char c : std::string("data"))
        file.push_back(static_cast<uint8_t>(c));
    Put(file, static_cast<uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    return lv::player::RunMovieWriter(argc, argv, [](lv::player::MovieFolder& out) {
        out.writeFile("tone.wav", ToneWave());
        std::string soundPath;
        if (!lv::ConvertWaveToSoundMovie(out.path("tone.wav"), out.path("deck.ppt"), out.path(""),
                                         soundPath) ||
            soundPath.empty()) {
            throw std::runtime_error("the sound movie was not written");
        }
        std::string name = soundPath.substr(soundPath.find_last_of('/') + 1);
        out.writeFile("sound-name.txt", std::vector<uint8_t>(name.begin(), name.end()));

        lv::swf::Movie host = out.newMovie(200, 100, {255, 255, 255, 255});
        // Poll until level 10 holds the loaded movie, then report its frame count.
        std::string script = "loadMovieNum(" + lv::swf::QuoteActionScriptString(name) +
                             ", 10);"
                             "id = setInterval(function() {"
                             "  if (_level10._totalframes > 0) {"
                             "    trace(\"level10 \" + _level10._totalframes);"
                             "    clearInterval(id);"
                             "  }"
                             "}, 100);"
                             "stop();";
        host.addAction(out.compile(host, script));
        host.nextFrame();
        out.save(host, "sound-host.swf");

        // A slide without sound: its end frame loads no address at level 10, which must
        // empty the level (stopping the sound there) without a load error.
        lv::swf::Movie unload = out.newMovie(200, 100, {255, 255, 255, 255});
        script = "loadMovieNum(" + lv::swf::QuoteActionScriptString(name) +
                 ", 10);"
                 "phase = 0; ticks = 0;"
                 "id = setInterval(function() {"
                 "  ticks = ticks + 1;"
                 "  if (phase == 0 && _level10._totalframes > 0) {"
                 "    trace(\"loaded\");"
                 "    loadMovieNum(\"\", 10);"
                 "    phase = 1; ticks = 0;"
                 "  } else if (phase == 1 && !(_level10._totalframes > 0)) {"
                 "    trace(\"emptied\");"
                 "    clearInterval(id);"
                 "  } else if (phase == 1 && ticks > 30) {"
                 "    trace(\"still loaded\");"
                 "    clearInterval(id);"
                 "  }"
                 "}, 100);"
                 "stop();";
        unload.addAction(out.compile(unload, script));
        unload.nextFrame();
        out.save(unload, "sound-unload-host.swf");
    });
}
