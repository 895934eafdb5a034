#pragma once

#include <cstdint>
#include <vector>

namespace lv::swf {

// The largest edge delta an edge record holds (17-bit signed fields: NumBits + 2 ≤ 17).
constexpr int32_t kMaxEdgeDelta = 65535;

// One SHAPERECORD, in twips.
struct ShapeRecord {
    enum Kind { StyleChange, StraightEdge, CurvedEdge } kind = StraightEdge;
    // StyleChange
    bool hasMove = false, hasFill0 = false, hasFill1 = false, hasLine = false;
    int32_t moveX = 0, moveY = 0;  // absolute
    int fill0 = 0, fill1 = 0, line = 0;
    // StraightEdge: dx, dy. CurvedEdge: control delta dx, dy; anchor delta ax, ay
    // (from the control point).
    int32_t dx = 0, dy = 0, ax = 0, ay = 0;
};

// Writes NumFillBits/NumLineBits, the records and the EndShapeRecord, byte-aligned
// (the tail of SHAPEWITHSTYLE, or a whole SHAPE with fillBits = 1, lineBits = 0).
// Straight edges use the vertical or horizontal form when one delta is 0, the general
// form otherwise; every edge uses the fewest bits that hold its deltas (at least 2).
void WriteShapeRecords(std::vector<uint8_t>& out, const std::vector<ShapeRecord>& records,
                       int fillBits, int lineBits);
// One record into a bit stream (no alignment).
class BitWriter;
void WriteShapeRecord(BitWriter& bits, const ShapeRecord& record, int fillBits, int lineBits);

}  // namespace lv::swf
