// The analysis of the animation-preserving engine against the slide-image engine's whole
// conversion of the same deck: per deck, the median wall time of `runs` analyses (office
// start, loading, the walk with every picture and sound exported, office quit) and of
// `runs` whole slide-image conversions (640 × 480, JPEG quality 75, movie and page), run
// in turns so that a change in the machine's load touches both alike. Prints one row per
// deck with the ratio analysis / conversion (goal: at most 1); asserts nothing.
//
//     analysis [--runs N] [DECK ...]
//
// Without decks: poi-2411-Performance_Up.pptx and poi-bug56240.ppt from ../shared/samples
// (or $LV_SAMPLES_DIR), else the object-model fixture deck.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "analysis/PresentationAnalyzer.h"
#include "compose/SoundPipeline.h"
#include "core/ConversionJob.h"
#include "core/ConversionSettings.h"
#include "core/ConvertSlideImages.h"
#include "office/LibreOfficeApplication.h"
#include "platform/Report.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class Quiet : public lv::ReportSink {
public:
    void Show(lv::ReportKind kind, const std::string& text, const std::string&) override {
        if (kind == lv::ReportKind::Error)
            std::fprintf(stderr, "error: %s\n", text.c_str());
    }
};

class NoProgress : public lv::ProgressCallback {
public:
    int Report(int, const std::string&, int) override { return 1; }
};

// One whole analysis, as the animation-preserving engine runs it; seconds, or -1.
double Analyse(const std::string& deck, const std::string& out) {
    const auto start = Clock::now();
    lv::JobTempFolder temp;
    lv::SoundConverter convert = [&](const std::string& wav, std::string& movie) {
        return lv::ConvertWaveToSoundMovie(wav, deck, out, movie);
    };
    lv::PresentationModel model;
    lv::InitFallbackFonts(model);
    lv::PresentationAnalyzer analyzer(
        lv::office::LibreOfficeFactory(), [](int, const std::string&, int) { return 1; }, temp,
        convert);
    const int result = analyzer.Analyze(deck, model);
    return result == 1 ? Seconds(start) : -1;
}

// One whole slide-image conversion into `out`; seconds, or -1.
double Convert(const std::string& deck, const std::string& out) {
    lv::ConversionSettings settings;
    settings.OutputDir = out;
    const lv::ConversionJob job = lv::MakeConversionJob(deck, settings);
    NoProgress progress;
    const auto start = Clock::now();
    const lv::JobOutcome outcome =
        lv::ConvertSlideImages(job, progress, lv::office::LibreOfficeFactory());
    return outcome == lv::JobOutcome::Converted ? Seconds(start) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<std::string> decks;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            decks.push_back(arg);
    }
    if (decks.empty()) {
        const char* env = std::getenv("LV_SAMPLES_DIR");
        const fs::path samples =
            env && *env ? fs::path(env) : fs::path(LV_SOURCE_DIR) / ".." / "shared" / "samples";
        for (const char* name : {"poi-2411-Performance_Up.pptx", "poi-bug56240.ppt"}) {
            if (fs::exists(samples / name))
                decks.push_back((samples / name).string());
        }
        if (decks.empty())
            decks.push_back(std::string(LV_SOURCE_DIR) + "/tests/fixtures/decks/objectmodel.pptx");
    }
    auto quiet = std::make_shared<Quiet>();
    lv::SetReportSink(quiet);
    const fs::path out =
        fs::temp_directory_path() / ("lv-bench-analysis-" + std::to_string(getpid()));
    std::printf("%-32s %5s %12s %14s %7s\n", "deck", "runs", "analysis s", "slide-image s",
                "ratio");
    for (const std::string& deck : decks) {
        std::vector<double> analysed, converted;
        for (int i = 0; i < runs; ++i) {
            fs::remove_all(out);
            fs::create_directories(out);
            analysed.push_back(Analyse(deck, out.string()));
            fs::remove_all(out);
            fs::create_directories(out);
            converted.push_back(Convert(deck, out.string()));
        }
        const std::string name = fs::path(deck).filename().string();
        if (std::count(analysed.begin(), analysed.end(), -1.0) ||
            std::count(converted.begin(), converted.end(), -1.0)) {
            std::printf("%-32s failed\n", name.c_str());
            continue;
        }
        const double a = Median(analysed), c = Median(converted);
        std::printf("%-32s %5d %12.2f %14.2f %7.2f\n", name.c_str(), runs, a, c, a / c);
        std::fflush(stdout);
    }
    fs::remove_all(out);
    lv::SetReportSink(nullptr);
    return 0;
}
