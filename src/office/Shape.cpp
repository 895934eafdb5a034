/*
 * Holds the out-of-line members of Shape, Table, TextFrame and SoundFormat that read a shape
 * record from the deck model. Type checks throw Failed naming the shape and the file. Exports go
 * through the model's live document and refuse with Failed when there is none.
 */
#include "office/Shape.h"

#include <algorithm>

#include "office/ObjectModelValues.h"
#include "office/Shapes.h"

namespace lv::office {

int32_t Shape::ConnectionSiteCount() const {
    switch (R().type) {
        case msoGroup:
        case msoLine:
        case msoFreeform:
            return 0;
        default:
            return 4;
    }
}

ShapeRange Shape::GroupItems() const {
    if (R().type != msoGroup) {
        throw AutomationError(ErrorCode::Failed, "the shape " + R().name + " in " +
                                                     model_->fileName + " is not a group");
    }
    return {model_, &R().groupItems};
}

Shape Table::Cell(int32_t row, int32_t column) const {
    // Negative row or column counts are clamped to 0 so the size_t conversion cannot wrap; an
    // empty table then rejects every index.
    CheckIndex(row, static_cast<size_t>(std::max(R().tableRows, 0)), "the table's rows");
    CheckIndex(column, static_cast<size_t>(std::max(R().tableColumns, 0)), "the table's columns");
    // Cells are stored row by row: row 2, column 3 of a 4-column table is index (2-1)*4 + (3-1) =
    // 6.
    const size_t index = static_cast<size_t>((row - 1) * R().tableColumns + (column - 1));
    // A cells vector shorter than rows times columns is caught here instead of being read past its
    // end.
    CheckIndex(static_cast<int32_t>(index) + 1, R().cells.size(), "the table's cells");
    return {model_, &R().cells[index]};
}

PlaceholderFormat Shape::PlaceholderFormat() const {
    if (R().type != msoPlaceholder) {
        throw AutomationError(ErrorCode::Failed, "the shape " + R().name + " in " +
                                                     model_->fileName + " is not a placeholder");
    }
    return office::PlaceholderFormat(R().placeholderType);
}

LiveDocument::Origin Shape::Export(const std::string& pathName, int32_t filter, int32_t, int32_t,
                                   int32_t) const {
    // The scale and mode arguments are ignored; only the format is checked.
    if (filter != ppShapeFormatPNG) {
        throw AutomationError(ErrorCode::InvalidArgument,
                              "cannot export a shape in format " + std::to_string(filter) +
                                  ": only PNG (" + std::to_string(ppShapeFormatPNG) +
                                  ") is supported");
    }
    // A model without its live document is reported as belonging to a closed presentation.
    if (!model_->live) {
        throw AutomationError(ErrorCode::Failed, "cannot export a shape of " + model_->fileName +
                                                     ": the presentation is closed");
    }
    return model_->live->ExportShape(R(), pathName);
}

TextRange TextFrame::TextRange() const {
    std::vector<office::TextRange::Piece> pieces;
    const auto& paragraphs = F().paragraphs;
    // Each paragraph becomes one piece covering all of its runs: a paragraph with 3 runs gives {i,
    // 0, 2}, and one with no runs gives {i, 0, -1}.
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        pieces.push_back(
            {static_cast<int32_t>(i), 0, static_cast<int32_t>(paragraphs[i].runs.size()) - 1});
    }
    return office::TextRange(model_, shape_, office::TextRange::Unit::Whole, std::move(pieces));
}

void SoundFormat::Export(const std::string& fileName) const {
    // A sound type of 0 means the shape has no sound. This check runs before the live check, so a
    // soundless shape gets this message even after the presentation is closed.
    if (shape_->sound.type == 0) {
        throw AutomationError(ErrorCode::Failed, "the shape " + shape_->name + " in " +
                                                     model_->fileName + " has no sound");
    }
    if (!model_->live) {
        throw AutomationError(ErrorCode::Failed, "cannot export a sound of " + model_->fileName +
                                                     ": the presentation is closed");
    }
    model_->live->ExportSound(*shape_, fileName);
}

}  // namespace lv::office
