#pragma once

#include <vector>

#include "analysis/ShapeInfo.h"
#include "compose/records/CompositionLayer.h"
#include "compose/records/MovieComposer.h"

namespace lv {

// Shapes of a slide (and the members of any group) are composed in slide mode, the
// shapes of a master in master mode, which leaves out the master's placeholders (their
// texts are the master's prompts, not content).
enum class ComposeMode { Slide, Master };

// Composes every shape of `shapes` in order into `layer`; the first failure ends it.
bool ComposeShapeList(MovieComposer& composer, const std::vector<ShapeInfo>& shapes,
                      CompositionLayer& layer, ComposeMode mode);

// Composes one shape by its Type: autoshapes, lines and text boxes; freeforms (drawn as
// vectors when solid-filled); groups (their members in slide mode); linked objects;
// placeholders (slide mode only); media; everything else from its exported picture.
// Returns false only when the composition must fail (a nested text composition failed).
bool ComposeShape(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer,
                  ComposeMode mode);

// An autoshape, line or text box: its picture when it has a visible fill or line, then
// its text.
bool ComposeAutoShape(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer);

// A slide's placeholder. A text placeholder (title, body, centre title, subtitle, slide
// number, header, footer, date): the box of its visible fill or line, when it has one,
// then its text. Any other: its text, then the picture of its content, above the text.
bool ComposePlaceholder(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer);

// The shape's exported PNG as a bitmap-filled rectangle at one pixel per point, placed
// where the picture's top-left corner lies (exportLeft, exportTop). Nothing when there is
// no picture; a picture that cannot be read is left out with a warning. The file is
// deleted once read.
bool ComposePicture(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer);

// A solid-filled freeform drawn as a vector shape, turned by its rotation, figure by
// figure (a node that starts a figure is reached by moving the pen), segment by segment:
// line segments as lines, curve segments (two control points and an end) through
// ApproximateCubic. A closed figure is filled with the fill colour and its transparency
// when the fill is visible, the outline is drawn only when the line is visible, and an
// open figure stays unfilled. A visible shadow is the same figures in the shadow's
// colour, offset, in an entry of its own before the shape's. A freeform without nodes
// falls back to its picture.
bool ComposeFreeform(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer);

// A media object: a sound names the slide's sound movie; other media add nothing.
bool ComposeMedia(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer);
// A linked object: names the slide's sound movie (or clears it, when it has none).
bool ComposeLinkedObject(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer);
// Sets the slide's sound movie to the file name (without folder) of `path`, or clears it
// when `path` is empty. The last sound-bearing shape of a slide decides.
void SetSlideSound(MovieComposer& composer, const std::string& path);

}  // namespace lv
