// Times the slide-image front end per deck: office start-up, loading, slide export,
// render + encode, and the whole, against `soffice --headless --convert-to pdf` of the
// same deck. Prints one row per deck; asserts nothing.
//
//     export_render [--width W] [--height H] [--quality Q] [DECK ...]
//
// Without decks: the project's fixture decks and example deck, plus shared sample decks
// when ../shared/samples exists.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "slideimage/EncodeSlideImages.h"
#include "slideimage/ExportPresentation.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Runs a command line quietly; returns its wall time in seconds, or -1 when it failed.
double TimeCommand(const std::string& command) {
    Clock::time_point start = Clock::now();
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    double took = Seconds(start);
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? took : -1;
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::vector<std::string> DefaultDecks() {
    const fs::path root = LV_SOURCE_DIR;
    std::vector<std::string> decks;
    for (const char* name : {"fixture.ppt", "fixture.pptx", "fixture.odp", "twelve.pptx"})
        decks.push_back((root / "tests/fixtures/decks" / name).string());
    decks.push_back((root / "examples/example.pptx").string());
    const fs::path samples = root.parent_path() / "shared" / "samples";
    for (const char* name :
         {"poi-bullets.ppt", "poi-42520.ppt", "poi-2411-Performance_Up.pptx",
          "poi-bug58718_008495.ppt", "poi-bug56240.ppt", "aspose-SimpleAnimations.pptx",
          "poi-testPPT.ppsx", "unstructured-eng_spa_mult.ppt"}) {
        if (fs::exists(samples / name))
            decks.push_back((samples / name).string());
    }
    return decks;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 640, height = 480, quality = 75;
    std::vector<std::string> decks;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--width" || arg == "--height" || arg == "--quality") && i + 1 < argc) {
            int value = std::atoi(argv[++i]);
            (arg == "--width" ? width : arg == "--height" ? height : quality) = value;
        } else {
            decks.push_back(arg);
        }
    }
    if (decks.empty())
        decks = DefaultDecks();

    char templ[] = "/tmp/lv-export-render-XXXXXX";
    if (!mkdtemp(templ))
        return 1;
    const fs::path work = templ;
    // LibreOffice's own conversion runs on a profile made beforehand, as a user's is.
    const std::string soffice =
        "soffice -env:UserInstallation=file://" + (work / "profile").string() +
        " --headless --convert-to pdf --outdir " + Quote((work / "pdf").string());
    TimeCommand(soffice + " " + Quote(decks.front()));

    std::printf("frame %dx%d, JPEG quality %d; times in seconds, render+encode in ms per slide\n",
                width, height, quality);
    std::printf("%-36s %6s %7s %7s %7s %7s %7s %9s %7s %8s %6s\n", "deck", "slides", "start",
                "load", "export", "quit", "render", "ms/slide", "whole", "soffice", "ratio");
    double sumWhole = 0, sumOffice = 0;
    for (const std::string& deck : decks) {
        const fs::path folder = work / ("deck_zzz_" + std::to_string(&deck - &decks[0]));
        lv::ExportSession session;
        Clock::time_point exportStart = Clock::now();
        bool exported = false;
        try {
            exported = lv::ExportPresentation(deck, true, folder.string(), session);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", deck.c_str(), e.what());
        }
        double exportWall = Seconds(exportStart);
        if (!exported)
            continue;

        // Render + encode: the best of three passes, for a figure free of cold caches.
        double render = 1e9;
        lv::SlideImageList images;
        for (int pass = 0; pass < 3; ++pass) {
            images.buffers.clear();
            Clock::time_point start = Clock::now();
            if (!lv::EncodeSlideImages(session, quality, width, height, images))
                break;
            render = std::min(render, Seconds(start));
        }
        const size_t slides = session.metafilePaths.size();
        const lv::ExportStepTimes& t = session.stepTimes;
        double whole = exportWall + render;
        double office = TimeCommand(soffice + " " + Quote(deck));
        sumWhole += whole;
        if (office > 0)
            sumOffice += office;
        std::printf("%-36.36s %6zu %7.3f %7.3f %7.3f %7.3f %7.3f %9.2f %7.3f %8.3f %6.2f\n",
                    fs::path(deck).filename().c_str(), slides, t.start, t.open + t.timings, t.save,
                    t.quit, render, slides ? render * 1000 / slides : 0.0, whole, office,
                    office > 0 ? whole / office : 0.0);
        std::fflush(stdout);
    }
    if (sumOffice > 0)
        std::printf("all decks: whole %.3f s, soffice %.3f s, ratio %.2f\n", sumWhole, sumOffice,
                    sumWhole / sumOffice);
    fs::remove_all(work);
    return 0;
}
