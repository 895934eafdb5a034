// Writes the slide JPEGs of a deck for bench/fidelity.py, through the slide-image
// engine's own export and encoding.
//
//     fidelity_render [--pdf] DECK OUTDIR QUALITY WIDTH HEIGHT
//
// Writes OUTDIR/Slide1.jpg, OUTDIR/Slide2.jpg, ... in slide order. By default the office
// draws the slides at the frame size (the converter's route); --pdf takes the route
// through single-page PDFs rendered by poppler instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "office/AutomationError.h"
#include "slideimage/EncodeSlideImages.h"
#include "slideimage/ExportPresentation.h"

int main(int argc, char** argv) {
    int first = 1;
    bool pdf = false;
    if (argc > 1 && std::strcmp(argv[1], "--pdf") == 0) {
        pdf = true;
        ++first;
    }
    if (argc - first != 5) {
        std::fprintf(stderr, "usage: %s [--pdf] DECK OUTDIR QUALITY WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const std::string deck = argv[first], out = argv[first + 1];
    const int quality = std::atoi(argv[first + 2]), width = std::atoi(argv[first + 3]),
              height = std::atoi(argv[first + 4]);
    lv::ExportSession session;
    if (!pdf)
        session.frame = {width, height, quality};
    lv::SlideImageList images;
    try {
        if (!lv::ExportPresentation(deck, false, out + "/slides", session) ||
            !lv::EncodeSlideImages(session, quality, width, height, images)) {
            return 1;
        }
    } catch (const lv::office::AutomationError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (size_t i = 0; i < images.buffers.size(); ++i) {
        std::string path = out + "/Slide" + std::to_string(i + 1) + ".jpg";
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(images.buffers[i].data()),
                   static_cast<std::streamsize>(images.buffers[i].size()));
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
