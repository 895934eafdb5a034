/*
 * Records on the composer the sound movie file a slide will load. Sound media shapes and linked
 * objects both pass their file through SetSlideSound, which keeps only the name after the last
 * slash.
 */
#include "compose/ComposeShapes.h"

namespace lv {

void SetSlideSound(MovieComposer& composer, const std::string& path) {
    // Cleared first, so an empty path leaves the slide with no sound instead of the previous one.
    composer.currentSoundMovie.clear();
    if (path.empty())
        return;
    const size_t slash = path.find_last_of('/');
    composer.currentSoundMovie = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ComposeMedia(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer&) {
    if (shape.MediaType == 2)  // a sound
        SetSlideSound(composer, shape.exportedFile);
    return true;
}

bool ComposeLinkedObject(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer&) {
    SetSlideSound(composer, shape.linkSound);
    return true;
}

}  // namespace lv
