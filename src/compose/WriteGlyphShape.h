#pragma once

#include "compose/GlyphShapeWriter.h"
#include "platform/fonts/GlyphOutline.h"

namespace lv {

// Appends one glyph's shape to the glyph stream: NumFillBits 1, NumLineBits 0, a move to
// the first contour's start with fill style 1, the edges of every contour (each closed
// by a straight edge back to its start), the end record, byte-aligned. Coordinates are
// the integer parts of the outline's points (floor), y negated so that it grows
// downwards. An outline without contours (a space) gives a move to (0, 0). False when an
// edge reaches further than an edge record holds (±65535 units): the glyph is unusable.
bool WriteGlyphShape(const GlyphOutline& outline, GlyphShapeWriter& stream);

}  // namespace lv
