// lumivane-demo OUT.swf: writes a small demonstration movie with Lumivane's SWF library
// (scripts/demo.sh runs it until the converter exists). Three stopping frames at
// 640 × 480, 15 frames per second: shapes with solid and transparent fills and a circle;
// a JPEG picture made in memory with libjpeg; moved, scaled and rotated items. A click
// anywhere advances one frame (an invisible stage-wide button); the last frame's click
// returns to the first.

#include <cstdio>

#include "platform/render/JpegEncoder.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "swf/Bitmap.h"
#include "swf/Button.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"
#include "swf/Shape.h"

namespace {

using namespace lv::swf;

constexpr int kWidth = 640, kHeight = 480;

// A 320 × 240 picture: a sunset-like gradient with a sun.
std::vector<uint8_t> MakePicture(int width, int height) {
    return lv::EncodeJpegFromPixels(width, height, 85, [&](int x, int y, uint8_t rgb[3]) {
        double t = static_cast<double>(y) / height;
        double dx = x - width * 0.7, dy = y - height * 0.45;
        bool sun = dx * dx + dy * dy < 40.0 * 40.0;
        bool sea = y > height * 0.6;
        uint8_t r = sun   ? 255
                    : sea ? static_cast<uint8_t>(20 + 40 * t)
                          : static_cast<uint8_t>(250 - 80 * t);
        uint8_t g = sun   ? 230
                    : sea ? static_cast<uint8_t>(60 + 40 * t)
                          : static_cast<uint8_t>(120 + 60 * t);
        uint8_t b = sun   ? 120
                    : sea ? static_cast<uint8_t>(120 + 60 * t)
                          : static_cast<uint8_t>(80 + 120 * t);
        rgb[0] = r;
        rgb[1] = g;
        rgb[2] = b;
    });
}

std::shared_ptr<Shape> Rectangle(double x, double y, double w, double h, Rgba fill, double line = 0,
                                 Rgba lineColour = Rgba{}) {
    auto shape = std::make_shared<Shape>();
    shape->setRightFill(shape->addSolidFill(fill));
    if (line > 0)
        shape->setLine(line, lineColour);
    shape->movePenTo(x, y);
    shape->drawLine(w, 0);
    shape->drawLine(0, h);
    shape->drawLine(-w, 0);
    shape->drawLine(0, -h);
    shape->end();
    return shape;
}

std::shared_ptr<Shape> Disc(double r, Rgba fill) {
    auto shape = std::make_shared<Shape>();
    shape->setRightFill(shape->addSolidFill(fill));
    shape->drawCircle(r);  // around the origin
    shape->end();
    return shape;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumivane-demo OUT.swf\n");
        return 2;
    }
    Movie movie(5);
    int errors = 0;
    movie.setMessageHandler(
        {[](const std::string& w) { std::fprintf(stderr, "warning: %s\n", w.c_str()); },
         [&errors](const std::string& e) {
             ++errors;
             std::fprintf(stderr, "error: %s\n", e.c_str());
         }});
    movie.setRate(15);
    movie.setDimension(kWidth, kHeight);
    movie.setBackground(240, 240, 232);

    auto stop = movie.compile("stop();");
    auto advance = movie.compile(
        "if (_currentframe < _totalframes) { nextFrame(); } else { gotoAndStop(1); }");
    if (!advance)
        advance = movie.compile("nextFrame();");
    if (!stop || !advance)
        return 1;

    // The stage-wide button: a hit area only, so it is invisible.
    auto button = std::make_shared<Button>();
    button->addShape(Rectangle(0, 0, kWidth, kHeight, Rgba{0, 0, 0, 255}), ButtonState::HitTest);
    button->addAction(*advance, ButtonCondition::OverUpToOverDown);

    // Frame 1: shapes.
    auto banner = movie.add(Rectangle(0, 0, kWidth, 80, Rgba{40, 60, 120, 255}));
    std::vector<DisplayItem*> slide;
    slide.push_back(
        movie.add(Rectangle(60, 140, 220, 160, Rgba{220, 80, 60, 255}, 4, Rgba{90, 30, 20, 255})));
    slide.push_back(
        movie.add(Rectangle(200, 220, 220, 160, Rgba{60, 160, 90, 160})));  // transparent
    auto disc = movie.add(Disc(80, Rgba{250, 200, 40, 255}));
    disc->moveTo(500, 280);
    slide.push_back(disc);
    movie.add(button)->setDepth(200);
    banner->setDepth(150);
    movie.addAction(*stop);
    movie.nextFrame();

    // Frame 2: a JPEG picture made in memory, shown at twice its size.
    for (auto* item : slide)
        item->remove();
    slide.clear();
    std::string error;
    auto jpeg = MakePicture(320, 240);
    auto bitmap = Bitmap::FromJpeg(std::move(jpeg), &error);
    if (!bitmap) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    auto picture = std::make_shared<Shape>();
    picture->setRightFill(picture->addBitmapFill(bitmap, BitmapFillType::Clipped));
    picture->drawLine(bitmap->width(), 0);
    picture->drawLine(0, bitmap->height());
    picture->drawLine(-bitmap->width(), 0);
    picture->drawLine(0, -bitmap->height());
    picture->end();
    auto shown = movie.add(picture);
    shown->moveTo(80, 100);
    shown->scaleTo(1.5, 1.5);
    slide.push_back(shown);
    movie.addAction(*stop);
    movie.nextFrame();

    // Frame 3: a movie clip of squares, placed rotated and scaled several times.
    for (auto* item : slide)
        item->remove();
    slide.clear();
    auto clip = std::make_shared<MovieClip>();
    for (int i = 0; i < 4; ++i) {
        auto square = clip->add(Rectangle(
            -20, -20, 40, 40,
            Rgba{static_cast<uint8_t>(60 * i), 90, static_cast<uint8_t>(200 - 40 * i), 255}));
        square->moveTo(50.0 * i, 0);
    }
    clip->nextFrame();
    for (int k = 0; k < 5; ++k) {
        auto item = movie.add(clip);
        item->moveTo(120 + 90 * k, 180 + 40 * k);
        item->rotateTo(18 * k);
        item->scaleTo(1 - 0.1 * k, 1 - 0.1 * k);
        slide.push_back(item);
    }
    movie.addAction(*stop);
    movie.nextFrame();

    if (!movie.save(argv[1], &error))
        return 1;  // the handler printed the reason
    std::printf("wrote %s: %d frames\n", argv[1], movie.frameCount());
    return errors ? 1 : 0;
}
