// Times building and saving a slide-image movie of 100 slides of 640 × 480 pixels, as a
// ratio to writing the same JPEG bytes to a file once. Goal: at most 1.5.
//
//   slideimage_movie [runs]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/render/JpegEncoder.h"
#include "slideimage/BuildSlideImageMovie.h"

namespace {

using Clock = std::chrono::steady_clock;

// A slide with gradients and text-like stripes, so the JPEG is of a realistic size.
std::vector<unsigned char> MakeSlide(int index, int w, int h) {
    // Four bytes per pixel, rows packed with a stride of w * 4, matching the FramePixels built
    // below.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            // Dark bands 6 rows high every 24 rows, below row 80, cut into 9-pixel runs with every
            // third run left open; y = 96 gives 16 % 4 == 0, a band, and y = 84 gives 14 % 4 == 2,
            // none. The index shift makes each slide differ.
            const bool stripe = (y / 6) % 4 == 0 && ((x + index * 7) / 9) % 3 != 0 && y > 80;
            p[0] = stripe ? 20 : static_cast<unsigned char>(255 - x * 255 / w);
            p[1] = stripe ? 20 : static_cast<unsigned char>((y + index * 13) % 256);
            p[2] = stripe ? 20 : static_cast<unsigned char>((x * y / 97 + index) % 256);
            p[3] = 255;
        }
    }
    lv::FramePixels frame{pixels.data(), w, h, w * 4};
    std::vector<unsigned char> jpeg;
    std::string error;
    // Quality 75 on every slide; a failed encode ends the program, since no measurement can
    // follow.
    if (!lv::EncodeJpeg(frame, 75, jpeg, error)) {
        std::fprintf(stderr, "JPEG encoding failed: %s\n", error.c_str());
        std::exit(1);
    }
    return jpeg;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Upper middle value for an even count; runs is at least 1, so the vector is never empty.
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric argument gives atoi 0, raised to 1 run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int slides = 100, w = 640, h = 480;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("lv-bench-slideimage-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);

    lv::SlideImageList images;
    size_t total = 0;
    // Slides are encoded once, before any timing, so neither figure includes JPEG encoding.
    for (int i = 0; i < slides; ++i) {
        images.buffers.push_back(MakeSlide(i, w, h));
        total += images.buffers.back().size();
    }

    // The baseline: the JPEG bytes, already gathered into one buffer, written with one call.
    std::vector<double> writeTimes, buildTimes;
    const std::string rawPath = (dir / "raw.bin").string();
    const std::string moviePath = (dir / "deck.swf").string();
    std::vector<unsigned char> all;
    all.reserve(total);
    for (const auto& b : images.buffers) {
        all.insert(all.end(), b.begin(), b.end());
    }
    // Each run does the baseline write and then the movie build, so a change in machine load
    // touches both alike.
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        std::FILE* f = std::fopen(rawPath.c_str(), "wb");
        // fclose is inside the timed span, so the buffered bytes are flushed before the write
        // counts as done.
        if (!f || std::fwrite(all.data(), 1, all.size(), f) != all.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "cannot write %s\n", rawPath.c_str());
            return 1;
        }
        writeTimes.push_back(Seconds(Clock::now() - start));

        lv::SlideMovieOptions options;
        options.navigationStyle = 2;
        const auto buildStart = Clock::now();
        // An empty timing list is passed; a failed build returns 1 before the temporary folder is
        // removed.
        if (!lv::BuildSlideImageMovie(moviePath, options, w, h, images, lv::SlideTimingList{})) {
            return 1;
        }
        buildTimes.push_back(Seconds(Clock::now() - buildStart));
    }

    const double write = Median(writeTimes), build = Median(buildTimes);
    // The size of the movie left by the last run.
    std::printf("slides: %d of %dx%d, JPEG bytes: %zu, movie bytes: %ju\n", slides, w, h, total,
                static_cast<uintmax_t>(std::filesystem::file_size(moviePath)));
    std::printf("one write of the JPEG bytes: %.2f ms (median of %d)\n", write * 1000, runs);
    std::printf("build and save the movie:    %.2f ms (median of %d)\n", build * 1000, runs);
    // Build over write median: 6 ms against 4 ms gives 1.50, exactly the goal.
    std::printf("ratio: %.2f (goal <= 1.5)\n", build / write);
    std::filesystem::remove_all(dir);
    return 0;
}
