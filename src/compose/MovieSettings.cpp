/*
 * Sets the movie's rate, stage and background from the deck's slide size, and builds the
 * stage-wide button that resumes playback.
 */
#include "compose/MovieSettings.h"

#include "swf/Shape.h"

namespace lv {

StageSize StageSizeOf(const PageSetupInfo& pageSetup) {
    return StageSize{pageSetup.SlideWidth, pageSetup.SlideHeight};
}

void SetupMovie(swf::Movie& movie, const StageSize& stage) {
    movie.setRate(kAnimatedMovieRate);
    movie.setDimension(stage.width, stage.height);
    movie.setBackground(0, 0, 0);
}

std::shared_ptr<swf::Button> MakeStagePlayButton(swf::Movie& movie, const StageSize& stage) {
    // The outline goes from (0,0) down, right, up and back, so the filled rectangle covers exactly
    // the stage.
    auto hit = std::make_shared<swf::Shape>();
    hit->setRightFill(hit->addSolidFill(swf::Rgba{255, 0, 0, 255}));
    hit->movePenTo(0, 0);
    hit->drawLine(0, stage.height);
    hit->drawLine(stage.width, 0);
    hit->drawLine(0, -stage.height);
    hit->drawLine(-stage.width, 0);
    hit->end();

    auto button = std::make_shared<swf::Button>();
    button->addShape(hit, swf::ButtonState::HitTest);
    // If the script fails to compile, the button is still returned, with no action.
    if (auto action = movie.compile("play();"))
        button->addAction(*action, swf::ButtonCondition::OverUpToOverDown);
    return button;
}

}  // namespace lv
