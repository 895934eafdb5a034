// Sound movies made by Analyze from the sound fixture decks (scripts/fixture_sounds.py and
// the slide sound of animated.pptx), read by a real LibreOffice: each one decodes to its
// source's length, and no temporary file outlives the job, whether it succeeds, fails or
// is cancelled.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>

#include "FakeDecks.h"
#include "SwfReader.h"
#include "TestEnvironment.h"
#include "analysis/PresentationAnalyzer.h"
#include "compose/SoundPipeline.h"
#include "office/LibreOfficeApplication.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/WaveFile.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

// Points TMPDIR (where the job's folder, the office's private folder and the encoder's
// files go) at a fresh empty folder for its life.
class PrivateTemp {
public:
    PrivateTemp() : path_(MakeTempDir("tmp")) {
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old;
        setenv("TMPDIR", path_.c_str(), 1);
    }
    ~PrivateTemp() {
        if (old_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_.c_str(), 1);
    }
    std::vector<std::string> Left() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string path_, old_;
};

struct Job {
    int result = 0;
    std::vector<std::string> movies;  // the sound movies of the model's media shapes
    std::vector<std::string> errors;
    std::vector<std::string> left;  // what the job left in the temporary folder
};

// Analyses `deck` with sound movies written into `out`; cancels at the step `cancelAt`.
Job RunJob(const std::string& deck, const std::string& out, const std::string& cancelAt = "") {
    Job job;
    PrivateTemp tmp;
    auto reports = ReportLog::Install();
    {
        JobTempFolder temp;
        SoundConverter convert = [&](const std::string& wav, std::string& movie) {
            return ConvertWaveToSoundMovie(wav, deck, out, movie);
        };
        ProgressLog progress;
        progress.cancelAt = cancelAt;
        PresentationModel model;
        InitFallbackFonts(model);
        PresentationAnalyzer analyzer(office::LibreOfficeFactory(), progress.Callback(), temp,
                                      convert);
        job.result = analyzer.Analyze(deck, model);
        std::function<void(const std::vector<ShapeInfo>&)> find = [&](const auto& shapes) {
            for (const ShapeInfo& shape : shapes) {
                if (shape.Type == office::msoMedia && shape.MediaType == 2 &&
                    !shape.exportedFile.empty())
                    job.movies.push_back(shape.exportedFile);
                find(shape.children);
            }
        };
        for (const SlideInfo& slide : model.slides)
            find(slide.Shapes);
    }
    job.errors = reports->Texts(ReportKind::Error);
    SetReportSink(nullptr);
    job.left = tmp.Left();
    return job;
}

// The length in seconds of a sound movie's streaming sound, decoded; -1 when it cannot be
// decoded.
double DecodedSeconds(const std::string& movie, const std::string& dir) {
    std::string bytes = ReadFile(movie);
    swf::test::Movie parsed =
        swf::test::ReadMovie(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    std::string mp3;
    // Each SoundStreamBlock starts with its sample count and seek, then the MP3 frames.
    for (const swf::test::TagInfo* block : parsed.withCode(19))
        mp3.append(block->body.begin() + 4, block->body.end());
    WriteFile(dir + "/movie.mp3", mp3);
    std::string why;
    if (!DecodeMp3ToWave(dir + "/movie.mp3", dir + "/movie.wav", why))
        return -1;
    std::FILE* file = std::fopen((dir + "/movie.wav").c_str(), "rb");
    WaveLayout layout;
    bool read = file && ReadWaveLayout(file, layout, why);
    if (file)
        std::fclose(file);
    return read ? static_cast<double>(layout.frameCount) / layout.sampleRate : -1;
}

std::string Deck(const std::string& name) {
    return SourceDir() + "/tests/fixtures/decks/" + name;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string all;
    for (const auto& name : names)
        all += " " + name;
    return all;
}

struct SoundDeck {
    const char* name;
    double seconds;  // the length of the source sound
};

void PrintTo(const SoundDeck& deck, std::ostream* out) {
    *out << deck.name;
}

class AnalyzeSoundsTest : public testing::TestWithParam<SoundDeck> {};

// The sound movie carries the whole sound: no more than the encoders' delay and padding
// (LAME's and, for an MP3 source, the source's own) is added.
TEST_P(AnalyzeSoundsTest, TheSlideSoundBecomesAMovieOfItsLength) {
    const std::string out = MakeTempDir("sounds");
    Job job = RunJob(Deck(GetParam().name), out);
    EXPECT_EQ(job.result, 1);
    EXPECT_EQ(job.errors, std::vector<std::string>{});
    EXPECT_EQ(job.left, std::vector<std::string>{});
    ASSERT_EQ(job.movies.size(), 1u);
    EXPECT_EQ(fs::path(job.movies[0]).parent_path(), fs::path(out));
    const double seconds = DecodedSeconds(job.movies[0], MakeTempDir("decode"));
    EXPECT_GE(seconds, GetParam().seconds);
    EXPECT_LT(seconds, GetParam().seconds + 0.15);
    // A linked sound stays where it is.
    EXPECT_TRUE(fs::exists(Deck("sound-linked.wav")));
}

INSTANTIATE_TEST_SUITE_P(Decks, AnalyzeSoundsTest,
                         testing::Values(SoundDeck{"animated.pptx", 1.0},
                                         SoundDeck{"sound-linked.odp", 1.5},
                                         SoundDeck{"sound-linked.pptx", 1.5},
                                         SoundDeck{"sound-mp3.odp", 2.0},
                                         SoundDeck{"sound-mp3.pptx", 2.0}),
                         [](const testing::TestParamInfo<SoundDeck>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A job that fails (the sound movie cannot be written) or is cancelled after the sound
// leaves no temporary file either.
TEST(AnalyzeSoundsEnds, FailureAndCancelLeaveNothingBehind) {
    const std::string dir = MakeTempDir("ends");
    WriteFile(dir + "/file", "a regular file");
    for (const char* name : {"sound-linked.odp", "sound-mp3.pptx"}) {
        SCOPED_TRACE(name);
        Job failed = RunJob(Deck(name), dir + "/file/out");
        EXPECT_EQ(failed.result, 0);
        EXPECT_FALSE(failed.errors.empty());
        EXPECT_TRUE(failed.left.empty()) << Listed(failed.left);

        Job cancelled =
            RunJob(Deck(name), MakeTempDir("out"), "Analyzing PowerPoint\n\nParsing Slide 2 of 2");
        EXPECT_EQ(cancelled.result, 0);
        EXPECT_EQ(cancelled.errors, std::vector<std::string>{});
        EXPECT_TRUE(cancelled.left.empty()) << Listed(cancelled.left);
    }
}

}  // namespace
}  // namespace lv::test
