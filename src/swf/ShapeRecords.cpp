/*
 * Encodes SWF shape records as a bit stream. WriteShapeRecords writes the 4-bit fill and line
 * index widths, passes each record to WriteShapeRecord, then writes the six-bit end record and
 * pads to a byte. WriteShapeRecord sizes each move and edge by its own deltas, while style indices
 * use the widths the caller passes in.
 */
#include "swf/ShapeRecords.h"

#include <algorithm>

#include "swf/ByteWriter.h"

namespace lv::swf {

// Style indices are written unsigned in exactly fillBits or lineBits bits, so the caller's widths
// must hold every fill0, fill1 and line index in the records.
void WriteShapeRecord(BitWriter& bits, const ShapeRecord& r, int fillBits, int lineBits) {
    switch (r.kind) {
        case ShapeRecord::StyleChange: {
            bits.ub(1, 0);  // TypeFlag: non-edge
            bits.ub(1, 0);  // StateNewStyles
            bits.ub(1, r.hasLine);
            bits.ub(1, r.hasFill1);
            bits.ub(1, r.hasFill0);
            // The flags go out as line, fill1, fill0, move, but their fields follow in the
            // opposite order: move, fill0, fill1, line.
            bits.ub(1, r.hasMove);
            if (r.hasMove) {
                // The move has its own 5-bit width, shared by both coordinates and sized by the
                // larger of the two.
                int n = std::max(BitsSB(r.moveX), BitsSB(r.moveY));
                bits.ub(5, n);
                bits.sb(n, r.moveX);
                bits.sb(n, r.moveY);
            }
            if (r.hasFill0)
                bits.ub(fillBits, r.fill0);
            if (r.hasFill1)
                bits.ub(fillBits, r.fill1);
            if (r.hasLine)
                bits.ub(lineBits, r.line);
            break;
        }
        case ShapeRecord::StraightEdge: {
            // NumBits is stored as n - 2 in four bits, so n runs from 2 (stored 0) to 17 (stored
            // 15); the floor of 2 keeps the stored value from going negative.
            int n = std::max({2, BitsSB(r.dx), BitsSB(r.dy)});
            bits.ub(1, 1);  // TypeFlag: edge
            bits.ub(1, 1);  // StraightFlag
            bits.ub(4, n - 2);
            // A zero-length edge (dx = dy = 0) is not general and falls to the horizontal form
            // with dx 0.
            bool general = r.dx != 0 && r.dy != 0;
            bits.ub(1, general);
            if (general) {
                bits.sb(n, r.dx);
                bits.sb(n, r.dy);
            } else if (r.dx == 0) {
                bits.ub(1, 1);  // VertLineFlag
                bits.sb(n, r.dy);
            } else {
                bits.ub(1, 0);
                bits.sb(n, r.dx);
            }
            break;
        }
        case ShapeRecord::CurvedEdge: {
            // The control delta and the anchor delta share one width, sized by the largest of the
            // four values.
            int n = std::max({2, BitsSB(r.dx), BitsSB(r.dy), BitsSB(r.ax), BitsSB(r.ay)});
            bits.ub(1, 1);  // TypeFlag: edge
            bits.ub(1, 0);  // StraightFlag: curved
            bits.ub(4, n - 2);
            bits.sb(n, r.dx);
            bits.sb(n, r.dy);
            bits.sb(n, r.ax);
            bits.sb(n, r.ay);
            break;
        }
    }
}

void WriteShapeRecords(std::vector<uint8_t>& out, const std::vector<ShapeRecord>& records,
                       int fillBits, int lineBits) {
    BitWriter bits(out);
    // Both widths are 4-bit fields, so fillBits and lineBits must not exceed 15.
    bits.ub(4, fillBits);
    bits.ub(4, lineBits);
    for (const auto& r : records)
        WriteShapeRecord(bits, r, fillBits, lineBits);
    bits.ub(6, 0);  // EndShapeRecord
    // Writes out the last partial byte, which keeps the output byte-aligned for whatever follows.
    bits.flush();
}

}  // namespace lv::swf
