// Writes the movies of swf-library.test.mjs: one behaviour of the SWF library and its
// ActionScript compiler per movie, in the forms the slide-image movies use them.
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MovieWriter.h"
#include "swf/Bitmap.h"
#include "swf/Button.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"
#include "swf/Shape.h"
#include "swf/actionscript/ActionScript.h"

namespace {

using lv::player::FilledRectangle;
using lv::player::MovieFolder;
using namespace lv::swf;

// Frame colours the tests look for (none is the harness's sentinel page colour).
const Rgba kFrameColors[] = {{220, 40, 40, 255}, {40, 160, 60, 255}, {40, 70, 200, 255}};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};

// One frame per script, each filled with its colour by a full-stage rectangle at depth
// 100 that is removed after its frame, as slide images are. `firstFrame` places what
// stays on every frame.
void AddColorFrames(Movie& movie, const MovieFolder& out, double width, double height,
                    const std::vector<std::string>& frameScripts,
                    const std::function<void()>& firstFrame = {}) {
    for (size_t i = 0; i < frameScripts.size(); ++i) {
        DisplayItem* slide = movie.add(FilledRectangle(0, 0, width, height, kFrameColors[i % 3]));
        slide->setDepth(100);
        movie.addAction(out.compile(movie, frameScripts[i]));
        if (i == 0 && firstFrame)
            firstFrame();
        movie.nextFrame();
        movie.remove(slide);
    }
}

void WriteJpegStage(const MovieFolder& out) {
    const int width = 640, height = 480;
    std::vector<uint8_t> jpeg = lv::player::TestPictureJpeg(width, height);
    out.writeFile("jpeg-stage.jpg", jpeg);
    Movie movie = out.newMovie(width, height, kBlack);
    std::string error;
    std::shared_ptr<Bitmap> bitmap = Bitmap::FromJpeg(jpeg.data(), jpeg.size(), &error);
    if (!bitmap)
        throw std::runtime_error("JPEG bitmap: " + error);
    auto shape = std::make_shared<Shape>();
    shape->setRightFill(shape->addBitmapFill(bitmap, BitmapFillType::Clipped));
    shape->movePenTo(0, 0);
    shape->drawLine(bitmap->width(), 0);
    shape->drawLine(0, bitmap->height());
    shape->drawLine(-bitmap->width(), 0);
    shape->drawLine(0, -bitmap->height());
    shape->end();
    movie.add(shape)->setDepth(100);
    movie.addAction(out.compile(movie, "stop();"));
    movie.nextFrame();
    out.save(movie, "jpeg-stage.swf");  // the picture must outlive the save
}

// An invisible button over the whole stage (hit state only) that advances one frame
// when pressed.
void WriteStageButton(const MovieFolder& out) {
    const double width = 240, height = 180;
    Movie movie = out.newMovie(width, height, kWhite);
    AddColorFrames(movie, out, width, height, {"stop();", "stop();", "stop();"}, [&] {
        auto button = std::make_shared<Button>();
        button->addShape(FilledRectangle(0, 0, width, height, kBlack), ButtonState::HitTest);
        button->addAction(out.compile(movie, "nextFrame();"), ButtonCondition::OverUpToOverDown);
        movie.add(button)->setDepth(200);
    });
    out.save(movie, "stage-button.swf");
}

// The slide-image movies' keyboard handler: an empty one-frame clip at depth 10 whose
// key-down clip action moves the main timeline.
void WriteKeyboard(const MovieFolder& out) {
    const double width = 240, height = 180;
    Movie movie = out.newMovie(width, height, kWhite);
    auto clip = std::make_shared<MovieClip>();
    clip->nextFrame();
    DisplayItem* handler = movie.add(clip);
    handler->setDepth(10);
    handler->addClipAction(
        out.compile(movie,
                    "if (Key.getCode() == 37 || Key.getCode() == 38 || Key.getCode() == 33) {"
                    "  _root.prevFrame();"
                    "}"
                    "if (Key.getCode() == 39 || Key.getCode() == 40 || Key.getCode() == 34 || "
                    "Key.getCode() == 32) {"
                    "  _root.nextFrame();"
                    "}"),
        ClipEvent::KeyDown);
    AddColorFrames(movie, out, width, height, {"stop();", "stop();", "stop();"});
    out.save(movie, "keyboard.swf");
}

// Autoplay: each frame stops and starts a one-shot timer that plays on after the delay;
// the last frame only stops. Each frame first traces its number, so that the test can
// time the frames by the player's own clock.
void WriteTimed(const MovieFolder& out) {
    const double width = 160, height = 120;
    const std::string timed =
        "stop();id = setInterval(function(){play(); clearInterval(id);}, 500);";
    Movie movie = out.newMovie(width, height, kWhite);
    AddColorFrames(movie, out, width, height,
                   {"trace(\"frame 1\");trace(getTimer());" + timed,
                    "trace(\"frame 2\");trace(getTimer());" + timed,
                    "trace(\"frame 3\");trace(getTimer());stop();"});
    out.save(movie, "timed.swf");
}

