// Renders slide PDFs to JPEG files through EncodeSlideImages, for bench/fidelity.py.
//
//     fidelity_render OUTDIR QUALITY WIDTH HEIGHT SLIDE1.pdf [SLIDE2.pdf ...]
//
// Writes OUTDIR/Slide1.jpg, OUTDIR/Slide2.jpg, ... in the order given.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "slideimage/EncodeSlideImages.h"

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s OUTDIR QUALITY WIDTH HEIGHT SLIDE.pdf...\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const int quality = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    std::vector<std::string> slides(argv + 5, argv + argc);
    lv::SlideImageList images;
    if (!lv::EncodeSlideImages(slides, quality, width, height, images))
        return 1;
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
