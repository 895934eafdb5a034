/*
 * Builds one slide's layer: its links, then its shapes, while the composer names the slide and
 * gathers the sound movie its shapes choose; a failed slide adds no layer.
 */
#include "compose/ComposeSlideLayer.h"

#include "compose/ComposeShapes.h"

namespace lv {

void CopyLinks(const SlideInfo& slide, CompositionLayer& layer) {
    for (const HyperlinkInfo& link : slide.Hyperlinks)
        layer.links.push_back(LinkTarget{link.Address, link.TextToDisplay});
}

bool ComposeSlideLayer(MovieComposer& composer, const PresentationModel& model, LayerSet& layers,
                       int index) {
    const SlideInfo& slide = model.slides[static_cast<size_t>(index)];
    CompositionLayer layer;
    CopyLinks(slide, layer);
    // Cleared so that a sound named by an earlier slide does not carry over to this one.
    composer.currentSoundMovie.clear();
    composer.currentSlide = index + 1;  // names the slide in warnings about its shapes
    const bool composed = ComposeShapeList(composer, slide.Shapes, layer, ComposeMode::Slide);
    // Reset on failure too, so later warnings name no slide.
    composer.currentSlide = 0;
    if (!composed)
        return false;
    layer.soundMovie = composer.currentSoundMovie;
    layers.slideLayers.push_back(std::move(layer));
    return true;
}

}  // namespace lv