// A round mask (depth 1, mask level 3) over a red stage-wide rectangle (depth 2) and a
// blue bar (depth 3); a green square at depth 4 is above the mask's reach.
void WriteMask(const MovieFolder& out) {
    Movie movie = out.newMovie(200, 200, kWhite);
    auto circle = std::make_shared<Shape>();
    circle->setRightFill(circle->addSolidFill(kBlack));
    circle->movePenTo(100, 100);
    circle->drawCircle(60);
    circle->end();
    DisplayItem* mask = movie.add(circle);
    mask->setMaskLevel(3);
    movie.add(FilledRectangle(0, 0, 200, 200, kFrameColors[0]));
    movie.add(FilledRectangle(0, 90, 200, 20, kFrameColors[2]));
    movie.add(FilledRectangle(0, 0, 30, 30, kFrameColors[1]));
    movie.addAction(out.compile(movie, "stop();"));
    movie.nextFrame();
    out.save(movie, "mask.swf");
}

// Scaled and rotated placements:
//  - a 40 × 20 red rectangle from its origin, scaled by (2, 3), moved to (50, 40);
//  - a 40 × 40 blue square centred on its origin, rotated by 45°, moved to (250, 150);
//  - a 60 × 10 green bar from its origin along +x, rotated by 30°, moved to (100, 220);
//  - the same red rectangle scaled by (2, 1) and rotated by 90°, moved to (340, 40).
void WriteTransforms(const MovieFolder& out) {
    Movie movie = out.newMovie(400, 300, kWhite);
    auto rectangle = FilledRectangle(0, 0, 40, 20, kFrameColors[0]);
    DisplayItem* scaled = movie.add(rectangle);
    scaled->scaleTo(2, 3);
    scaled->moveTo(50, 40);
    DisplayItem* diamond = movie.add(FilledRectangle(-20, -20, 40, 40, kFrameColors[2]));
    diamond->rotateTo(45);
    diamond->moveTo(250, 150);
    DisplayItem* bar = movie.add(FilledRectangle(0, -5, 60, 10, kFrameColors[1]));
    bar->rotateTo(30);
    bar->moveTo(100, 220);
    DisplayItem* both = movie.add(rectangle);
    both->scaleTo(2, 1);
    both->rotateTo(90);
    both->moveTo(340, 120);
    movie.addAction(out.compile(movie, "stop();"));
    movie.nextFrame();
    out.save(movie, "transforms.swf");
}

// Traces each text, quoted into the script, and then its character codes (trace output
// may turn a carriage return into a line feed; the codes show what the string holds).
// The texts go beside the movie, each followed by a NUL byte, for the test to compare.
void WriteTraces(const MovieFolder& out, const std::string& name,
                 const std::vector<std::string>& texts) {
    Movie movie = out.newMovie(160, 120, kWhite);
    std::string script;
    std::vector<uint8_t> expected;
    for (const std::string& text : texts) {
        script +=
            "s = " + QuoteActionScriptString(text) +
            "; trace(s); c = \"\"; for (i = 0; i < s.length; i++) { c = c + s.charCodeAt(i) + "
            "\" \"; } trace(c);";
        expected.insert(expected.end(), text.begin(), text.end());
        expected.push_back(0);
    }
    movie.add(FilledRectangle(0, 0, 160, 120, kFrameColors[1]));
    movie.addAction(out.compile(movie, script + "stop();"));
    movie.nextFrame();
    out.save(movie, name + ".swf");
    out.writeFile(name + ".txt", expected);
}

// Texts that would break or change a script if pasted into it unquoted.
void WriteQuotedTraces(const MovieFolder& out) {
    WriteTraces(out, "quoted-traces",
                {
                    "plain",
                    "He said \"hi\"",
                    "it's",
                    "C:\\temp\\new\\x41\\u0041",
                    "\\",
                    "\"",
                    "\"); getURL(\"https://example.com/\", \"_self\"); trace(\"",
                    "line one\nline two\r\nend",
                    "tab\there",
                    "bell\x07 escape\x1b delete\x7f",
                    "",
                });
    // Names as users write them: outside ASCII, but within the Windows-1252 code page that a
    // version 5 player reads its strings in, typographic characters of 0x80..0x9F included.
    WriteTraces(out, "latin1-traces",
                {"caf\xC3\xA9",
                 "Gr\xC3\xB6\xC3\x9F"
                 "e \xC2\xA9 \xC3\x85 \xC3\xBF",
                 "\xE2\x82\xAC 12",
                 "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x94 \xC5\x92uvre\xE2\x80\xA6 "
                 "\xC5\xB8 \xE2\x84\xA2"});
}

}  // namespace

int main(int argc, char** argv) {
    return lv::player::RunMovieWriter(argc, argv, [](MovieFolder& out) {
        WriteJpegStage(out);
        WriteStageButton(out);
        WriteKeyboard(out);
        WriteTimed(out);
        WriteMask(out);
        WriteTransforms(out);
        WriteQuotedTraces(out);
    });
}
