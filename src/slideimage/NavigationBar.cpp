/*
 * Builds the navigation bar for a slide movie: a grey strip with four round buttons that send the
 * root timeline to the first, previous, next or last frame. Layout gives each button a fixed
 * centre, glyph polygon, colours and script. MakeFace draws one visible state from that layout.
 * MakeNavigationButton combines a hit circle, the faces and the compiled script, and
 * MakeNavigationBar puts the background and the four buttons into one clip frame.
 */
#include "slideimage/NavigationBar.h"

#include <vector>

namespace lv {

namespace {

struct Point {
    double x, y;
};

// Where a round button sits, what it shows and what it does.
struct RoundButton {
    Point centre;
    std::vector<Point> glyph;  // closed polygon, drawn with absolute lines from the first point
    swf::Rgba upDownGlyph;
    swf::Rgba overGlyph;
    const char* script;
};

// Centres are 26 pixels apart, so circles of this radius leave a 2-pixel gap: the first spans x
// 4..28, the second 30..54.
constexpr double kButtonRadius = 12;
constexpr swf::Rgba kBlack{0, 0, 0, 255};
constexpr swf::Rgba kDarkGrey{64, 64, 64, 255};
constexpr swf::Rgba kWhite{255, 255, 255, 255};
constexpr swf::Rgba kLightGrey{224, 224, 224, 255};
constexpr uint32_t kBarGrey = 0x00C4C4C4;  // red, green and blue 196

const RoundButton& Layout(NavigationButton which) {
    // Layout indexes this array by the integer value of NavigationButton, so the entries must
    // follow those values; only the last button's up/down glyph is light grey.
    static const RoundButton kButtons[] = {
        {{16, 16},
         {{12, 16}, {20, 8}, {20, 24}, {12, 16}, {12, 24}, {10, 24}, {10, 8}, {12, 8}, {12, 16}},
         kWhite,
         kWhite,
         "_root.gotoAndStop(1);"},
        {{42, 16}, {{34, 16}, {46, 8}, {46, 24}, {34, 16}}, kWhite, kWhite, "_root.prevFrame();"},
        {{68, 16}, {{76, 16}, {64, 24}, {64, 8}, {76, 16}}, kWhite, kWhite, "_root.nextFrame();"},
        {{94, 16},
         {{98, 16}, {98, 8}, {100, 8}, {100, 24}, {98, 24}, {98, 16}, {90, 24}, {90, 8}, {98, 16}},
         kLightGrey,
         kWhite,
         "_root.gotoAndStop(_root._totalframes);"},
    };
    return kButtons[static_cast<int>(which)];
}

// The visible face of a round button, moved by `shift` pixels in x and y.
std::shared_ptr<swf::Shape> MakeFace(const RoundButton& button, swf::Rgba glyphColor,
                                     double shift) {
    auto face = std::make_shared<swf::Shape>();
    face->setRightFill(face->addSolidFill(kDarkGrey));
    face->movePenTo(button.centre.x + shift, button.centre.y + shift);
    face->drawCircle(kButtonRadius);
    face->setRightFill(face->addSolidFill(glyphColor));
    // Each later point is an absolute line from the pen, so repeating the first point at the end
    // closes the glyph.
    face->movePenTo(button.glyph.front().x + shift, button.glyph.front().y + shift);
    for (size_t i = 1; i < button.glyph.size(); ++i) {
        face->drawLineTo(button.glyph[i].x + shift, button.glyph[i].y + shift);
    }
    face->end();
    return face;
}

}  // namespace

std::shared_ptr<swf::Shape> MakeFilledRectangle(double x1, double y1, double x2, double y2,
                                                uint32_t colorRef) {
    auto shape = std::make_shared<swf::Shape>();
    // kBarGrey has equal bytes, so FromColorRef gives grey 196 whichever byte it reads as red.
    shape->setRightFill(shape->addSolidFill(swf::FromColorRef(colorRef)));
    shape->movePenTo(x1, y1);
    // Each side is relative to the pen, and the four sides sum to zero, so the outline ends where
    // it began and the fill is closed.
    shape->drawLine(x2 - x1, 0);
    shape->drawLine(0, y2 - y1);
    shape->drawLine(x1 - x2, 0);
    shape->drawLine(0, y1 - y2);
    shape->end();
    return shape;
}

std::shared_ptr<swf::Button> MakeNavigationButton(swf::Movie& movie, NavigationButton which,
                                                  bool blankEnd) {
    const RoundButton& layout = Layout(which);
    // Behind an empty end frame the last slide is the frame before the last.
    const char* script = blankEnd && which == NavigationButton::Last
                             ? "_root.gotoAndStop(_root._totalframes - 1);"
                             : layout.script;

    // The hit circle is never shifted, so the clickable area stays in place while the hovered face
    // moves.
    auto hit = std::make_shared<swf::Shape>();
    hit->setRightFill(hit->addSolidFill(kBlack));
    hit->movePenTo(layout.centre.x, layout.centre.y);
    hit->drawCircle(kButtonRadius);
    hit->end();

    auto button = std::make_shared<swf::Button>();
    button->addShape(hit, swf::ButtonState::HitTest);
    button->addShape(MakeFace(layout, layout.upDownGlyph, 0),
                     swf::ButtonState::Up | swf::ButtonState::Down);
    // A shift of -1 draws the hovered face one pixel up and to the left.
    button->addShape(MakeFace(layout, layout.overGlyph, -1), swf::ButtonState::Over);
    // If the script fails to compile, the button is still drawn but does nothing. OverUpToOverDown
    // runs the script when the button is pressed.
    if (auto action = movie.compile(script)) {
        button->addAction(*action, swf::ButtonCondition::OverUpToOverDown);
    }
    return button;
}

std::shared_ptr<swf::MovieClip> MakeNavigationBar(swf::Movie& movie, bool blankEnd) {
    auto bar = std::make_shared<swf::MovieClip>();
    bar->add(MakeFilledRectangle(0, 0, kNavigationBarWidth, kNavigationBarHeight, kBarGrey));
    for (NavigationButton which : {NavigationButton::First, NavigationButton::Previous,
                                   NavigationButton::Next, NavigationButton::Last}) {
        bar->add(MakeNavigationButton(movie, which, blankEnd));
    }
    // Closing the frame here turns the background and buttons into the clip's single frame.
    bar->nextFrame();
    return bar;
}

}  // namespace lv
