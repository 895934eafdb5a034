#pragma once

#include "analysis/PresentationModel.h"
#include "office/Presentation.h"

namespace lv {

// Reads what a reader of an open deck needs and nothing it takes to draw it, for the
// text beside a movie that was not made from the model (the slide-image engine): the
// deck's title, and per slide its shapes (type, placeholder kind, visibility, name, title
// and description, text as ReadFrameText reads it, WordArt's text, group members, table
// cells) and its notes page's shapes alike. No pictures, layout, fonts, sounds or builds.
// Asks the deck for a model of its text only, so call it before anything else reads the
// model. Office errors throw, with the slide in front of the office's text.
void ReadDeckText(office::Presentation& deck, PresentationModel& model);

}  // namespace lv
