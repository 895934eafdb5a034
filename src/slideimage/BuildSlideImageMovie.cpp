#include "slideimage/BuildSlideImageMovie.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Report.h"
#include "platform/render/SlideRenderer.h"
#include "slideimage/NavigationBar.h"
#include "slideimage/StageButton.h"
#include "swf/Bitmap.h"
#include "swf/Color.h"
#include "swf/FrameLabel.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"
#include "swf/Shape.h"

namespace lv {

namespace {

constexpr int kKeyboardDepth = 10;
constexpr int kSlideDepth = 100;
constexpr int kStageButtonDepth = 200;
constexpr int kNavigationBarDepth = 300;

// Left, up and Page Up go back one frame; right, down, Page Down and Space forward.
constexpr const char* kKeyboardScript =
    "if (Key.getCode() == 37 || Key.getCode() == 38 || Key.getCode() == 33) {"
    "  _root.prevFrame();"
    "}"
    "if (Key.getCode() == 39 || Key.getCode() == 40 || Key.getCode() == 34 || "
    "Key.getCode() == 32) {"
    "  _root.nextFrame();"
    "}";
constexpr const char* kBarHideScript = "_visible = false;";
constexpr const char* kBarFollowMouseScript =
    "if (_ymouse > -5) {_visible = true;} else {_visible = false;}";

// Stops on the frame, then plays into the next one after `delay` milliseconds.
std::string TimedFrameScript(int32_t delay) {
    char script[128];
    std::snprintf(script, sizeof script,
                  "stop();id = setInterval(function(){play(); clearInterval(id);}, %d);",
                  static_cast<int>(delay));
    return script;
}

// The last slide of a looping movie that ends in an empty frame: back to the first
// slide after `delay` milliseconds, past the end frame.
std::string TimedLoopScript(int32_t delay) {
    char script[128];
    std::snprintf(script, sizeof script,
                  "stop();id = setInterval(function(){gotoAndPlay(1); clearInterval(id);}, %d);",
                  static_cast<int>(delay));
    return script;
}

// Players that honour it leave a movie whose first frame carries this label out of
// printing.
constexpr const char kNoPrintLabel[] = "!#p";

// The slide: a rectangle of the bitmap's own size at the origin, filled with it.
std::shared_ptr<swf::Shape> MakeSlideShape(const std::shared_ptr<const swf::Bitmap>& bitmap) {
    const double w = bitmap->width(), h = bitmap->height();
    auto shape = std::make_shared<swf::Shape>();
    shape->setRightFill(shape->addBitmapFill(bitmap, swf::BitmapFillType::Clipped));
    shape->movePenTo(0, 0);
    shape->drawLine(w, 0);
    shape->drawLine(0, h);
    shape->drawLine(-w, 0);
    shape->drawLine(0, -h);
    shape->end();
    return shape;
}

std::string DeckName(const std::string& outputPath) {
    return std::filesystem::path(outputPath).stem().string();
}

// Stored sizes are used as they are (only the Options page keeps 16..2048); refused is
// only what cannot be drawn: no pixel, or more than the renderer's frame can hold.
bool CheckFrameSize(const char* what, int32_t value) {
    if (value >= 1 && value <= SlideRenderer::kMaxSide) {
        return true;
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "The frame %s %d pixels cannot be rendered: it must be between %d and %d.", what,
                  static_cast<int>(value), 1, SlideRenderer::kMaxSide);
    ReportError(text);
    return false;
}

swf::MessageHandler ReportingHandler() {
    return swf::MessageHandler{
        [](const std::string& text) {
            ReportError("SWF-GEN-WARNING: " + text, ReportKind::Warning);
        },
        [](const std::string& text) { ReportError("SWF-GEN-ERROR: " + text); },
    };
}

}  // namespace

bool CheckFrameSizeDrawable(int32_t width, int32_t height) {
    return CheckFrameSize("width", width) && CheckFrameSize("height", height);
}

bool BuildSlideImageMovie(const std::string& outputPath, const SlideMovieOptions& options,
                          int32_t width, int32_t height, const SlideImageList& images,
                          const SlideTimingList& timings) {
    if (!CheckFrameSizeDrawable(width, height)) {
        return false;
    }
    const size_t count = images.buffers.size();
    if (count == 0) {
        ReportError("The presentation \"" + DeckName(outputPath) +
                    "\" gave no slide image, so no movie was written to " + outputPath + ".");
        return false;
    }

    // A movie has navigation or autoplay, never both; a one-frame movie has neither.
    const bool single = count == 1 && !options.blankEnd;
    const int32_t navigation = (single || !timings.delays.empty()) ? 0 : options.navigationStyle;
    const bool autoplay = options.autoplay && !timings.delays.empty() && !single;
    const bool loop = autoplay && options.loop;
    if (autoplay && timings.delays.size() < count) {
        ReportError("The presentation \"" + DeckName(outputPath) + "\" has " +
                    std::to_string(count) + " slide images but only " +
                    std::to_string(timings.delays.size()) +
                    " slide timings, so no movie was written to " + outputPath + ".");
        return false;
    }

    // Every image must be a JPEG the movie can carry; nothing is written otherwise.
    std::vector<std::shared_ptr<const swf::Bitmap>> bitmaps;
    bitmaps.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const auto& bytes = images.buffers[i];
        std::string why;
        auto bitmap = swf::Bitmap::FromJpeg(bytes.data(), bytes.size(), &why);
        if (!bitmap) {
            ReportError("Slide " + std::to_string(i + 1) + " of the presentation \"" +
                        DeckName(outputPath) + "\" is not a usable JPEG image (" + why +
                        "), so no movie was written to " + outputPath + ".");
            return false;
        }
        bitmaps.push_back(std::move(bitmap));
    }

