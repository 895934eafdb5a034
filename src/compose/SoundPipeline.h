#pragma once

#include <string>

namespace lv {

// Turns a WAVE file into a sound movie: a small SWF whose streaming sound is the WAVE
// encoded as MP3, which a slide loads at level 10. The movie is named after the source
// presentation ("talk.ppt" gives "talk_snd0001.swf") and written into `outputFolder`,
// where the main movie looks for it. Files that cannot be used (unreadable, not a usable
// WAVE, a sample rate other than 44100 Hz) are skipped with a notice: the result is true
// and `out` stays untouched. Encoding and writing failures are reported as errors and
// return false. Temporary files are removed on every path.
// With `loop`, the sound movie plays its sound over and over instead of stopping at its end.
bool ConvertWaveToSoundMovie(const std::string& wavPath, const std::string& sourcePath,
                             const std::string& outputFolder, std::string& out, bool loop = false);

// Encodes a WAVE file as MPEG-1 Layer III, 44100 Hz, 128 kbit/s, stereo.
bool EncodeWaveToMp3(const std::string& wavPath, const std::string& mp3Path);

// Writes the sound movie for an MP3 file: version 5, 15 frames per second, 10 × 10, the
// MP3 as streaming sound over n frames and "stop();" in frame n + 1; with `loop`, frame
// n + 1 is empty and the player's timeline goes round to the first frame again.
bool WriteSoundMovie(const std::string& mp3Path, const std::string& swfPath, bool loop = false);

// The next sound movie number: 1, 2, 3, ... for the life of the process, across every
// presentation, also when several conversions run at once; within a SoundMovieNumbering
// on this thread, that numbering's next number instead.
int NextSoundMovieNumber();

// While one lives on a thread, the sound movies made on that thread are numbered 1, 2,
// 3, ... (or from another first number) of their own instead of by the process's count: a service
// that answers each deck on its own numbers an answer's sound movies as a run of that deck alone
// does, whatever it converted before. Numberings nest; the innermost one counts.
class SoundMovieNumbering {
public:
    // The first sound movie made within it gets number `first`.
    explicit SoundMovieNumbering(int first = 1);
    ~SoundMovieNumbering();
    // How many numbers it gave.
    int used() const { return last_ - first_ + 1; }
    SoundMovieNumbering(const SoundMovieNumbering&) = delete;
    SoundMovieNumbering& operator=(const SoundMovieNumbering&) = delete;

private:
    friend int NextSoundMovieNumber();
    int first_;
    int last_;
    SoundMovieNumbering* outer_;
};

}  // namespace lv
