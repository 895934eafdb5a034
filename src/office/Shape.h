#pragma once

#include <string>

#include "office/ActionSettings.h"
#include "office/AnimationSettings.h"
#include "office/FillFormat.h"
#include "office/LineFormat.h"
#include "office/LinkFormat.h"
#include "office/PlaceholderFormat.h"
#include "office/ShadowFormat.h"
#include "office/ShapeNodes.h"
#include "office/SoundFormat.h"
#include "office/TextEffectFormat.h"
#include "office/TextFrame.h"

namespace lv::office {

class ShapeRange;
class Shape;

// A table's cells, as the object model's Table gives them: Cell(row, column) counts from
// 1, and each cell's Shape holds the cell's text frame.
class Table : public ModelObject<snapshot::ShapeRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Rows() const { return R().tableRows; }
    int32_t Columns() const { return R().tableColumns; }
    // Throws BadIndex for a cell outside the table.
    Shape Cell(int32_t row, int32_t column) const;
};

// One shape of a slide, master, notes page or group. Left, Top, Width and Height are the
// unrotated box in points; Rotation is clockwise in degrees.
class Shape : public ModelObject<snapshot::ShapeRecord> {
public:
    using ModelObject::ModelObject;

    int32_t Id() const { return R().id; }
    std::string Name() const { return R().name; }
    std::string AlternativeText() const { return R().alternativeText; }
    std::string Title() const { return R().title; }
    int32_t Type() const { return R().type; }
    int32_t AutoShapeType() const { return R().autoShapeType; }
    float Left() const { return R().left; }
    float Top() const { return R().top; }
    float Width() const { return R().width; }
    float Height() const { return R().height; }
    float Rotation() const { return R().rotation; }
    int32_t HorizontalFlip() const { return R().horizontalFlip; }
    int32_t VerticalFlip() const { return R().verticalFlip; }
    int32_t Visible() const { return R().visible; }
    int32_t ZOrderPosition() const { return R().zOrderPosition; }
    int32_t Connector() const { return R().connector; }
    int32_t LockAspectRatio() const { return R().lockAspectRatio; }
    // LibreOffice draws every shape in colour: msoBlackWhiteAutomatic (1).
    int32_t BlackWhiteMode() const { return 1; }
    // LibreOffice's glue points are not counted: 4 for shapes that can take connectors
    // (the object model's count for rectangles), 0 for lines and groups.
    int32_t ConnectionSiteCount() const;
    int32_t HasTextFrame() const { return R().hasTextFrame; }
    int32_t HasTable() const { return R().hasTable; }
    int32_t HasChart() const { return R().hasChart; }
    int32_t MediaType() const { return R().mediaType; }

    FillFormat Fill() const { return {model_, &R().fill}; }
    LineFormat Line() const { return {model_, &R().line}; }
    ShadowFormat Shadow() const { return {model_, &R().shadow}; }
    office::TextFrame TextFrame() const { return {model_, record_}; }
    TextEffectFormat TextEffect() const { return {model_, &R().textEffect}; }
    ShapeNodes Nodes() const { return {model_, &R().nodes}; }
    ShapeRange GroupItems() const;
    // The table of a shape whose HasTable is true (no rows and columns otherwise).
    office::Table Table() const { return {model_, record_}; }
    office::LinkFormat LinkFormat() const { return office::LinkFormat(R().linkSource); }
    // Throws for a shape that is no placeholder, as the object model does.
    office::PlaceholderFormat PlaceholderFormat() const;
    office::AnimationSettings AnimationSettings() const { return {model_, &R().animation}; }
    office::ActionSettings ActionSettings() const { return {model_, &R().actionSettings}; }
    office::SoundFormat SoundFormat() const { return {model_, record_}; }

    // Writes the shape's picture as PNG (filter 2, ppShapeFormatPNG) at one pixel per
    // point of the area it draws (rotation, shadow and line width included), and
    // returns that area's origin in points (a live call).
    LiveDocument::Origin Export(const std::string& pathName, int32_t filter = 2,
                                int32_t scaleWidth = 0, int32_t scaleHeight = 0,
                                int32_t exportMode = 0) const;

    const snapshot::ShapeRecord& Record() const { return R(); }
};

}  // namespace lv::office
