#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "slideimage/SlideImageList.h"

namespace lv {

// Encodes the slide pictures the office draws while it draws the next ones: each
// picture file handed to Add (drawn at (width + 2) x (height + 2) pixels) is laid onto a
// white frame of width x height with its one-pixel border dropped and encoded as a
// baseline JPEG at `quality` (0..100) on a thread of its own. After a failure the
// pictures added later are not encoded. Dropping the object stops and waits for the
// thread, whatever state it is in.
class SlideEncoding {
public:
    SlideEncoding(int32_t width, int32_t height, int quality);
    ~SlideEncoding();
    SlideEncoding(const SlideEncoding&) = delete;
    SlideEncoding& operator=(const SlideEncoding&) = delete;

    // The picture of the next slide (the first added is slide 1).
    void Add(const std::string& path);

    // Waits until every picture added has been encoded, then appends the JPEGs to
    // `images` in slide order. At the first failure it reports "cannot render slide N of
    // FILE: cause" or "Failed to encode image!\n<the encoder's reason>" through
    // ReportError (on the calling thread, so its ReportScope names the deck) and returns
    // false, keeping the images before it.
    bool Finish(SlideImageList& images);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int quality() const { return quality_; }

private:
    struct Slide {
        std::string path;
        bool done = false;
        std::vector<unsigned char> jpeg;
        std::string failure;
    };

    void Work();

    const int32_t width_;
    const int32_t height_;
    const int quality_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Slide> slides_;  // a deque: workers keep references while more are added
    size_t next_ = 0;           // the first slide not yet taken by the thread
    bool failed_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lv
