#include "compose/ComposeMovie.h"

#include <cstdio>

#include "analysis/AnalysisProgress.h"
#include "compose/CaptureFonts.h"
#include "compose/ComposeMasterLayers.h"
#include "compose/ComposeSlideLayer.h"
#include "compose/MovieSettings.h"
#include "compose/PlaceSlide.h"
#include "compose/TransitionSound.h"
#include "compose/records/DepthPlan.h"
#include "effects/EffectBlocks.h"
#include "effects/RenderSlideTransition.h"
#include "platform/Report.h"
#include "swf/FrameLabel.h"
#include "swf/Movie.h"

namespace lv {

std::string ComposingSlideText(int slide, int slides) {
    char text[96];
    std::snprintf(text, sizeof text, "Building Flash\n\nComposing Slide %d of %d", slide, slides);
    return text;
}

bool ComposeSlides(MovieComposer& composer, const PresentationModel& model, LayerSet& layers) {
    const int count = static_cast<int>(model.slides.size());
    TransitionSoundState transitionSound;
    for (int k = 0; k < count; ++k) {
        if (composer.progress(kAnalysisStep, ComposingSlideText(k + 1, count), 0) == 0)
            return false;
        if (!ComposeSlideLayer(composer, model, layers, k))
            return false;
        // The transition's sound starts with its first frame (the slide's first frame when
        // it has none).
        const std::string sound =
            TransitionSoundScript(model.slides[k].SlideShowTransition, transitionSound);
        if (!sound.empty())
            AddScript(composer, sound);
        if (!RenderSlideTransition(composer, model, layers, k - 1, k))
            return false;
        if (!PlaceSlide(composer, model, layers, k))
            return false;
    }
    return true;
}

namespace {

// The stage: the slide's size, or the classic 720 × 540 points for a deck that gives
// none.
StageSize StageOf(const PresentationModel& model) {
    StageSize stage = StageSizeOf(model.PageSetup);
    if (!(stage.width > 0 && stage.height > 0))
        stage = StageSize{};
    return stage;
}

// "cannot save ..." as the first word of a message.
std::string Sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

bool ComposeMovie(MovieComposer& composer, PresentationModel& model, const std::string& swfPath) {
    composer.model = &model;
    if (!CaptureFonts(model))
        return false;
    const int slides = static_cast<int>(model.slides.size());
    composer.progress(kAnalysisRange, "", slides + 1);
    if (composer.progress(kAnalysisStep, kComposingSharedObjects, 0) == 0)
        return false;

    swf::Movie movie(kAnimatedMovieVersion);
    movie.setMessageHandler(swf::MessageHandler{
        [](const std::string& text) { ReportError("MING-WARNING: " + text, ReportKind::Warning); },
        [](const std::string& text) { ReportError("MING-ERROR: " + text); }});
    const StageSize stage = StageOf(model);
    SetupMovie(movie, stage);
    // Players that honour it leave a movie whose first frame carries this label out of
    // printing.
    if (composer.noPrint)
        swf::AddFrameLabel(movie, "!#p");
    composer.movie = &movie;
    composer.stageItems.clear();

    LayerSet layers;
    bool composed = ComposeMasterLayers(composer, model, layers);
    if (composed) {
        movie.add(MakeStagePlayButton(movie, stage))->setDepth(depth::kStageButton);
        composed = ComposeSlides(composer, model, layers);
    }
    if (composed && slides == 0)
        movie.nextFrame();  // a movie of one frame: only the play button
    if (composed && slides > 0 && composer.blankEnd) {
        // The stage without the last slide, stopped; a click on it plays on from the start.
        for (swf::DisplayItem* item : composer.stageItems)
            movie.remove(item);
        composer.stageItems.clear();
        if (auto stop = movie.compile("stop();"))
            movie.addAction(*stop);
        movie.nextFrame();
    }
    if (!composed) {
        composer.stageItems.clear();
        composer.movie = nullptr;
        return false;
    }

    // The save reports its own failure below, with the file and the cause.
    movie.setMessageHandler(
        swf::MessageHandler{[](const std::string&) {}, [](const std::string&) {}});
    std::string why;
    const bool saved = movie.save(swfPath, &why);
    composer.stageItems.clear();  // the items die with the movie
    composer.movie = nullptr;
    if (!saved) {
        ReportError(Sentence(why));
        return false;
    }
    return true;
}

}  // namespace lv
