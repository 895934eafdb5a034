// Times reading a deck's whole object model: the snapshot taken inside the office by the
// reader component, and (unless --no-remote) the same walk by remote calls without it;
// then the cost of one member read from the snapshot against one remote call. Prints one
// row per deck; asserts nothing.
//
//     object_model [--no-remote] [DECK ...]
//
// Without decks: poi-2411-Performance_Up.pptx and poi-bug56240.ppt of the shared samples
// (when ../shared/samples exists) and the project's object-model fixture deck.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "office/LibreOfficeApplication.h"
#include "office/Presentation.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Seconds elapsed since `since`, taken from the steady clock so that changes to the wall clock
// cannot skew a measurement.
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Load and model keep -1 when an exception ends Read before they are set; error stays empty on
// success and holds the exception's text otherwise.
struct Timing {
    double load = -1, model = -1;
    size_t slides = 0, shapes = 0;
    std::string error;
};

// Counts shapes with group members included, at any depth: a slide with two shapes, one of them a
// group of three, gives 2 + 3 = 5.
size_t CountShapes(const std::vector<lv::office::snapshot::ShapeRecord>& shapes) {
    size_t count = shapes.size();
    for (const auto& shape : shapes)
        count += CountShapes(shape.groupItems);
    return count;
}

// Opens the deck, times loading and the model read separately, then counts slides and the shapes
// of slides and masters. Any std::exception is caught and its message kept; timings reached before
// the throw keep their values.
Timing Read(lv::office::Application& office, const std::string& deck) {
    Timing timing;
    try {
        Clock::time_point start = Clock::now();
        auto presentation = office.Presentations()->Open(
            deck, lv::office::msoTrue, lv::office::msoFalse, lv::office::msoFalse);
        timing.load = Seconds(start);
        start = Clock::now();
        // Only this call is timed as the model read, which is the figure the two office instances
        // are compared on.
        lv::office::ModelPtr model = presentation->Model();
        timing.model = Seconds(start);
        timing.slides = model->deck.slides.size();
        for (const auto& slide : model->deck.slides)
            timing.shapes += CountShapes(slide.shapes);
        for (const auto& master : model->deck.masters)
            timing.shapes += CountShapes(master.shapes);
        presentation->Close();
    } catch (const std::exception& e) {
        timing.error = e.what();
    }
    return timing;
}

// Nanoseconds per member read from the snapshot, and per remote call (Slides.Count asks
// the office once).
void MemberCosts(lv::office::Application& office, const std::string& deck) {
    auto presentation = office.Presentations()->Open(deck, lv::office::msoTrue,
                                                     lv::office::msoFalse, lv::office::msoFalse);
    auto slides = presentation->Slides();
    // Items are 1-based, so this reads the first shape of the first slide; the deck must have at
    // least one of each.
    lv::office::Shape shape = slides->Item(1).Shapes().Item(1);
    const int reads = 1000000;
    // Volatile sinks make every read and call happen, so the compiler cannot drop or fold the
    // loops.
    volatile float sink = 0;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < reads; ++i)
        sink = sink + shape.Left();
    // Total seconds × 1e9 / reads: 0.002 s over 1,000,000 reads gives 2 ns per read.
    const double snapshotNs = Seconds(start) * 1e9 / reads;
    // Far fewer calls than reads, since each remote call is a round trip to the office.
    const int calls = 2000;
    volatile int32_t count = 0;
    start = Clock::now();
    for (int i = 0; i < calls; ++i)
        count = count + slides->Count();
    const double remoteNs = Seconds(start) * 1e9 / calls;
    std::printf("\none member from the snapshot (Shape.Left): %.1f ns\n", snapshotNs);
    std::printf("one remote call (Slides.Count):            %.1f us (%.0f times the snapshot)\n",
                remoteNs / 1000, remoteNs / snapshotNs);
    presentation->Close();
}

}  // namespace

int main(int argc, char** argv) {
    bool remote = true;
    std::vector<std::string> decks;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-remote")
            remote = false;
        else
            decks.push_back(arg);
    }
    if (decks.empty()) {
        const fs::path samples = fs::path(LV_SOURCE_DIR) / ".." / "shared" / "samples";
        for (const char* name : {"poi-2411-Performance_Up.pptx", "poi-bug56240.ppt"}) {
            if (fs::exists(samples / name))
                decks.push_back((samples / name).string());
        }
        decks.push_back(std::string(LV_SOURCE_DIR) + "/tests/fixtures/decks/objectmodel.pptx");
    }
    // Two offices: the first with default options, the second pointed at a reader component path
    // that does not exist, so its model is read by remote calls.
    auto inOffice = lv::office::LibreOfficeApplication::Start();
    std::unique_ptr<lv::office::LibreOfficeApplication> byCalls;
    if (remote) {
        lv::office::LibreOfficeOptions options;
        options.readerComponent = "/nonexistent/lumivane-reader.component";
        byCalls = lv::office::LibreOfficeApplication::Start(options);
    }
    std::printf("%-34s %6s %7s %8s %10s %12s\n", "deck", "slides", "shapes", "load s", "model s",
                "remote s");
    for (const auto& deck : decks) {
        Timing timing = Read(*inOffice, deck);
        // With --no-remote, slow keeps its default model of -1, so the remote column prints
        // -1.000.
        Timing slow = remote ? Read(*byCalls, deck) : Timing{};
        const std::string name = fs::path(deck).filename().string();
        // Only the in-office read decides a failed row; a failed remote read still prints its -1.
        if (!timing.error.empty()) {
            std::printf("%-34s failed: %s\n", name.c_str(), timing.error.c_str());
            continue;
        }
        std::printf("%-34s %6zu %7zu %8.3f %10.3f %12.3f\n", name.c_str(), timing.slides,
                    timing.shapes, timing.load, timing.model, slow.model);
    }
    // Measured on the last deck; with no decks given, that is the fixture deck, which is always
    // appended last. Exceptions here are not caught.
    MemberCosts(*inOffice, decks.back());
    return 0;
}
