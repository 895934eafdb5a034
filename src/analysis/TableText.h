#pragma once

#include "analysis/ShapeInfo.h"
#include "office/Shape.h"

namespace lv {

// Reads a table's size and its cells' text, row by row, into `info` (ReadFrameText: the
// text alone, for readers; the movie draws a table from its picture).
void ReadTableText(const office::Table& table, ShapeInfo& info);

}  // namespace lv
