#pragma once

#include <memory>

#include "analysis/PresentationModel.h"
#include "swf/Button.h"
#include "swf/Movie.h"

namespace lv {

// The settings of every animation-preserving movie.
constexpr int kAnimatedMovieVersion = 5;
constexpr double kAnimatedMovieRate = 15.0;  // frames per second

// The stage in points: the deck's slide size as it is (720 × 540 for 4:3, 960 × 540 for
// 16:9), so a widescreen slide is not cut off.
struct StageSize {
    double width = 720;
    double height = 540;
};

StageSize StageSizeOf(const PageSetupInfo& pageSetup);

// Rate, stage and black background; the movie stays uncompressed.
void SetupMovie(swf::Movie& movie, const StageSize& stage);

// The stage-wide play button: a hit area covering the stage whose press runs "play();",
// so a click anywhere resumes a movie that waits. Placed at depth 0 by the caller.
std::shared_ptr<swf::Button> MakeStagePlayButton(swf::Movie& movie, const StageSize& stage);

}  // namespace lv
