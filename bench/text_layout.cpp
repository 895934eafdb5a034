// What reading the text as the office lays it out adds to a deck's object model: the
// whole model read inside the office with and without the text layout (each slide's and
// master's text shapes drawn as an EMF in memory, its text records read and matched),
// per slide; then the matching alone, in our process, on records rebuilt from the laid-out
// runs. Prints one row per deck; asserts nothing.
//
//     text_layout [--runs N] [DECK ...]
//
// Without decks: the text-layout fixture deck and, when ../shared/samples exists, a few
// sample decks (among them the picture-heavy poi-2411-Performance_Up.pptx).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "office/LibreOfficeApplication.h"
#include "office/Presentation.h"
#include "office/libreoffice/reader/DrawnText.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace lv::office;

namespace {

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The best of `runs` reads of the deck's model (loading excluded).
double ReadModel(Application& office, const std::string& deck, int runs, ModelPtr* keep) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto presentation = office.Presentations()->Open(deck, msoTrue, msoFalse, msoFalse);
        const auto start = Clock::now();
        ModelPtr model = presentation->Model();
        best = std::min(best, Seconds(start));
        if (keep)
            *keep = model;
        presentation->Close();
    }
    return best;
}

class FixedFonts : public reader::FontMeasure {
public:
    Metric Measure(const std::u16string&, int32_t, bool) override { return {}; }
    double Advance(const std::u16string&, int32_t, bool, char16_t) override { return 0.5; }
};

// The records the office drew, rebuilt from the laid-out runs of these shapes.
void Records(const std::vector<snapshot::ShapeRecord>& shapes, std::vector<emf::TextRecord>& out,
             size_t& runs) {
    for (const auto& shape : shapes) {
        Records(shape.groupItems, out, runs);
        for (const auto& paragraph : shape.textFrame.paragraphs) {
            for (const auto& run : paragraph.runs) {
                if (run.advances.empty())
                    continue;
                emf::TextRecord record;
                record.text = reader::ToUtf16(run.text);
                record.x = run.boundLeft * 2540.0 / 72;
                record.y = run.baseline * 2540.0 / 72;
                record.height = 1000;
                record.align = emf::kAlignBaseline;
                for (float a : run.advances)
                    record.advances.push_back(a * 2540.0 / 72);
                out.push_back(std::move(record));
                ++runs;
            }
        }
    }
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
        decks.push_back(std::string(LV_SOURCE_DIR) + "/tests/fixtures/decks/textlayout.odp");
        const fs::path samples = fs::path(LV_SOURCE_DIR) / ".." / "shared" / "samples";
        for (const char* name : {"poi-bullets.ppt", "formatcorpus-ecdl_paris.ppt",
                                 "poi-2411-Performance_Up.pptx", "poi-bug56240.ppt"}) {
            if (fs::exists(samples / name))
                decks.push_back((samples / name).string());
        }
    }
    auto withLayout = LibreOfficeApplication::Start();
    LibreOfficeOptions plain;
    plain.textLayout = false;
    auto without = LibreOfficeApplication::Start(plain);
    std::printf("%-32s %6s %9s %9s %12s %7s %14s\n", "deck", "slides", "plain s", "layout s",
                "added ms/sl", "runs", "match us/slide");
    for (const auto& deck : decks) {
        const std::string name = fs::path(deck).filename().string();
        try {
            ModelPtr model;
            const double base = ReadModel(*without, deck, runs, nullptr);
            const double laid = ReadModel(*withLayout, deck, runs, &model);
            const size_t slides = std::max<size_t>(1, model->deck.slides.size());
            // The matching alone, on each slide's rebuilt records.
            size_t runCount = 0;
            double match = 0;
            for (auto& slide : model->deck.slides) {
                std::vector<emf::TextRecord> records;
                Records(slide.shapes, records, runCount);
                auto shapes = slide.shapes;
                FixedFonts fonts;
                const auto start = Clock::now();
                reader::MatchDrawnText(records, shapes, fonts);
                match += Seconds(start);
            }
            std::printf("%-32s %6zu %9.3f %9.3f %12.2f %7zu %14.1f\n", name.c_str(),
                        model->deck.slides.size(), base, laid, (laid - base) * 1000 / slides,
                        runCount, match * 1e6 / slides);
        } catch (const std::exception& e) {
            std::printf("%-32s failed: %s\n", name.c_str(), e.what());
        }
    }
    return 0;
}
