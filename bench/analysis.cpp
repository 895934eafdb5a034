// The analysis of the animation-preserving engine against the slide-image engine's whole
// conversion of the same deck: per deck, the median wall time of `runs` analyses (office
// start, loading, the walk with every picture and sound exported, office quit; with the
// medians of its parts: start and loading; the deck's model read in one pass and the
// masters; the slides, with the quit) and of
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

// One whole analysis, as the animation-preserving engine runs it.
struct Analysis {
    double total = -1;   // seconds; -1 when it failed
    double open = 0;     // office start and loading, until the walk begins
    double masters = 0;  // the walk up to the first slide
    double slides = 0;   // the slides' steps (the model read, pictures and sounds exported)
    size_t count = 0;    // slides
};

Analysis Analyse(const std::string& deck, const std::string& out) {
    Analysis timing;
    const auto start = Clock::now();
    lv::JobTempFolder temp;
    lv::SoundConverter convert = [&](const std::string& wav, std::string& movie) {
        return lv::ConvertWaveToSoundMovie(wav, deck, out, movie);
    };
    lv::PresentationModel model;
    lv::InitFallbackFonts(model);
    double firstSlide = -1;
    auto progress = [&](int kind, const std::string& text, int) {
        const double now = Seconds(start);
        if (kind == lv::kAnalysisShow)
            timing.open = now;
        if (kind == lv::kAnalysisStep && firstSlide < 0 &&
            text.find("Parsing Slide Master") == std::string::npos &&
            text.find("Parsing Slide ") != std::string::npos)
            firstSlide = now;
        return 1;
    };
    lv::PresentationAnalyzer analyzer(lv::office::LibreOfficeFactory(), progress, temp, convert);
    const int result = analyzer.Analyze(deck, model);
    const double end = Seconds(start);
    if (result != 1)
        return timing;
    timing.total = end;
    if (firstSlide < 0)
        firstSlide = end;
    timing.masters = firstSlide - timing.open;
    timing.slides = end - firstSlide;
    timing.count = model.slides.size();
    return timing;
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
    std::printf("%-30s %4s %8s %9s %8s %8s %10s %13s %6s\n", "deck", "runs", "open s", "model s",
                "slides s", "analysis", "per slide", "slide-image s", "ratio");
    for (const std::string& deck : decks) {
        std::vector<double> analysed, open, masters, slides, converted;
        size_t count = 1;
        for (int i = 0; i < runs; ++i) {
            fs::remove_all(out);
            fs::create_directories(out);
            const Analysis timing = Analyse(deck, out.string());
            analysed.push_back(timing.total);
            open.push_back(timing.open);
            masters.push_back(timing.masters);
            slides.push_back(timing.slides);
            count = std::max<size_t>(1, timing.count);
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
        std::printf("%-30s %4d %8.2f %9.2f %8.2f %8.2f %8.0f ms %13.2f %6.2f\n", name.c_str(), runs,
                    Median(open), Median(masters), Median(slides), a,
                    Median(slides) * 1000 / static_cast<double>(count), c, a / c);
        std::fflush(stdout);
    }
    fs::remove_all(out);
    lv::SetReportSink(nullptr);
    return 0;
}
