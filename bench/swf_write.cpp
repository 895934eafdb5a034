// swf_write: the SWF library's write speed and memory on a slide-image style movie.
//
// 300 frames, each showing a different 640 × 480 JPEG (made here with libjpeg) through a
// clipped bitmap fill, with a "stop" frame action, the item removed after its frame.
// Prints: the JPEG bytes, the file size, the time to build and save the movie (median of
// the runs), its MB/s, the MB/s of one plain write of the same number of bytes to the same
// folder, their ratio (goal ≥ 0.5), and the peak heap the library holds beyond the
// caller's JPEG buffers, counted by this program's operator new (goal ≤ 0.5 × the JPEG
// total). See bench/README.md.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/render/JpegEncoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "swf/Bitmap.h"
#include "swf/Movie.h"
#include "swf/Shape.h"

// ---- heap accounting: every operator new of this process ----------------------------
namespace {
std::atomic<long long> g_live{0}, g_peak{0};

void* CountedAlloc(size_t size) {
    void* p = std::malloc(size + 16);
    if (!p)
        throw std::bad_alloc();
    *static_cast<size_t*>(p) = size;
    long long live = g_live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(p) + 16;
}

void CountedFree(void* p) {
    if (!p)
        return;
    char* base = static_cast<char*>(p) - 16;
    g_live.fetch_sub(static_cast<long long>(*reinterpret_cast<size_t*>(base)));
    std::free(base);
}
}  // namespace

void* operator new(size_t size) {
    return CountedAlloc(size);
}
void* operator new[](size_t size) {
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
void operator delete(void* p, size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, size_t) noexcept {
    CountedFree(p);
}

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> MakeSlideJpeg(int width, int height, int index) {
    uint32_t noise = 2166136261u ^ static_cast<uint32_t>(index);
    return lv::EncodeJpegFromPixels(width, height, 75, [&](int x, int y, uint8_t rgb[3]) {
        noise = noise * 1664525u + 1013904223u;
        // A slide-like picture: a tinted background, bands of "text", some noise.
        bool text = (y / 12) % 3 == 1 && (x / 7 + index) % 5 != 0 && x > 40 && x < width - 40;
        uint8_t base = text ? 30 : static_cast<uint8_t>(200 + (x + y + index) % 40);
        rgb[0] = static_cast<uint8_t>(base + (noise >> 29));
        rgb[1] = static_cast<uint8_t>(base - (index % 50) + (noise >> 30));
        rgb[2] = static_cast<uint8_t>(base / 2 + index % 100);
    });
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    bool plainToo = true;
    std::string dir = std::filesystem::temp_directory_path().string();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--library-only")
            plainToo = false;  // for heaptrack: the process peak is then JPEGs + library
        else {
            std::fprintf(stderr, "usage: swf_write [--runs N] [--dir FOLDER] [--library-only]\n");
            return 2;
        }
    }
    const int frames = 300, width = 640, height = 480;
    std::printf("making %d different %d x %d JPEGs...\n", frames, width, height);
    std::vector<std::vector<uint8_t>> jpegs;
    jpegs.reserve(frames);
    size_t jpegTotal = 0;
    for (int i = 0; i < frames; ++i) {
        jpegs.push_back(MakeSlideJpeg(width, height, i));
        jpegTotal += jpegs.back().size();
    }
    const lv::swf::Action stop{{0x07}};  // ActionStop
    std::string path = dir + "/lv-swf-write-bench.swf";
    std::string plainPath = dir + "/lv-swf-write-bench.plain";

    std::vector<double> libTimes, buildTimes, plainTimes;
    long long heapPeak = 0;
    size_t fileSize = 0;
    for (int run = 0; run < runs; ++run) {
        std::filesystem::remove(path);  // as for the plain write: a new file each run
        long long before = g_live.load();
        g_peak.store(before);
        auto t0 = Clock::now();
        Clock::time_point built;
        {
            lv::swf::Movie movie(5);
            movie.setRate(15);
            movie.setDimension(width, height);
            movie.setBackground(255, 255, 255);
            for (int i = 0; i < frames; ++i) {
                std::string error;
                auto bitmap = lv::swf::Bitmap::FromJpeg(jpegs[i].data(), jpegs[i].size(), &error);
                if (!bitmap) {
                    std::fprintf(stderr, "bitmap %d: %s\n", i, error.c_str());
                    return 1;
                }
                auto shape = std::make_shared<lv::swf::Shape>();
                shape->setRightFill(shape->addBitmapFill(bitmap, lv::swf::BitmapFillType::Clipped));
                shape->movePenTo(0, 0);
                shape->drawLine(bitmap->width(), 0);
                shape->drawLine(0, bitmap->height());
                shape->drawLine(-bitmap->width(), 0);
                shape->drawLine(0, -bitmap->height());
                shape->end();
                auto item = movie.add(shape);
                item->setDepth(100);
                movie.addAction(stop);
                movie.nextFrame();
                item->remove();
            }
            built = Clock::now();
            std::string error;
            if (!movie.save(path, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
        }
        auto t1 = Clock::now();
        libTimes.push_back(std::chrono::duration<double>(t1 - t0).count());
        buildTimes.push_back(std::chrono::duration<double>(built - t0).count());
        heapPeak = std::max(heapPeak, g_peak.load() - before);
        fileSize = std::filesystem::file_size(path);

        if (!plainToo)
            continue;
        // One plain write of as many bytes, from one buffer, to the same folder.
        std::vector<uint8_t> same(fileSize);
        for (size_t i = 0, k = 0; i < jpegs.size(); ++i)
            for (uint8_t b : jpegs[i])
                if (k < same.size())
                    same[k++] = b;
        auto p0 = Clock::now();
        int fd = ::open(plainPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        size_t done = 0;
        while (fd >= 0 && done < same.size()) {
            ssize_t n = ::write(fd, same.data() + done, same.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        if (fd >= 0)
            ::close(fd);
        auto p1 = Clock::now();
        plainTimes.push_back(std::chrono::duration<double>(p1 - p0).count());
        std::filesystem::remove(plainPath);
    }
    std::filesystem::remove(path);

    if (plainTimes.empty())
        plainTimes.push_back(0);
    double lib = Median(libTimes), plain = Median(plainTimes);
    double mb = fileSize / 1e6;
    std::printf("JPEG bytes (caller's buffers): %.2f MB in %d pictures\n", jpegTotal / 1e6, frames);
    std::printf("SWF file: %.2f MB, %d frames\n", mb, frames);
    std::printf("build + save: %.2f ms (median of %d; building %.2f ms), %.0f MB/s\n", lib * 1e3,
                runs, Median(buildTimes) * 1e3, mb / lib);
    std::printf("plain write of the same bytes: %.2f ms, %.0f MB/s\n", plain * 1e3, mb / plain);
    std::printf("ratio (library MB/s / plain MB/s): %.2f (goal >= 0.5)\n", plain / lib);
    std::printf(
        "library heap peak beyond the JPEG buffers: %.3f MB = %.3f x the JPEG total "
        "(goal <= 0.5)\n",
        heapPeak / 1e6, static_cast<double>(heapPeak) / static_cast<double>(jpegTotal));
    return 0;
}