    swf::Movie movie(5);
    movie.setMessageHandler(ReportingHandler());
    movie.setRate(15.0);
    movie.setDimension(width, height);
    movie.setBackground(swf::FromColorRef(options.backgroundColor));

    if (navigation != 0) {
        auto keyboard = std::make_shared<swf::MovieClip>();
        keyboard->nextFrame();
        swf::DisplayItem* item = movie.add(keyboard);
        item->setDepth(kKeyboardDepth);
        if (auto action = movie.compile(kKeyboardScript)) {
            item->addClipAction(*action, swf::ClipEvent::KeyDown);
        }
    }

    const std::optional<swf::Action> stop = movie.compile("stop();");
    if (options.noPrint) {
        swf::AddFrameLabel(movie, kNoPrintLabel);
    }
    for (size_t i = 0; i < count; ++i) {
        swf::DisplayItem* slide = movie.add(MakeSlideShape(bitmaps[i]));
        slide->setDepth(kSlideDepth);

        const bool last = i + 1 == count;
        if (!autoplay || (!loop && last && !options.blankEnd)) {
            if (stop) {
                movie.addAction(*stop);
            }
        } else if (auto timed = movie.compile(loop && last && options.blankEnd
                                                  ? TimedLoopScript(timings.delays[i])
                                                  : TimedFrameScript(timings.delays[i]))) {
            movie.addAction(*timed);
        }

        if (i == 0 && navigation != 0) {
            swf::DisplayItem* button =
                movie.add(MakeStageButton(movie, 0, 0, width, height, "nextFrame();"));
            button->setDepth(kStageButtonDepth);
        }
        if (i == 0 && (navigation == 2 || navigation == 3)) {
            swf::DisplayItem* bar = movie.add(MakeNavigationBar(movie, options.blankEnd));
            bar->moveTo(width - kNavigationBarWidth, height - kNavigationBarHeight);
            bar->setDepth(kNavigationBarDepth);
            if (navigation == 2) {
                if (auto hide = movie.compile(kBarHideScript)) {
                    bar->addClipAction(*hide, swf::ClipEvent::Load);
                }
                if (auto follow = movie.compile(kBarFollowMouseScript)) {
                    bar->addClipAction(*follow, swf::ClipEvent::EnterFrame);
                }
            }
        }

        movie.nextFrame();
        movie.remove(slide);
    }
    if (options.blankEnd) {
        // The background alone: the last slide was removed as the frame began.
        if (stop) {
            movie.addAction(*stop);
        }
        movie.nextFrame();
    }

    // A failed save is reported once, naming the file, instead of through the handler.
    std::vector<std::string> saveErrors;
    movie.setMessageHandler(swf::MessageHandler{
        [](const std::string& text) {
            ReportError("SWF-GEN-WARNING: " + text, ReportKind::Warning);
        },
        [&saveErrors](const std::string& text) { saveErrors.push_back(text); },
    });
    std::string why;
    if (!movie.save(outputPath, &why)) {
        ReportError("Could not write the movie " + outputPath + ": " +
                    (why.empty() && !saveErrors.empty() ? saveErrors.front() : why));
        return false;
    }
    for (const std::string& text : saveErrors) {
        ReportError("SWF-GEN-ERROR: " + text);
    }
    return true;
}

}  // namespace lv
