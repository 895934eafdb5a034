/*
 * Tests of the sound pipeline. Each test writes a sine tone as a WAVE file by hand and converts it
 * with ConvertWaveToSoundMovie. It then takes the MP3 bytes out of the movie's stream blocks,
 * decodes them with the mpg123 tool and measures the tone that comes back. The fixture sends
 * reports to a Recorder and points TMPDIR at a private folder, so each test can check that the
 * folder is left empty. The last test runs a sequence of transitions through one
 * TransitionSoundState and checks the script each step yields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SwfReader.h"
#include "TestEnvironment.h"
#include "compose/SoundPipeline.h"
#include "compose/TransitionSound.h"
#include "platform/Report.h"
#include "swf/Mp3Frames.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

// One report as the recorder received it; Show's third argument is dropped.
struct Seen {
    ReportKind kind;
    std::string text;
};

// Keeps every report in arrival order; the mutex guards seen against concurrent Show calls, while
// the tests read seen only after the conversion returns.
class Recorder : public ReportSink {
public:
    void Show(ReportKind kind, const std::string& text, const std::string&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        seen.push_back({kind, text});
    }
    std::vector<Seen> seen;

private:
    std::mutex mutex_;
};

// Appends the low `bytes` bytes of v, least significant first, as WAVE headers and samples need;
// for example Put(s, 0x1234, 2) appends 0x34 then 0x12.
void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The defaults give one second of 44.1 kHz 16-bit stereo PCM; tests brace-initialise it in field
// order: rate, channels, bits, format, frames.
struct WaveSpec {
    int rate = 44100;
    int channels = 2;
    int bits = 16;
    int format = 1;  // 1 PCM, 3 float
    int frames = 44100;
};

// A sine tone as a WAVE file with the given layout.
std::string MakeWave(const WaveSpec& w) {
    std::string data;
    for (int i = 0; i < w.frames; ++i) {
        // Half of full scale at 440 Hz, so the decoded level should be 0.5/sqrt(2), about 0.354.
        double v = 0.5 * std::sin(2 * M_PI * 440.0 * i / w.rate);
        for (int c = 0; c < w.channels; ++c) {
            // Float samples are written as their raw 4-byte IEEE bits, so a float spec must set
            // bits to 32 for the header's block size to match.
            if (w.format == 3) {
                float f = static_cast<float>(v);
                uint32_t bitsOf;
                std::memcpy(&bitsOf, &f, 4);
                Put(data, bitsOf, 4);
            } else if (w.bits == 8) {
                // 8-bit WAVE samples are unsigned, with silence at 128; v = 0.5 gives 128 +
                // lround(63.5) = 192.
                Put(data, static_cast<uint32_t>(128 + std::lround(v * 127)), 1);
            } else {
                // Signed samples peak at 2^(bits-1)-1, for example 32767 at 16 bits, so v = 0.5
                // gives 16384. Put keeps only bits/8 bytes, which leaves a negative 24-bit value
                // as its three low two's-complement bytes.
                int32_t s = static_cast<int32_t>(std::lround(v * ((1u << (w.bits - 1)) - 1)));
                Put(data, static_cast<uint32_t>(s), w.bits / 8);
            }
        }
    }
    std::string fmt;
    // Bytes per frame, for example 2 * 16 / 8 = 4, which makes the byte rate 44100 * 4 = 176400.
    int block = w.channels * w.bits / 8;
    Put(fmt, static_cast<uint32_t>(w.format), 2);
    Put(fmt, static_cast<uint32_t>(w.channels), 2);
    Put(fmt, static_cast<uint32_t>(w.rate), 4);
    Put(fmt, static_cast<uint32_t>(w.rate * block), 4);
    Put(fmt, static_cast<uint32_t>(block), 2);
    Put(fmt, static_cast<uint32_t>(w.bits), 2);
    std::string file = "RIFF";
    // The RIFF size counts everything after this field: "WAVE", the 8-byte fmt header, the 16-byte
    // fmt body, the 8-byte data header and the samples. Offsets in the finished file: fmt size at
    // 16, format tag at 20, "data" at 36, samples from 44.
    Put(file, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4);
    file += "WAVEfmt ";
    Put(file, static_cast<uint32_t>(fmt.size()), 4);
    file += fmt + "data";
    Put(file, static_cast<uint32_t>(data.size()), 4);
    return file + data;
}

// The MP3 bytes carried by a movie's SoundStreamBlock tags, and its frame count.
struct MovieSound {
    std::string mp3;
    int frames = 0;
    bool hasHead = false;
};

// Joins every block's body after its 4-byte header, so mp3 is one continuous stream that can be
// parsed and decoded as a whole.
MovieSound ReadMovieSound(const std::string& swf) {
    swf::test::Movie movie = swf::test::ReadMovie(std::vector<uint8_t>(swf.begin(), swf.end()));
    MovieSound out;
    out.frames = movie.frameCount;
    // Tag code 18 is SoundStreamHead; the movie must carry exactly one.
    out.hasHead = movie.count(18) == 1;
    // Each block starts with its sample count and seek, then the MP3 frames.
    for (const swf::test::TagInfo* block : movie.withCode(19))
        out.mp3.append(block->body.begin() + 4, block->body.end());
    return out;
}

// Decodes MP3 bytes with mpg123 and returns the stereo frames it produced, or -1.
long DecodedFrames(const std::string& mp3, const std::string& dir) {
    // mpg123 -s writes raw 16-bit samples, so the file size over 4 counts stereo frames. The same
    // two files in dir are overwritten on every call, and a nonzero exit status, including a
    // missing tool, gives -1.
    std::string in = dir + "/decode.mp3", out = dir + "/decode.raw";
    test::WriteFile(in, mp3);
    std::string cmd = "mpg123 -q -s '" + in + "' > '" + out + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return -1;
    return static_cast<long>(fs::file_size(out) / 4);
}

// The decoded sound, as 16-bit stereo samples from mpg123, or empty when it failed.
std::vector<int16_t> DecodedSamples(const std::string& mp3, const std::string& dir) {
    if (DecodedFrames(mp3, dir) < 0)
        return {};
    std::string raw = test::ReadFile(dir + "/decode.raw");
    // Reinterprets the raw bytes in host byte order; an odd trailing byte is dropped.
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

// What a decoded channel holds where the tone should be: its mean, its level (RMS, 1 is
// full scale), its frequency from the zero crossings, and its correlation (-1..1) with
// the tone written, at the encoder's and decoder's delay (found within a quarter period
// of 1105 samples, so that an inverted tone cannot pass for a shifted one).
struct ToneSeen {
    double mean = 0, level = 0, frequency = 0, correlation = -2;
};

// Measures only from the codec delay plus a 100-sample margin up to the tone's end minus that
// margin. For 10000 frames that is samples 1205 to 10905, so n = 9700. A decode shorter than end +
// 30 frames returns the defaults, with correlation -2.
ToneSeen AnalyseTone(const std::vector<int16_t>& stereo, int channel, int frames) {
    const long delay = 1105, margin = 100;
    ToneSeen seen;
    const long begin = delay + margin, end = delay + frames - margin;
    if (static_cast<long>(stereo.size() / 2) < end + 30)
        return seen;
    auto at = [&](long i) { return stereo[2 * i + channel] / 32768.0; };
    double sum = 0, squares = 0;
    long crossings = 0;
    for (long i = begin; i < end; ++i) {
        sum += at(i);
        squares += at(i) * at(i);
        if (i > begin && (at(i - 1) < 0) != (at(i) < 0))
            ++crossings;
    }
    const long n = end - begin;
    seen.mean = sum / n;
    seen.level = std::sqrt(squares / n);
    // Two zero crossings per period: 440 Hz over 9700 samples is about 97 periods, or about 194
    // crossings.
    seen.frequency = crossings / 2.0 * 44100.0 / n;
    // Scans lags of up to 20 samples either side of the delay and keeps the correlation with the
    // largest magnitude, sign included. An inverted tone therefore reads near -1, and the -2 start
    // guarantees the first lag is taken.
    for (long lag = delay - 20; lag <= delay + 20; ++lag) {
        double dot = 0, reference = 0;
        for (long i = begin; i < end; ++i) {
            double tone = std::sin(2 * M_PI * 440.0 * (i - lag) / 44100.0);
            dot += at(i) * tone;
            reference += tone * tone;
        }
        // Normalised by both energies, so a tone matching the sine exactly gives 1.
        double c = dot / std::sqrt(reference * squares);
        if (std::fabs(c) > std::fabs(seen.correlation) || seen.correlation < -1)
            seen.correlation = c;
    }
    return seen;
}

class SoundPipeline : public testing::Test {
protected:
    // TMPDIR points at tmp so that tempFolderEmpty can show whether a conversion left temporary
    // files behind.
    void SetUp() override {
        recorder = std::make_shared<Recorder>();
        SetReportSink(recorder);
        dir = test::MakeTempDir("snd");
        tmp = dir + "/tmp";
        fs::create_directories(tmp);
        setenv("TMPDIR", tmp.c_str(), 1);
    }
    // Restores the environment and the report sink so that later tests see neither.
    void TearDown() override {
        unsetenv("TMPDIR");
        SetReportSink(nullptr);
    }
    // Repeated calls with the same name overwrite the same file.
    std::string wave(const WaveSpec& spec, const std::string& name = "in.wav") {
        std::string path = dir + "/" + name;
        test::WriteFile(path, MakeWave(spec));
        return path;
    }
    bool tempFolderEmpty() const { return fs::is_empty(tmp); }

    std::shared_ptr<Recorder> recorder;
    std::string dir, tmp;
};

// Every unusable input still returns true with out untouched and exactly one Notice: the sound is
// skipped, and the conversion does not fail.
TEST_F(SoundPipeline, UnusableFilesAreSkippedWithANotice) {
    std::string good = MakeWave({});
    // 36 bytes end right after the fmt chunk, before the "data" header.
    std::string noData = good.substr(0, 36);  // RIFF, fmt, no data chunk
    std::string threeChannels = MakeWave({44100, 3, 16, 1, 100});
    std::string adpcm = good;
    // Byte 20 is the format tag; 2 is neither PCM (1) nor float (3).
    adpcm[20] = 2;
    std::string longFmt = good;
    // Bytes 16 and 17 are the low half of the fmt size, which now claims 0xFFF0 bytes.
    longFmt[16] = static_cast<char>(0xF0);  // fmt chunk claims more bytes than the file has
    longFmt[17] = static_cast<char>(0xFF);
    struct Case {
        const char* name;
        std::string bytes;  // empty: the file does not exist
        const char* notice;
    } cases[] = {
        {"missing", "", "Failed to open wave file, skipped!"},
        {"short", good.substr(0, 31), "Invalid wave file, skipped!"},
        {"not riff", "RIFX" + good.substr(4), "Invalid wave file, skipped!"},
        {"rate", MakeWave({22050, 2, 16, 1, 100}), "Unsupported Sample Rate, skipped!"},
        {"no data", noData, "Invalid wave file, skipped!"},
        {"channels", threeChannels, "Invalid wave file, skipped!"},
        {"adpcm", adpcm, "Invalid wave file, skipped!"},
        {"fmt beyond file", longFmt, "Invalid wave file, skipped!"},
    };
    for (const Case& c : cases) {
        recorder->seen.clear();
        // The path is reused for every case and removed first, so the "missing" case really has no
        // file.
        std::string path = dir + "/case.wav";
        fs::remove(path);
        if (!c.bytes.empty())
            test::WriteFile(path, c.bytes);
        // A sentinel: a skipped file must not write the output name.
        std::string out = "untouched";
        EXPECT_TRUE(ConvertWaveToSoundMovie(path, dir + "/talk.ppt", dir, out)) << c.name;
        EXPECT_EQ(out, "untouched") << c.name;
        ASSERT_EQ(recorder->seen.size(), 1u) << c.name;
        EXPECT_EQ(recorder->seen[0].text, c.notice) << c.name;
        EXPECT_EQ(recorder->seen[0].kind, ReportKind::Notice) << c.name;
        EXPECT_TRUE(tempFolderEmpty()) << c.name;
    }
}

// Mono, 8-bit, 24-bit and float inputs must all come out as 44.1 kHz stereo. The decoded length
// may exceed the input by at most the encoder delay plus one 1152-sample frame of padding.
TEST_F(SoundPipeline, EveryLayoutEncodesAtItsTrueLength) {
    const long lameDelayAndPadding = 1105 + 1152;
    WaveSpec specs[] = {
        {44100, 2, 16, 1, 44100}, {44100, 1, 16, 1, 30000}, {44100, 1, 8, 1, 22050},
        {44100, 2, 24, 1, 10000}, {44100, 2, 32, 3, 10000}, {44100, 1, 16, 1, 1000},
    };
    for (const WaveSpec& spec : specs) {
        SCOPED_TRACE(std::to_string(spec.channels) + "ch " + std::to_string(spec.bits) + "bit " +
                     std::to_string(spec.frames) + " frames");
        std::string out;
        ASSERT_TRUE(ConvertWaveToSoundMovie(wave(spec), dir + "/talk.ppt", dir, out));
        ASSERT_FALSE(out.empty());
        MovieSound sound = ReadMovieSound(test::ReadFile(out));
        EXPECT_TRUE(sound.hasHead);
        swf::Mp3Stream stream;
        std::string why;
        ASSERT_TRUE(swf::ReadMp3Stream(reinterpret_cast<const uint8_t*>(sound.mp3.data()),
                                       sound.mp3.size(), stream, why));
        EXPECT_EQ(stream.sampleRate, 44100);
        EXPECT_TRUE(stream.stereo);
        const long m = static_cast<long>(stream.frames.size());
        // Each MP3 frame holds 1152 samples and each movie frame 2940 (15 per second at 44.1 kHz);
        // for example, 40 MP3 frames give 46080 / 2940 = 15, plus 1, which is 16 movie frames.
        EXPECT_EQ(sound.frames, m * 1152 / 2940 + 1);
        std::vector<int16_t> samples = DecodedSamples(sound.mp3, dir);
        ASSERT_FALSE(samples.empty()) << "mpg123 failed";
        const long decoded = static_cast<long>(samples.size() / 2);
        EXPECT_GE(decoded, spec.frames);
        EXPECT_LT(decoded, spec.frames + lameDelayAndPadding);
        // The tone itself, in both channels: a wrong sample width, byte order, sign or
        // offset (8-bit samples are unsigned, the others signed) turns it into noise, a
        // shifted or inverted wave, or a tone at another level.
        for (int channel = 0; channel < 2; ++channel) {
            SCOPED_TRACE(channel == 0 ? "left" : "right");
            ToneSeen tone = AnalyseTone(samples, channel, spec.frames);
            EXPECT_NEAR(tone.mean, 0.0, 0.02);
            EXPECT_NEAR(tone.level, 0.5 / std::sqrt(2.0), 0.04);
            // The shortest tone measures only 800 samples, about 8 periods, where a single
            // crossing more or less shifts the frequency by about 6%, hence the 10% tolerance.
            EXPECT_NEAR(tone.frequency, 440.0, 440.0 * (spec.frames < 5000 ? 0.1 : 0.02));
            EXPECT_GT(tone.correlation, 0.95);
        }
        EXPECT_TRUE(tempFolderEmpty());
        fs::remove(out);
    }
}

TEST_F(SoundPipeline, DataChunkLongerThanTheFileEncodesWhatIsThere) {
    std::string bytes = MakeWave({44100, 2, 16, 1, 20000});
    // 40000 bytes are 10000 four-byte stereo frames, while the data header still claims all 80000.
    bytes.resize(bytes.size() - 40000);  // cut 10000 frames off the end
    std::string path = dir + "/cut.wav";
    test::WriteFile(path, bytes);
    std::string out;
    ASSERT_TRUE(ConvertWaveToSoundMovie(path, dir + "/talk.ppt", dir, out));
    long decoded = DecodedFrames(ReadMovieSound(test::ReadFile(out)).mp3, dir);
    EXPECT_GE(decoded, 10000);
    EXPECT_LT(decoded, 10000 + 1105 + 1152);
}

// The same wave is converted for two presentations into one folder: the numbering carries on from
// one to the next, and the name stem is the presentation's file name without its last four
// characters, so talk.pptx gives "talk.".
TEST_F(SoundPipeline, NamesNumberOnAcrossPresentationsIntoTheOutputFolder) {
    std::string path = wave({44100, 2, 16, 1, 3000});
    std::string outDir = dir + "/out";
    fs::create_directories(outDir);
    std::string first, second;
    ASSERT_TRUE(ConvertWaveToSoundMovie(path, dir + "/src/talk.ppt", outDir, first));
    ASSERT_TRUE(ConvertWaveToSoundMovie(path, dir + "/src/talk.pptx", outDir, second));
    // The four digits before ".swf", for example 7 from "talk_snd0007.swf".
    int n = std::atoi(first.substr(first.size() - 8, 4).c_str());
    char expected[64];
    std::snprintf(expected, sizeof expected, "/talk_snd%04d.swf", n);
    EXPECT_EQ(first, outDir + expected);
    std::snprintf(expected, sizeof expected, "/talk._snd%04d.swf", n + 1);
    EXPECT_EQ(second, outDir + expected);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
}

// The conversion must return false, leave out empty, report an Error that names the folder, and
// leave no temporaries behind.
TEST_F(SoundPipeline, UnwritableOutputFolderFailsCleanly) {
    // A folder whose parent is a regular file cannot be written, even by root.
    test::WriteFile(dir + "/blocker", "x");
    std::string out;
    EXPECT_FALSE(ConvertWaveToSoundMovie(wave({44100, 2, 16, 1, 3000}), dir + "/talk.ppt",
                                         dir + "/blocker/out", out));
    EXPECT_TRUE(out.empty());
    ASSERT_FALSE(recorder->seen.empty());
    EXPECT_EQ(recorder->seen.back().kind, ReportKind::Error);
    EXPECT_NE(recorder->seen.back().text.find(dir + "/blocker/out"), std::string::npos);
    EXPECT_TRUE(tempFolderEmpty());
}

// A transition's sound is loaded at its level with its transition and emptied at the next
// transition, unless it loops until the next sound; a transition that stops the previous
// sound empties the level whatever played there.
TEST(TransitionSoundScriptTest, StartsWithItsTransitionAndStopsAtTheNext) {
    // A transition's movie path, its loop flag, its sound effect, and the script the step should
    // produce.
    struct Step {
        const char* movie;
        int loop;
        int soundEffect;
        const char* script;
    };
    // Step 1 loads its sound, URL-encoded and reduced to the file name; step 2 empties it because
    // it does not loop. The looping sound of step 4 plays on through steps 5 and 6 until step 7
    // stops it. Step 8's stop then finds the level already empty and writes nothing.
    const Step steps[] = {
        {"", 0, 0, ""},
        {"/out/talk_snd0001.swf", 0, 2, "loadMovieNum(\"talk_snd0001.swf\", 11);"},
        {"", 0, 0, "loadMovieNum(\"\", 11);"},
        {"", 0, 0, ""},
        {"/out/my talk_snd0002.swf", -1, 2, "loadMovieNum(\"my%20talk_snd0002.swf\", 11);"},
        {"", 0, 0, ""},
        {"", 0, 0, ""},
        {"", 0, 1, "loadMovieNum(\"\", 11);"},
        {"", 0, 1, ""},
    };
    // One state is shared across all the steps, so the expected scripts depend on their order.
    TransitionSoundState state;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        TransitionInfo transition;
        transition.soundMovie = steps[i].movie;
        transition.LoopSoundUntilNext = steps[i].loop;
        transition.SoundEffect = steps[i].soundEffect;
        EXPECT_EQ(TransitionSoundScript(transition, state), steps[i].script);
    }
}

}  // namespace
}  // namespace lv
