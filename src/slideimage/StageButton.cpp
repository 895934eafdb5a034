/*
 * Builds a button whose single shape is a solid rectangle used only as the hit area, and attaches
 * the compiled script to the press transition.
 */
#include "slideimage/StageButton.h"

#include "swf/Shape.h"

namespace lv {

std::shared_ptr<swf::Button> MakeStageButton(swf::Movie& movie, double x1, double y1, double x2,
                                             double y2, std::string_view script) {
    auto hit = std::make_shared<swf::Shape>();
    hit->setRightFill(hit->addSolidFill(swf::Rgba{0, 0, 0, 255}));
    // The pen goes down, right, up and left back to (x1, y1), closing the outline; e.g. (0,
    // 0)-(10, 5) draws edges of 5, 10, -5 and -10.
    hit->movePenTo(x1, y1);
    hit->drawLine(0, y2 - y1);
    hit->drawLine(x2 - x1, 0);
    hit->drawLine(0, y1 - y2);
    hit->drawLine(x1 - x2, 0);
    hit->end();

    auto button = std::make_shared<swf::Button>();
    button->addShape(hit, swf::ButtonState::HitTest);
    // A script that does not compile leaves the button without any action.
    if (auto action = movie.compile(script)) {
        button->addAction(*action, swf::ButtonCondition::OverUpToOverDown);
    }
    return button;
}

}  // namespace lv
