#pragma once

#include <string_view>

#include "swf/Movie.h"

namespace lv::swf {

// Names the open frame of `movie` (a FrameLabel tag), for gotoAndStop("name") and for
// the labels players give a meaning to ("!#p": the movie is not to be printed). Only
// printable ASCII is stored (version 5 players read other bytes in their code page);
// another label is left out and false returned.
bool AddFrameLabel(Movie& movie, std::string_view label);

}  // namespace lv::swf
