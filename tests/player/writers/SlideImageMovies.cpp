// Writes the slide-image movies that slideimage.test.mjs plays, each beside the JPEG
// files of its slides ("<movie>-<n>.jpg", n from 1), into the folder given as argv[1]
// (made afresh).
// Any report of the builder, or a movie that cannot be written, fails the program.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TestSlides.h"
#include "platform/Report.h"
#include "slideimage/BuildSlideImageMovie.h"

namespace {

// Installed as the report sink before any movie is built: each report is printed and marks the run
// failed, but writing goes on, and main checks the flag only once every movie is done.
class FailOnReport : public lv::ReportSink {
public:
    void Show(lv::ReportKind, const std::string& text, const std::string&) override {
        std::fprintf(stderr, "report: %s\n", text.c_str());
        failed = true;
    }
    bool failed = false;
};

// One movie to build. An empty timings list is passed on as is, as for the cases without autoplay.
struct MovieCase {
    const char* name;
    int width, height;
    int slides;
    int slideWidth, slideHeight;  // the JPEGs' own size
    lv::SlideMovieOptions options;
    std::vector<int32_t> timings;
};

// Slide i, counted from 0, is written as file i + 1, and its bytes stay in images in the same
// order. Returns false at the first JPEG that cannot be written, else the builder's result.
bool Write(const std::string& folder, const MovieCase& c) {
    lv::SlideImageList images;
    for (int i = 0; i < c.slides; ++i) {
        images.buffers.push_back(
            lv::test::MakeSlideJpeg(c.slideWidth, c.slideHeight, lv::test::SlideColorAt(i), i));
        const std::string jpeg = folder + "/" + c.name + "-" + std::to_string(i + 1) + ".jpg";
        std::ofstream out(jpeg, std::ios::binary);
        out.write(reinterpret_cast<const char*>(images.buffers.back().data()),
                  static_cast<std::streamsize>(images.buffers.back().size()));
        // The flush makes write errors show on the stream before the file closes.
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", jpeg.c_str());
            return false;
        }
    }
    const std::string movie = folder + "/" + c.name + ".swf";
    return lv::BuildSlideImageMovie(movie, c.options, c.width, c.height, images,
                                    lv::SlideTimingList{c.timings});
}

lv::SlideMovieOptions Navigation(int style) {
    lv::SlideMovieOptions o;
    o.navigationStyle = style;
    return o;
}

lv::SlideMovieOptions Autoplay(bool loop) {
    lv::SlideMovieOptions o;
    o.autoplay = true;
    o.loop = loop;
    // Set to 0 explicitly; main raises it to 2 for the one-slide case.
    o.navigationStyle = 0;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // The folder is this program's own: made afresh on every run.
    std::error_code error;
    // Removing first gives a fresh folder; the error check that follows sees the outcome of
    // create_directories.
    std::filesystem::remove_all(argv[1], error);
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "cannot make the folder %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    auto sink = std::make_shared<FailOnReport>();
    lv::SetReportSink(sink);

    lv::SlideMovieOptions everything = Autoplay(true);
    everything.navigationStyle = 2;
    lv::SlideMovieOptions orange;
    orange.backgroundColor = 0x00FF8000;
    orange.navigationStyle = 1;

    // Covers navigation styles 1 to 3, autoplay with and without looping, and slides at half the
    // stage size, 160 × 120 on 320 × 240, over a set background.
    const MovieCase cases[] = {
        {"one-slide", 320, 240, 1, 320, 240, everything, {300}},
        {"invisible", 320, 240, 3, 320, 240, Navigation(1), {}},
        {"bar-on-demand", 320, 240, 3, 320, 240, Navigation(2), {}},
        {"bar-always", 320, 240, 4, 320, 240, Navigation(3), {}},
        {"autoplay-loop", 320, 240, 2, 320, 240, Autoplay(true), {700, 2100}},
        {"autoplay-once", 320, 240, 3, 320, 240, Autoplay(false), {1500, 1500, 300}},
        {"background", 320, 240, 2, 160, 120, orange, {}},
    };
    for (const MovieCase& c : cases) {
        if (!Write(argv[1], c)) {
            std::fprintf(stderr, "could not write the movie %s\n", c.name);
            return 1;
        }
    }
    // Even when every movie was written, any report received makes the exit status 1.
    return sink->failed ? 1 : 0;
}
