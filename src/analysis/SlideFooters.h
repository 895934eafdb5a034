#pragma once

#include <ctime>
#include <string>

#include "analysis/PresentationModel.h"

namespace lv {

// The date and time a page shows for the office's DateTimeFormat (the date's style in the
// low four bits, the time's in the next four; 0 leaves either out), in the conventions
// the office uses for English (United States) text: "12/13/26", "December 13, 2026",
// "13:05", "1:05 PM", ...
std::string FormatDateTime(int format, const std::tm& when);

// Puts on every slide the footer, date and slide number its master shows for it, with the
// slide's own values: a copy of each of the master's footer, date and number placeholders
// whose item the slide shows (and only when the slide shows its master's shapes), placed
// under the slide's own shapes, its text fields replaced by the slide's footer text, its
// date (its text, or, when the office gave no text for a current date, `now` in the
// slide's format) or its number. The slide's own
// number placeholders show its number as well. The fields a page fills in (its number,
// footer, header and date) in any other text show the slide's values: in the slide's own
// shapes, and in the master's, which are then copied onto each slide showing them (with
// the placeholders' copies) and left out of the master. Replaced runs are placed by their
// new width within the box of the text they replace, as their paragraph aligns; their
// characters are registered with their fonts.
void AddSlideFooters(PresentationModel& model, const std::tm& now);

}  // namespace lv
