#pragma once

#include <string>

#include "analysis/PresentationModel.h"

namespace lv::test {

// The model as readable text, one record a line, nested records indented: fields at their
// default (0, empty) left out, lengths in points rounded to a tenth, colours as #RRGGBB.
// Stable from run to run: exported files appear as "picture at x,y" without their
// temporary paths, sound movies as "sound movie".
std::string ModelText(const PresentationModel& model);

}  // namespace lv::test
