#pragma once

#include <vector>

#include "analysis/ShapeInfo.h"

namespace lv {

// The substep of each paragraph of a shape's text within the shape's build step: the
// click, from 0, on which the paragraph enters.
//
// A text built by paragraph (TextLevelEffect 1 to 5: by first to fifth level) enters one
// paragraph of that level or above per click, each with the deeper paragraphs under it;
// 16 (every level) gives each paragraph its own click; 0 and any other value (the text
// built with its shape, a mixed level) bring all of it in on the shape's own click. Built
// in reverse, the last group enters first. A paragraph without text never opens a click:
// it joins the group it lies in.
std::vector<int> ParagraphSubsteps(const ShapeInfo& shape);

}  // namespace lv
