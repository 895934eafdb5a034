/*
 * Turns one wave file into a sound movie in the output folder: a quick header check, an MP3
 * encoding into a temporary file, then the movie written from that MP3. Unusable sounds are
 * skipped with a notice and still count as success, with out left untouched; only a
 * temporary-file, encoding or writing failure returns false. The temporary MP3 is removed whatever
 * the outcome.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "compose/SoundPipeline.h"
#include "platform/LiveTempPaths.h"
#include "platform/Report.h"
#include "platform/TempFile.h"
#include "platform/audio/WaveFile.h"

namespace lv {
namespace {

// Skipped sounds are told with a plain notice: the slide simply has no sound, and the
// deck still converts.
bool Skip(const char* text) {
    ReportError(text, ReportKind::Notice);
    return true;
}

std::string SoundMovieName(const std::string& sourcePath, int number) {
    size_t slash = sourcePath.find_last_of('/');
    std::string name = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    // Four characters come off whatever the extension: "talk.pptx" keeps its dot.
    name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    // For example, "deck.ppt" with number 12 gives "deck_snd0012.swf"; a name of four characters
    // or fewer leaves just "_snd0012.swf".
    char number4[16];
    std::snprintf(number4, sizeof number4, "%04d", number);
    return name + "_snd" + number4 + ".swf";
}

}  // namespace

bool ConvertWaveToSoundMovie(const std::string& wavPath, const std::string& sourcePath,
                             const std::string& outputFolder, std::string& out, bool loop) {
    {
        std::FILE* file = std::fopen(wavPath.c_str(), "rb");
        if (!file)
            return Skip("Failed to open wave file, skipped!");
        uint8_t head[32];
        size_t got = std::fread(head, 1, sizeof head, file);
        bool valid = got == 32 && std::memcmp(head, "RIFF", 4) == 0 &&
                     std::memcmp(head + 8, "WAVEfmt", 7) == 0;
        if (!valid) {
            std::fclose(file);
            return Skip("Invalid wave file, skipped!");
        }
        // Bytes 24 to 27, read little-endian, hold the fmt chunk's sample rate; only 44100 Hz goes
        // on.
        uint32_t rate =
            head[24] | (head[25] << 8) | (head[26] << 16) | (static_cast<uint32_t>(head[27]) << 24);
        if (rate != 44100) {
            std::fclose(file);
            return Skip("Unsupported Sample Rate, skipped!");
        }
        WaveLayout layout;
        std::string why;
        bool usable = ReadWaveLayout(file, layout, why);
        std::fclose(file);
        if (!usable)
            return Skip("Invalid wave file, skipped!");
    }

    std::string why;
    std::string mp3Path = MakeTempFile("snd", ".mp3", &why);
    if (mp3Path.empty()) {
        ReportError("Can't open temprary file " + TempFolder() + "/snd*.mp3: " + why);
        return false;
    }
    bool ok = EncodeWaveToMp3(wavPath, mp3Path);
    if (ok) {
        std::string path = outputFolder + "/" + SoundMovieName(sourcePath, NextSoundMovieNumber());
        ok = WriteSoundMovie(mp3Path, path, loop);
        if (ok)
            out = path;
    }
    std::remove(mp3Path.c_str());
    DropLiveTempPath(mp3Path);
    return ok;
}

}  // namespace lv
