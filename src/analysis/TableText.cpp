/*
 * Reads a table's row and column counts, then each cell row by row with columns inner, so cell (r,
 * c) lands at index (r-1)*columns + (c-1) of info.cells.
 */
#include "analysis/TableText.h"

#include "analysis/TextAnalysis.h"

namespace lv {

void ReadTableText(const office::Table& table, ShapeInfo& info) {
    info.tableRows = table.Rows();
    info.tableColumns = table.Columns();
    for (int32_t row = 1; row <= info.tableRows; ++row) {
        for (int32_t column = 1; column <= info.tableColumns; ++column) {
            office::Shape cell = table.Cell(row, column);
            ShapeInfo cellInfo;
            cellInfo.Type = cell.Type();
            cellInfo.Name = cell.Name();
            cellInfo.HasTextFrame = cell.HasTextFrame();
            // Only msoTrue (-1) reads text; any other cell keeps an empty frame.
            if (cellInfo.HasTextFrame == -1)
                ReadFrameText(cell.TextFrame(), cellInfo.TextFrame);
            info.cells.push_back(std::move(cellInfo));
        }
    }
}

}  // namespace lv
