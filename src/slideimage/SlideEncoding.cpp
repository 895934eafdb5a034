/*
 * Runs one background thread that turns queued picture files into JPEG bytes while the caller
 * keeps adding more. Add appends a Slide to the deque under the mutex and wakes the thread. Work
 * takes slides in order through next_, then renders and encodes each one with the lock released,
 * stores the result and marks it done. Finish waits until the thread has taken every slide and the
 * last one is done, then collects the JPEGs in order. The destructor sets stopping_ and joins, so
 * any slides still queued are marked done without being encoded.
 */
#include "slideimage/SlideEncoding.h"

#include "diagnostics/CrashReport.h"
#include "platform/Report.h"
#include "platform/render/JpegEncoder.h"
#include "platform/render/SlidePicture.h"

namespace lv {

SlideEncoding::SlideEncoding(int32_t width, int32_t height, int quality)
    : width_(width), height_(height), quality_(quality) {
    // The thread starts in the body, after every member (mutex_, slides_, the flags) is
    // constructed, so Work can lock straight away.
    thread_ = std::thread([this] {
        // A crash here is reported like one on the main thread, stack overflow included.
        PrepareThreadForCrashReport();
        Work();
    });
}

SlideEncoding::~SlideEncoding() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // stopping_ is set under the mutex so the thread cannot miss it between testing its wait
        // predicate and going to sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SlideEncoding::Add(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Slide slide;
        slide.path = path;
        slides_.push_back(std::move(slide));
    }
    changed_.notify_all();
}

void SlideEncoding::Work() {
    // One SlidePicture is reused for every slide of this encoding.
    SlidePicture picture(width_, height_);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || next_ < slides_.size(); });
        if (next_ >= slides_.size())
            return;  // stopping, nothing left
        // Taking the index and advancing next_ under the lock hands each slide to the thread
        // exactly once, in the order added.
        const size_t index = next_++;
        Slide& slide = slides_[index];
        // After a failure or a stop, the slide is only marked done, with no JPEG and no failure,
        // so Finish can still stop waiting.
        if (failed_ || stopping_) {
            slide.done = true;
            changed_.notify_all();
            continue;
        }
        const std::string path = slide.path;
        // Rendering and encoding run unlocked so Add and Finish are not blocked; the deque
        // reference stays valid while Add appends.
        lock.unlock();

        std::string cause, failure;
        std::vector<unsigned char> jpeg;
        if (!picture.Read(path, cause)) {
            failure =
                "cannot render slide " + std::to_string(index + 1) + " of " + path + ": " + cause;
        } else if (!EncodeJpeg(picture.pixels(), quality_, jpeg, cause)) {
            failure = "Failed to encode image!\n" + cause;
        }

        lock.lock();
        slide.jpeg = std::move(jpeg);
        slide.failure = std::move(failure);
        slide.done = true;
        failed_ = failed_ || !slide.failure.empty();
        changed_.notify_all();
    }
}

bool SlideEncoding::Finish(SlideImageList& images) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The thread finishes slides in order, so once next_ has reached the end and the last slide is
    // done, all are done; e.g. with 3 slides this needs next_ == 3 and slide 3 done.
    changed_.wait(
        lock, [&] { return next_ == slides_.size() && (slides_.empty() || slides_.back().done); });
    for (Slide& slide : slides_) {
        if (!slide.failure.empty()) {
            // The lock is released before ReportError runs.
            lock.unlock();
            ReportError(slide.failure);
            return false;
        }
        // A slide left without a JPEG and without a failure ends the list.
        if (!slide.done || slide.jpeg.empty())
            break;
        images.buffers.push_back(std::move(slide.jpeg));
    }
    return true;
}

}  // namespace lv
