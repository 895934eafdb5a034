#include "slideimage/EncodeSlideImages.h"

#include "diagnostics/CrashReport.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/Report.h"
#include "platform/render/JpegEncoder.h"
#include "platform/render/SlideRenderer.h"
#include "slideimage/SlideEncoding.h"

namespace lv {
namespace {

// What became of one slide: its JPEG, or the report that stops the job.
struct SlideResult {
    bool done = false;
    std::vector<unsigned char> jpeg;
    std::string failure;
};

// Slides are independent, so a few workers render them at once, each with a frame of
// its own; a failure stops the slides after it from being started.
constexpr unsigned kMaxWorkers = 4;

void RenderSlides(const std::vector<std::string>& paths, int quality, int width, int height,
                  std::vector<SlideResult>& results, std::atomic<size_t>& next,
                  std::atomic<size_t>& firstFailure) {
    SlideRenderer renderer(width, height);
    for (size_t i = next++; i < paths.size() && i < firstFailure; i = next++) {
        SlideResult& result = results[i];
        std::string cause;
        if (!renderer.Render(paths[i], cause)) {
            result.failure =
                "cannot render slide " + std::to_string(i + 1) + " of " + paths[i] + ": " + cause;
        } else if (!EncodeJpeg(renderer.pixels(), quality, result.jpeg, cause)) {
            result.failure = "Failed to encode image!\n" + cause;
        }
        result.done = true;
        if (!result.failure.empty()) {
            size_t seen = firstFailure;
            while (i < seen && !firstFailure.compare_exchange_weak(seen, i)) {
            }
        }
    }
}

}  // namespace

bool EncodeSlideImages(const ExportSession& session, int32_t quality, int32_t width, int32_t height,
                       SlideImageList& images) {
    if (!session.encoding)
        return EncodeSlideImages(session.metafilePaths, quality, width, height, images);
    // The office drew pictures, encoded while it drew; asked for another frame or
    // quality, the pictures are encoded again, and one of the wrong size is reported.
    const int encoderQuality = static_cast<unsigned char>(quality);
    SlideEncoding& encoding = *session.encoding;
    if (encoding.width() == width && encoding.height() == height &&
        encoding.quality() == encoderQuality) {
        return encoding.Finish(images);
    }
    SlideEncoding again(width, height, encoderQuality);
    for (const std::string& path : session.metafilePaths)
        again.Add(path);
    return again.Finish(images);
}

bool EncodeSlideImages(const std::vector<std::string>& slidePaths, int32_t quality, int32_t width,
                       int32_t height, SlideImageList& images) {
    // Only the low byte of the stored quality reaches the encoder.
    const int encoderQuality = static_cast<unsigned char>(quality);
    std::vector<SlideResult> results(slidePaths.size());
    std::atomic<size_t> next{0}, firstFailure{slidePaths.size()};
    const size_t workers = std::min<size_t>(
        {slidePaths.size(), std::max(1u, std::thread::hardware_concurrency()), kMaxWorkers});
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w) {
        threads.emplace_back([&] {
            // A crash on a worker is reported like one on the main thread, stack overflow
            // included: the worker gets its own signal stack.
            PrepareThreadForCrashReport();
            RenderSlides(slidePaths, encoderQuality, width, height, results, next, firstFailure);
        });
    }
    RenderSlides(slidePaths, encoderQuality, width, height, results, next, firstFailure);
    for (std::thread& thread : threads)
        thread.join();

    // Slides up to the first failure are kept, in order; reports are made here, on the
    // caller's thread, where its ReportScope names the deck.
    for (SlideResult& result : results) {
        if (!result.failure.empty()) {
            ReportError(result.failure);
            return false;
        }
        if (!result.done)
            break;
        images.buffers.push_back(std::move(result.jpeg));
    }
    return true;
}

}  // namespace lv
