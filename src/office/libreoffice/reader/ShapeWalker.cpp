/*
 * Turns the shapes of a LibreOffice drawing page, reached through UNO, into snapshot ShapeRecords
 * in the object model's terms: box and rotation, fill, line, shadow, click action, media, table
 * cells, freeform nodes and text frames. WalkShapes is the entry point. For each shape it
 * classifies the service and custom-shape geometry with KindOf, adjusts that kind where the office
 * reports a shape differently, then runs the readers in a fixed order, recursing depth-first into
 * groups with the same PageWalk. That PageWalk holds the state all levels share: the list pairing
 * each UNO shape with its record, which also numbers the ids, the collected links, the warnings
 * and the switches for links and outlines. Freeform outlines come from the custom-shape engine
 * when a component context exists, otherwise from the geometry's own path when it holds plain
 * numbers.
 */
#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include <com/sun/star/awt/Gradient.hpp>
#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XStorageBasedDocument.hpp>
#include <com/sun/star/drawing/EnhancedCustomShapeParameterPair.hpp>
#include <com/sun/star/drawing/EnhancedCustomShapeParameterType.hpp>
#include <com/sun/star/drawing/EnhancedCustomShapeSegment.hpp>
#include <com/sun/star/drawing/EnhancedCustomShapeSegmentCommand.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/drawing/HomogenMatrix3.hpp>
#include <com/sun/star/drawing/LineDash.hpp>
#include <com/sun/star/drawing/LineStyle.hpp>
#include <com/sun/star/drawing/PointSequenceSequence.hpp>
#include <com/sun/star/drawing/PolyPolygonBezierCoords.hpp>
#include <com/sun/star/drawing/PolygonFlags.hpp>
#include <com/sun/star/drawing/TextHorizontalAdjust.hpp>
#include <com/sun/star/drawing/TextVerticalAdjust.hpp>
#include <com/sun/star/drawing/XCustomShapeEngine.hpp>
#include <com/sun/star/embed/ElementModes.hpp>
#include <com/sun/star/embed/XStorage.hpp>
#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/io/XSeekable.hpp>
#include <com/sun/star/io/XStream.hpp>
#include <com/sun/star/lang/XInitialization.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/presentation/ClickAction.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/WritingMode.hpp>
#include <com/sun/star/text/XText.hpp>

#include "office/ObjectModelValues.h"
#include "office/libreoffice/reader/UnoProps.h"
#include "office/libreoffice/reader/Walk.h"
#include "office/snapshot/ShapeKinds.h"

namespace lv::office::reader {

using namespace css;
using snapshot::ShapeRecord;

namespace {

using Props = uno::Reference<beans::XPropertySet>;

// Sets left, top, width and height to the shape's unrotated box about the same centre, plus its
// clockwise rotation. The transformation matrix is preferred; without it the shape's reported
// position and size are used as they are.
void ReadGeometry(const uno::Reference<drawing::XShape>& shape, const Props& props,
                  ShapeRecord& record) {
    drawing::HomogenMatrix3 m;
    if (props.is() && (props->getPropertyValue("Transformation") >>= m)) {
        // The matrix maps the unit square onto the drawn shape: its columns are the
        // rotated sides, its translation the rotated top-left corner.
        const double a = m.Line1.Column1, b = m.Line1.Column2, tx = m.Line1.Column3;
        const double c = m.Line2.Column1, d = m.Line2.Column2, ty = m.Line2.Column3;
        // The side lengths are the column lengths, which rotation leaves unchanged. The centre is
        // the image of the square's midpoint (0.5, 0.5), which rotation also keeps, so half the
        // size back from it gives the unrotated corner. Example: a 100 by 50 shape at (10, 20)
        // with no rotation has a=100, d=50 and b=c=0, so the centre is (60, 45) and left and top
        // come back as 10 and 20.
        const double width = std::hypot(a, c), height = std::hypot(b, d);
        const double cx = tx + (a + b) / 2, cy = ty + (c + d) / 2;
        record.left = Points(cx - width / 2);
        record.top = Points(cy - height / 2);
        record.width = Points(width);
        record.height = Points(height);
    } else {
        const awt::Point position = shape->getPosition();
        const awt::Size size = shape->getSize();
        record.left = Points(position.X);
        record.top = Points(position.Y);
        record.width = Points(size.Width);
        record.height = Points(size.Height);
    }
    // LibreOffice turns counter-clockwise in 1/100 degree; the object model clockwise.
    const int32_t angle = Prop<sal_Int32>(props, "RotateAngle", 0);
    // Example: RotateAngle 9000 (90 degrees counter-clockwise) gives 360 - 90 = 270 clockwise; 0
    // and 36000 both give 0; an angle past a full turn such as 45000 gives fmod(-90, 360) = -90,
    // which the next step raises to 270.
    double rotation = std::fmod(360.0 - angle / 100.0, 360.0);
    if (rotation < 0)
        rotation += 360;
    // A result within 0.005 of a full turn is stored as 0, so rounding just under 360 does not
    // read as a rotation.
    record.rotation = static_cast<float>(rotation >= 359.995 ? 0 : rotation);
}

// Colours and transparency are read for every style, then the style picks the fill type; a
// readable gradient replaces both colours with its start and end colours. Transparency arrives in
// percent, so 50 becomes 0.5.
void ReadFill(const Props& props, snapshot::FillRecord& fill) {
    auto style = Prop<drawing::FillStyle>(props, "FillStyle", drawing::FillStyle_NONE);
    fill.foreColor.rgb = Bgr(Prop<sal_Int32>(props, "FillColor", 0xFFFFFF));
    fill.backColor.rgb = 0xFFFFFF;
    fill.transparency = Prop<sal_Int16>(props, "FillTransparence", 0) / 100.0f;
    fill.visible = Tri(style != drawing::FillStyle_NONE);
    switch (style) {
        case drawing::FillStyle_GRADIENT: {
            fill.type = 3;
            awt::Gradient gradient;
            if (props->getPropertyValue("FillGradient") >>= gradient) {
                fill.foreColor.rgb = Bgr(gradient.StartColor);
                fill.backColor.rgb = Bgr(gradient.EndColor);
                fill.gradientColorType = 2;
                fill.gradientVariant = 1;
                // The gradient angle is in tenths of a degree, folded into half a turn: 900 gives
                // 90, 2700 also gives 90, 1350 gives 135 and 1800 gives 0.
                const int angle = (gradient.Angle / 10) % 180;
                switch (gradient.Style) {
                    case awt::GradientStyle_RADIAL:
                    case awt::GradientStyle_ELLIPTICAL:
                        fill.gradientStyle = 7;  // msoGradientFromCenter
                        break;
                    case awt::GradientStyle_SQUARE:
                    case awt::GradientStyle_RECT:
                        fill.gradientStyle = 5;  // msoGradientFromCorner
                        break;
                    default:
                        // Linear and axial gradients: exactly 0 gives style 1, exactly 90 gives 2,
                        // below 90 gives 3 and above 90 gives 4, so 45 gives 3 and 135 gives 4; an
                        // axial one also takes variant 3 instead of 1.
                        fill.gradientStyle = angle == 0 ? 1 : angle == 90 ? 2 : angle < 90 ? 3 : 4;
                        if (gradient.Style == awt::GradientStyle_AXIAL)
                            fill.gradientVariant = 3;
                }
            }
            break;
        }
        case drawing::FillStyle_HATCH:
            fill.type = 2;
            break;
        case drawing::FillStyle_BITMAP:
            fill.type = 6;
            break;
        default:
            fill.type = 1;
    }
}

// Maps a LibreOffice dash pattern to a dash style by its counts and lengths. Any pattern mixing
// dots and dashes is a dash-dot kind: one of each gives 5, two or more of either gives 6.
int32_t DashStyleOf(const drawing::LineDash& dash) {
    if (dash.Dots > 0 && dash.Dashes > 0)
        return dash.Dots >= 2 || dash.Dashes >= 2 ? 6 : 5;  // dash-dot-dot, dash-dot
    // With only one kind of element, its own length is compared with the gap: dashes use DashLen,
    // anything else DotLen.
    const int32_t length = dash.Dashes > 0 ? dash.DashLen : dash.DotLen;
    // Dots alone, none longer than 1.2 gaps, are round dots: DotLen 100 with Distance 100 gives 3,
    // while DotLen 150 falls through to 4.
    if (dash.Dashes == 0 && dash.Dots > 0 && length <= dash.Distance * 1.2)
        return 3;                               // msoLineRoundDot
    // Otherwise an element over three gaps long is a long dash: DashLen 400 with Distance 100
    // gives 7, DashLen 200 gives 4.
    return length > 3 * dash.Distance ? 7 : 4;  // msoLineLongDash, msoLineDash
}

// Picks an arrowhead from the marker's name alone. The fragments leave off the first letter so a
// capital or small initial both match, and the checks run in order, so a name holding both a
// circle and a Line fragment is an oval; any other non-empty name is a triangle.
int32_t ArrowheadOf(const std::string& name) {
    if (name.empty())
        return 1;  // msoArrowheadNone
    if (name.find("ircle") != std::string::npos)
        return 6;  // oval
    if (name.find("quare") != std::string::npos || name.find("iamond") != std::string::npos)
        return 5;  // diamond
    if (name.find("Line") != std::string::npos)
        return 4;  // open
    return 2;      // triangle
}

// The dash style is set only for dashed lines whose LineDash can be read; otherwise the record
// keeps its own value. A line without start or end marker has an empty name, so ArrowheadOf gives
// 1.
void ReadLine(const Props& props, snapshot::LineRecord& line) {
    auto style = Prop<drawing::LineStyle>(props, "LineStyle", drawing::LineStyle_NONE);
    line.visible = Tri(style != drawing::LineStyle_NONE);
    line.weight = Points(Prop<sal_Int32>(props, "LineWidth", 0));
    line.foreColor.rgb = Bgr(Prop<sal_Int32>(props, "LineColor", 0));
    line.backColor.rgb = 0xFFFFFF;
    line.transparency = Prop<sal_Int16>(props, "LineTransparence", 0) / 100.0f;
    if (style == drawing::LineStyle_DASH) {
        drawing::LineDash dash;
        if (props->getPropertyValue("LineDash") >>= dash)
            line.dashStyle = DashStyleOf(dash);
    }
    line.beginArrowheadStyle = ArrowheadOf(PropText(props, "LineStartName"));
    line.endArrowheadStyle = ArrowheadOf(PropText(props, "LineEndName"));
}

void ReadShadow(const Props& props, snapshot::ShadowRecord& shadow) {
    const bool on = Prop<sal_Bool>(props, "Shadow", false);
    shadow.visible = Tri(on);
    // Offsets, colour and transparency are read whether or not the shadow is on; only visibility
    // and type depend on it.
    shadow.type = on ? 6 : 0;  // msoShadow6: an offset copy behind the shape
    shadow.offsetX = Points(Prop<sal_Int32>(props, "ShadowXDistance", 0));
    shadow.offsetY = Points(Prop<sal_Int32>(props, "ShadowYDistance", 0));
    shadow.foreColor.rgb = Bgr(Prop<sal_Int32>(props, "ShadowColor", 0x808080));
    shadow.transparency = Prop<sal_Int16>(props, "ShadowTransparence", 0) / 100.0f;
}

// Nodes from a polygon with flags (1/100 mm on the page), in the object model's order:
// a curve segment gives its two control points and its end, all of segment type curve.
void AddNodes(const uno::Sequence<uno::Sequence<awt::Point>>& polygons,
              const uno::Sequence<uno::Sequence<drawing::PolygonFlags>>* flags,
              const ShapeRecord& shape, std::vector<snapshot::NodeRecord>& nodes) {
    // The outline as drawn is rotated; the object model's nodes are those of the
    // unrotated shape, which Rotation then turns about its centre.
    const double cx = shape.left + shape.width / 2, cy = shape.top + shape.height / 2;
    // Undoing the clockwise rotation: phi is its negative in radians, and each point turns by phi
    // about the centre taken from the record, so ReadGeometry must have run. Example: with
    // rotation 90, a point 10 right of the centre maps to x' = 0, y' = -10, that is 10 above it
    // with y growing downward.
    const double phi = -shape.rotation * M_PI / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    for (sal_Int32 p = 0; p < polygons.getLength(); ++p) {
        const auto& points = polygons[p];
        bool afterControl = false;
        for (sal_Int32 i = 0; i < points.getLength(); ++i) {
            // Missing flag sequences, or ones shorter than their polygon, count as plain points,
            // so plain polygons pass nullptr.
            const auto flag = flags && p < flags->getLength() && i < (*flags)[p].getLength()
                                  ? (*flags)[p][i]
                                  : drawing::PolygonFlags_NORMAL;
            snapshot::NodeRecord node;
            const double x = Points(points[i].X) - cx, y = Points(points[i].Y) - cy;
            node.x = static_cast<float>(cx + x * cosPhi - y * sinPhi);
            node.y = static_cast<float>(cy + x * sinPhi + y * cosPhi);
            // Control points and the point after them all belong to a curve segment; afterControl
            // carries that to the end point, which would otherwise read as a line.
            if (flag == drawing::PolygonFlags_CONTROL) {
                node.segmentType = 1;
                node.editingType = 1;
                afterControl = true;
            } else {
                // A polygon's first point has no incoming segment, so it is a line (0) even when
                // the previous polygon ended in a curve.
                node.segmentType = i > 0 && afterControl ? 1 : 0;
                node.editingType = flag == drawing::PolygonFlags_SMOOTH      ? 2
                                   : flag == drawing::PolygonFlags_SYMMETRIC ? 3
                                                                             : 1;
                afterControl = false;
            }
            if (i == 0 && p > 0)
                node.startsFigure = -1;
            // A line of no length (the engine repeats the start of a figure that already
            // ends there) adds nothing to the outline.
            if (i > 0 && node.segmentType == 0 && flag == drawing::PolygonFlags_NORMAL &&
                !nodes.empty() && std::fabs(nodes.back().x - node.x) < 0.01f &&
                std::fabs(nodes.back().y - node.y) < 0.01f) {
                continue;
            }
            nodes.push_back(node);
        }
    }
}

// Appends the outlines of a shape the engine rendered (a path shape, or a group of them)
// to `coords`, on the page in 1/100 mm.
void AddRenderedOutline(const uno::Reference<drawing::XShape>& rendered,
                        drawing::PolyPolygonBezierCoords& coords) {
    // A rendered group is walked member by member, depth-first; each member with a readable
    // PolyPolygonBezier adds its polygons, and others are passed over.
    if (!rendered.is())
        return;
    uno::Reference<drawing::XShapes> members(rendered, uno::UNO_QUERY);
    if (members.is()) {
        for (sal_Int32 i = 0; i < members->getCount(); ++i)
            AddRenderedOutline(
                uno::Reference<drawing::XShape>(members->getByIndex(i), uno::UNO_QUERY), coords);
        return;
    }
    Props props(rendered, uno::UNO_QUERY);
    if (!props.is() || !props->getPropertySetInfo()->hasPropertyByName("PolyPolygonBezier"))
        return;
    drawing::PolyPolygonBezierCoords part;
    if (!(props->getPropertyValue("PolyPolygonBezier") >>= part))
        return;
    // New polygons go after those already in coords, so several members' outlines accumulate in
    // drawing order.
    const sal_Int32 at = coords.Coordinates.getLength();
    const sal_Int32 count = part.Coordinates.getLength();
    coords.Coordinates.realloc(at + count);
    coords.Flags.realloc(at + count);
    for (sal_Int32 i = 0; i < count; ++i) {
        coords.Coordinates.getArray()[at + i] = part.Coordinates[i];
        // Where a part has fewer flag sequences than polygons, each missing one is a
        // default-valued sequence of its polygon's length, keeping Coordinates and Flags parallel
        // for AddNodes.
        coords.Flags.getArray()[at + i] =
            i < part.Flags.getLength()
                ? part.Flags[i]
                : uno::Sequence<drawing::PolygonFlags>(part.Coordinates[i].getLength());
    }
}

// Asks the custom-shape engine for the outline and turns it into nodes with AddNodes against the
// record's box and rotation. Returns false, having added no nodes, when there is no component
// context, no engine, or when both the line geometry and the rendered shape are empty.
bool NodesFromEngine(const uno::Reference<drawing::XShape>& shape, PageWalk& walk,
                     ShapeRecord& record) {
    if (!walk.context.is())
        return false;

    // The engine takes its parameters as one sequence of named values.
    beans::PropertyValue argument;
    argument.Name = "CustomShape";
    argument.Value <<= shape;
    uno::Sequence<uno::Any> arguments(1);
    // The argument list has one element: the sequence holding the single CustomShape property
    // value.
    arguments.getArray()[0] <<= uno::Sequence<beans::PropertyValue>(&argument, 1);
    uno::Reference<drawing::XCustomShapeEngine> engine(
        walk.context->getServiceManager()->createInstanceWithArgumentsAndContext(
            "com.sun.star.drawing.EnhancedCustomShapeEngine", arguments, walk.context),
        uno::UNO_QUERY);
    // Constructor-style services may take their arguments only through initialize.
    uno::Reference<lang::XInitialization> init(engine, uno::UNO_QUERY);
    if (init.is())
        init->initialize(arguments);
    if (!engine.is())
        return false;
    drawing::PolyPolygonBezierCoords coords = engine->getLineGeometry();
    // The line geometry leaves out figures that are filled but never stroked (OOXML
    // paths with stroke="0", as SmartArt writes them): the shape as the engine draws it
    // has them all.
    if (coords.Coordinates.getLength() == 0)
        AddRenderedOutline(engine->render(), coords);
    if (coords.Coordinates.getLength() == 0)
        return false;
    AddNodes(coords.Coordinates, &coords.Flags, record, record.nodes);
    return true;
}

// Without the shape engine: the geometry's path when its coordinates are plain numbers
// (freeforms drawn by hand usually are), scaled from the view box onto the shape.
bool NodesFromPath(const Props& props, ShapeRecord& record) {
    // Collects the ViewBox and the path's Coordinates, Segments and SubViewSize; unknown entries
    // are ignored. Any failure returns false and may leave some nodes already pushed, which
    // ReadNodes clears.
    uno::Sequence<beans::PropertyValue> geometry;
    if (!(props->getPropertyValue("CustomShapeGeometry") >>= geometry))
        return false;
    awt::Rectangle viewBox;
    uno::Sequence<drawing::EnhancedCustomShapeParameterPair> coordinates;
    uno::Sequence<drawing::EnhancedCustomShapeSegment> segments;
    uno::Sequence<awt::Size> subViews;
    for (const auto& item : geometry) {
        if (item.Name == "ViewBox") {
            item.Value >>= viewBox;
        } else if (item.Name == "Path") {
            uno::Sequence<beans::PropertyValue> path;
            item.Value >>= path;
            for (const auto& entry : path) {
                if (entry.Name == "Coordinates")
                    entry.Value >>= coordinates;
                else if (entry.Name == "Segments")
                    entry.Value >>= segments;
                else if (entry.Name == "SubViewSize")
                    entry.Value >>= subViews;
            }
        }
    }
    // An OOXML path has its own coordinate space (one per sub-path).
    if (subViews.getLength() > 1)
        return false;
    // A single sub-path size replaces the view box with a rectangle from (0, 0); a size with a
    // side of zero or less leaves the ViewBox in force.
    if (subViews.getLength() == 1 && subViews[0].Width > 0 && subViews[0].Height > 0)
        viewBox = awt::Rectangle(0, 0, subViews[0].Width, subViews[0].Height);
    // This check also keeps the divisions below away from zero.
    if (coordinates.getLength() == 0 || viewBox.Width <= 0 || viewBox.Height <= 0)
        return false;
    std::vector<std::pair<double, double>> points;
    for (const auto& pair : coordinates) {
        double x = 0, y = 0;
        if (pair.First.Type != drawing::EnhancedCustomShapeParameterType::NORMAL ||
            pair.Second.Type != drawing::EnhancedCustomShapeParameterType::NORMAL ||
            !(pair.First.Value >>= x) || !(pair.Second.Value >>= y)) {
            return false;
        }
        // Scaling onto the box: with ViewBox (0, 0, 21600, 21600), left 10 and width 100, x =
        // 10800 lands at 10 + 10800 * 100 / 21600 = 60. A parameter that is not a plain number
        // fails the whole path.
        points.emplace_back(record.left + (x - viewBox.X) * record.width / viewBox.Width,
                            record.top + (y - viewBox.Y) * record.height / viewBox.Height);
    }
    size_t at = 0;
    // take consumes the next point in order and returns false once the points run out; segments
    // meet their points purely by running count.
    auto take = [&](int32_t segment, bool move = false) {
        if (at >= points.size())
            return false;
        double x = points[at].first, y = points[at].second;
        // Mirroring reflects about the box's middle: with left 10 and width 100, x = 10 becomes 2
        // * 10 + 100 - 10 = 110, and x = 60 stays 60. WalkShapes reads the flips before this runs.
        if (record.horizontalFlip)
            x = 2 * record.left + record.width - x;
        if (record.verticalFlip)
            y = 2 * record.top + record.height - y;
        // A move starts a new figure (-1) unless it is the very first node.
        const int32_t figure = move && !record.nodes.empty() ? -1 : 0;
        record.nodes.push_back({1, segment, static_cast<float>(x), static_cast<float>(y), figure});
        ++at;
        return true;
    };
    for (const auto& segment : segments) {
        // A Count of zero or less still consumes one unit.
        const int32_t count = std::max<int32_t>(segment.Count, 1);
        switch (segment.Command) {
            case drawing::EnhancedCustomShapeSegmentCommand::MOVETO:
            case drawing::EnhancedCustomShapeSegmentCommand::LINETO:
                for (int32_t i = 0; i < count; ++i) {
                    const bool move =
                        i == 0 &&
                        segment.Command == drawing::EnhancedCustomShapeSegmentCommand::MOVETO;
                    if (!take(0, move))
                        return false;
                }
                break;
            case drawing::EnhancedCustomShapeSegmentCommand::CURVETO:
                // Each curve takes three points, two controls and its end, all of curve type, so a
                // CURVETO with Count 2 consumes six.
                for (int32_t i = 0; i < 3 * count; ++i) {
                    if (!take(1))
                        return false;
                }
                break;
            case drawing::EnhancedCustomShapeSegmentCommand::CLOSESUBPATH:
            case drawing::EnhancedCustomShapeSegmentCommand::ENDSUBPATH:
            case drawing::EnhancedCustomShapeSegmentCommand::NOFILL:
            case drawing::EnhancedCustomShapeSegmentCommand::NOSTROKE:
            // The escapes of a PowerPoint 97 path, kept by the import, draw nothing.
            case drawing::EnhancedCustomShapeSegmentCommand::UNKNOWN:
                break;
            default:
                return false;  // arcs and quadrants need the shape engine
        }
    }
    // Points left after the last segment are not used; no nodes at all counts as failure.
    return !record.nodes.empty();
}

// Whether the custom shape's geometry has a path of its own (an OOXML shape may come with
// an empty one, and SmartArt lines with no geometry at all).
bool HasPath(const Props& props) {
    // True when a Path entry's Coordinates can be read and hold at least one pair; no geometry, no
    // Path or no readable Coordinates give false.
    uno::Sequence<beans::PropertyValue> geometry;
    if (!(props->getPropertyValue("CustomShapeGeometry") >>= geometry))
        return false;
    for (const auto& item : geometry) {
        if (item.Name != "Path")
            continue;
        uno::Sequence<beans::PropertyValue> path;
        item.Value >>= path;
        for (const auto& entry : path) {
            uno::Sequence<drawing::EnhancedCustomShapeParameterPair> coordinates;
            if (entry.Name == "Coordinates" && (entry.Value >>= coordinates))
                return coordinates.getLength() > 0;
        }
    }
    return false;
}

// Custom shapes try the engine first, then their own path; other freeforms read their Bezier
// polygon or, failing that, a plain polygon, both through AddNodes.
void ReadNodes(const uno::Reference<drawing::XShape>& shape, const Props& props,
               const std::string& service, PageWalk& walk, ShapeRecord& record) {
    if (service.find("CustomShape") != std::string::npos) {
        if (NodesFromEngine(shape, walk, record))
            return;
        // Cleared before the path attempt so it starts empty, and again after a failed attempt so
        // partial nodes from take never survive.
        record.nodes.clear();
        if (!NodesFromPath(props, record)) {
            record.nodes.clear();
            // A freeform with neither fill nor line, no size or an empty path draws no
            // outline: nothing is lost.
            const bool drawn = (record.fill.visible || record.line.visible) &&
                               (record.width > 0 || record.height > 0) && HasPath(props);
            if (walk.warnings && drawn) {
                walk.warnings->push_back("the outline of freeform \"" + record.name +
                                         "\" could not be read; it is drawn as a picture");
            }
        }
        return;
    }
    drawing::PolyPolygonBezierCoords coords;
    if (props->getPropertyValue("PolyPolygonBezier") >>= coords) {
        AddNodes(coords.Coordinates, &coords.Flags, record, record.nodes);
        return;
    }
    drawing::PointSequenceSequence polygons;
    if (props->getPropertyValue("PolyPolygon") >>= polygons)
        AddNodes(polygons, nullptr, record, record.nodes);
}

// The first bytes of a media file: embedded media from the document's storage, linked
// media from a local file. Addresses that are not local files are not followed.
std::string MediaHead(const std::string& url, PageWalk& walk) {
    // Returns up to 12 bytes, the most ReadMedia's checks need; any other scheme, or a storage
    // that cannot be opened, gives an empty string.
    const std::string package = "vnd.sun.star.Package:";
    if (url.rfind(package, 0) == 0) {
        uno::Reference<document::XStorageBasedDocument> storageDocument(walk.document,
                                                                        uno::UNO_QUERY);
        if (!storageDocument.is())
            return {};
        uno::Reference<embed::XStorage> storage = storageDocument->getDocumentStorage();
        std::string path = url.substr(package.size());
        size_t slash;
        // Each segment before a slash names a nested storage: for
        // vnd.sun.star.Package:Media/a.mp3, storage Media is opened, then stream a.mp3 inside it.
        while (storage.is() && (slash = path.find('/')) != std::string::npos) {
            storage = storage->openStorageElement(
                rtl::OUString::fromUtf8(path.substr(0, slash).c_str()), embed::ElementModes::READ);
            path = path.substr(slash + 1);
        }
        if (!storage.is())
            return {};
        uno::Reference<io::XStream> stream = storage->openStreamElement(
            rtl::OUString::fromUtf8(path.c_str()), embed::ElementModes::READ);
        uno::Sequence<sal_Int8> bytes;
        stream->getInputStream()->readBytes(bytes, 12);
        return std::string(reinterpret_cast<const char*>(bytes.getConstArray()),
                           static_cast<size_t>(bytes.getLength()));
    }
    if (url.rfind("file://", 0) == 0) {
        std::ifstream file(url.substr(7), std::ios::binary);
        char head[12] = {};
        file.read(head, sizeof head);
        return std::string(head, static_cast<size_t>(file.gcount()));
    }
    return {};
}

std::string DecodeFileUrl(const std::string& url) {
    if (url.rfind("file://", 0) != 0)
        return url;
    std::string path;
    for (size_t i = 7; i < url.size(); ++i) {
        // A percent sign is decoded only with two characters after it; one nearer the end is
        // copied as it is.
        if (url[i] == '%' && i + 2 < url.size()) {
            path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

// Decides sound or movie, and which sound format, from the file's first bytes, then the MIME type,
// then the extension. Each byte source is read inside its own handler, so an unreadable medium
// only leaves head empty.
void ReadMedia(const Props& props, PageWalk& walk, ShapeRecord& record) {
    const std::string url = PropText(props, "MediaURL");
    const std::string mime = PropText(props, "MediaMimeType");
    std::string head;
    try {
        // An embedded medium is best read through the shape's own stream: the document's
        // storage holds it only in the office's own format, not in an imported .pptx.
        uno::Reference<io::XInputStream> stream;
        props->getPropertyValue("PrivateStream") >>= stream;
        if (stream.is()) {
            uno::Sequence<sal_Int8> bytes;
            stream->readBytes(bytes, 12);
            head.assign(reinterpret_cast<const char*>(bytes.getConstArray()),
                        static_cast<size_t>(bytes.getLength()));
            // The stream is rewound after peeking, when it can seek, so it is left at its start.
            uno::Reference<io::XSeekable> seekable(stream, uno::UNO_QUERY);
            if (seekable.is())
                seekable->seek(0);
        }
    } catch (const uno::Exception&) {
    }
    try {
        if (head.empty())
            head = MediaHead(url, walk);
    } catch (const uno::Exception&) {
    }
    // WAVE needs all 12 bytes: RIFF at offset 0 and WAVE at offset 8.
    const bool wave =
        head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WAVE") == 0;
    // MP3 (an ID3 tag, or an MPEG audio frame header): the office often gives no MIME type
    // for the embedded audio of a .pptx.
    auto byte = [&head](size_t i) { return static_cast<unsigned char>(head[i]); };
    // An MPEG frame header here means a first byte of all ones, the top three bits of the second
    // set, a layer field not zero and a bitrate index not all ones.
    const bool mp3 = head.size() >= 4 && (head.compare(0, 3, "ID3") == 0 ||
                                          (byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0 &&
                                           (byte(1) & 0x06) != 0 && (byte(2) & 0xF0) != 0xF0));
    // Without bytes or a MIME type, the file's extension tells.
    std::string extension = url.substr(url.find_last_of("./") + 1);
    // The extension is what follows the last dot or slash, lower-cased: Song.MP3 gives mp3, and a
    // URL with neither gives the whole URL.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::set<std::string> soundExtensions = {
        "mp3", "wav", "m4a", "aac", "ogg", "oga", "wma", "mid", "midi", "aif", "aiff", "flac"};
    // The extension counts only when no bytes were read; bytes that were read but match nothing
    // override it, while any audio MIME type still makes a sound.
    const bool midi = head.compare(0, 4, "MThd") == 0 || mime.find("midi") != std::string::npos ||
                      (head.empty() && (extension == "mid" || extension == "midi"));
    const bool sound = wave || mp3 || midi || mime.rfind("audio/", 0) == 0 ||
                       (head.empty() && soundExtensions.count(extension) != 0);
    record.mediaType = sound ? 2 : 3;  // ppMediaTypeSound, ppMediaTypeMovie
    // Format precedence: WAVE first, then MIDI; every other sound, MP3 included, is Other, and a
    // movie has none.
    record.sound.type = !sound ? snapshot::kSoundFormatNone
                        : wave ? snapshot::kSoundFormatWav
                        : midi ? snapshot::kSoundFormatMidi
                               : snapshot::kSoundFormatOther;
    record.sound.mediaUrl = url;
    // A linked sound or movie: its file is also the shape's link source.
    if (url.rfind("vnd.sun.star.Package:", 0) != 0) {
        // Any URL outside the package becomes the source, passed through DecodeFileUrl, which
        // leaves non-file URLs unchanged.
        record.sound.sourceFullName = DecodeFileUrl(url);
        record.linkSource = record.sound.sourceFullName;
    }
}

// Translates OnClick and its Bookmark target into the first of two action settings; the second
// stays default. Hyperlink actions (7) are also appended to walk.clickLinks.
void ReadAction(const Props& props, PageWalk& walk, ShapeRecord& record) {
    snapshot::ActionSettingRecord click;
    auto action = Prop<presentation::ClickAction>(props, "OnClick", presentation::ClickAction_NONE);
    const std::string target = PropText(props, "Bookmark");
    auto link = [&](const std::string& address) {
        click.action = 7;  // ppActionHyperlink
        const size_t hash = address.find('#');
        click.hyperlink.type = 1;
        click.hyperlink.address = address.substr(0, hash);
        if (hash != std::string::npos)
            click.hyperlink.subAddress = address.substr(hash + 1);
    };
    switch (action) {
        case presentation::ClickAction_PREVPAGE:
            click.action = 2;
            break;
        case presentation::ClickAction_NEXTPAGE:
            click.action = 1;
            break;
        case presentation::ClickAction_FIRSTPAGE:
            click.action = 3;
            break;
        case presentation::ClickAction_LASTPAGE:
            click.action = 4;
            break;
        case presentation::ClickAction_STOPPRESENTATION:
            click.action = 6;
            break;
        case presentation::ClickAction_BOOKMARK:
            // A slide of this deck, by name.
            click.action = 7;
            click.hyperlink.type = 1;
            // A slide jump keeps an empty address and puts the slide name in the sub-address.
            click.hyperlink.subAddress = target;
            break;
        case presentation::ClickAction_DOCUMENT:
            link(target);
            break;
        case presentation::ClickAction_PROGRAM:
            // .ppt links to addresses arrive as programs; nothing is ever run.
            if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) {
                // A target containing :// or starting with mailto: becomes a hyperlink; anything
                // else is kept only as the text to run.
                link(target);
            } else {
                click.action = 9;  // ppActionRunProgram
                click.run = target;
            }
            break;
        case presentation::ClickAction_MACRO:
            click.action = 8;
            click.run = target;
            break;
        case presentation::ClickAction_VERB:
            click.action = 11;
            break;
        case presentation::ClickAction_SOUND:
            click.soundType = 2;
            click.soundName = DecodeFileUrl(target);
            break;
        default:
            break;
    }
    if (click.action == 7)
        walk.clickLinks.push_back(click.hyperlink);
    record.actionSettings = {click, snapshot::ActionSettingRecord{}};
}

// True when the geometry's TextPath group has TextPath set. It also copies the geometry's Type
// into geometryType even when the answer is false, and WalkShapes uses that as the office kind.
bool IsFontwork(const Props& props, std::string& geometryType) {
    uno::Sequence<beans::PropertyValue> geometry;
    if (!(props->getPropertyValue("CustomShapeGeometry") >>= geometry))
        return false;
    bool fontwork = false;
    for (const auto& item : geometry) {
        if (item.Name == "Type") {
            rtl::OUString type;
            item.Value >>= type;
            geometryType = Utf8(type);
        } else if (item.Name == "TextPath") {
            uno::Sequence<beans::PropertyValue> path;
            item.Value >>= path;
            for (const auto& entry : path) {
                if (entry.Name == "TextPath")
                    entry.Value >>= fontwork;
            }
        }
    }
    return fontwork;
}

// Auto-size is 1 only when the frame grows in height; word wrap defaults to on. Vertical CENTER
// gives 3, BOTTOM 4, anything else 1; horizontal CENTER gives 2, every other value 1.
void ReadTextFrameProps(const Props& props, snapshot::TextFrameRecord& frame) {
    frame.marginLeft = Points(Prop<sal_Int32>(props, "TextLeftDistance", 0));
    frame.marginRight = Points(Prop<sal_Int32>(props, "TextRightDistance", 0));
    frame.marginTop = Points(Prop<sal_Int32>(props, "TextUpperDistance", 0));
    frame.marginBottom = Points(Prop<sal_Int32>(props, "TextLowerDistance", 0));
    frame.autoSize = Prop<sal_Bool>(props, "TextAutoGrowHeight", false) ? 1 : 0;
    frame.wordWrap = Tri(Prop<sal_Bool>(props, "TextWordWrap", true));
    switch (Prop<drawing::TextVerticalAdjust>(props, "TextVerticalAdjust",
                                              drawing::TextVerticalAdjust_TOP)) {
        case drawing::TextVerticalAdjust_CENTER:
            frame.verticalAnchor = 3;
            break;
        case drawing::TextVerticalAdjust_BOTTOM:
            frame.verticalAnchor = 4;
            break;
        default:
            frame.verticalAnchor = 1;
    }
    frame.horizontalAnchor =
        Prop<drawing::TextHorizontalAdjust>(props, "TextHorizontalAdjust",
                                            drawing::TextHorizontalAdjust_BLOCK) ==
                drawing::TextHorizontalAdjust_CENTER
            ? 2
            : 1;
}

// A table's cells, row by row, each as a text box holding the cell's text (a cell merged
// into another holds none).
void ReadTable(const Props& props, PageWalk& walk, ShapeRecord& record) {
    // The Model must offer both cell access and row and column counts, or nothing is recorded.
    // Cells are stored row-major, so cell (row, column) sits at row * columns + column: in a 2 by
    // 3 table, row 1, column 2 is index 5.
    uno::Reference<table::XCellRange> cells(Prop<uno::Reference<uno::XInterface>>(props, "Model"),
                                            uno::UNO_QUERY);
    uno::Reference<table::XColumnRowRange> size(cells, uno::UNO_QUERY);
    if (!cells.is() || !size.is())
        return;
    const sal_Int32 rows = size->getRows()->getCount();
    const sal_Int32 columns = size->getColumns()->getCount();
    record.tableRows = rows;
    record.tableColumns = columns;
    record.cells.reserve(static_cast<size_t>(rows * columns));
    for (sal_Int32 row = 0; row < rows; ++row) {
        for (sal_Int32 column = 0; column < columns; ++column) {
            record.cells.emplace_back();
            ShapeRecord& cell = record.cells.back();
            cell.type = msoTextBox;
            // Names count from 1: the first cell is Cell 1,1.
            cell.name = "Cell " + std::to_string(row + 1) + "," + std::to_string(column + 1);
            cell.page = record.page;
            // getCellByPosition takes the column first, then the row.
            uno::Reference<text::XText> text(cells->getCellByPosition(column, row), uno::UNO_QUERY);
            if (text.is()) {
                cell.hasTextFrame = -1;
                // A cell's paragraphs enumerate as none until its text has been asked for
                // once (LibreOffice 7.4 sets up a cell's text on first use).
                text->getString();
                // Cells are not added to walk.shapes and get no id, only the table's page.
                WalkText(text, cell.textFrame, walk.hyperlinks);
            }
        }
    }
}

}  // namespace

// Walks one level into out and recurses into groups. path is the index chain of the enclosing
// groups, to which each shape's own index is appended. Ids count every shape of the walk in
// visiting order across levels, and a group takes its id before its members.
void WalkShapes(const uno::Reference<drawing::XShapes>& shapes, PageWalk& walk,
                const std::vector<int32_t>& path, std::vector<ShapeRecord>& out) {
    const sal_Int32 count = shapes->getCount();
    // Reserving the level up front keeps out from reallocating in the loop, so record references
    // and the pointers stored in walk.shapes stay valid.
    out.reserve(static_cast<size_t>(count));
    for (sal_Int32 i = 0; i < count; ++i) {
        uno::Reference<drawing::XShape> shape(shapes->getByIndex(i), uno::UNO_QUERY);
        if (!shape.is())
            continue;
        out.emplace_back();
        ShapeRecord& record = out.back();
        record.page = walk.page;
        record.path = path;
        record.path.push_back(i);
        // zOrderPosition counts from 1 within this level only.
        record.zOrderPosition = i + 1;
        Props props(shape, uno::UNO_QUERY);
        const std::string service = ServiceOf(shape);
        record.officeKind = service;
        record.name = PropText(props, "Name");
        record.alternativeText = PropText(props, "Description");
        record.title = PropText(props, "Title");
        // The id is taken before the shape joins walk.shapes, so the first shape of the walk gets
        // 1.
        record.id = static_cast<int32_t>(walk.shapes.size()) + 1;
        record.visible = Tri(Prop<sal_Bool>(props, "Visible", true));
        std::string geometryType;
        const bool custom = service.find("CustomShape") != std::string::npos;
        const bool fontwork = custom && IsFontwork(props, geometryType);
        if (custom)
            record.officeKind = geometryType;
        snapshot::ShapeKind kind =
            snapshot::KindOf(service, geometryType, fontwork, walk.titleSlide);
        // A custom shape with neither a preset nor a path of its own is drawn by the office
        // as its default geometry, a rectangle (SmartArt writes its connecting lines so).
        if (custom && geometryType.empty() && !fontwork && !HasPath(props)) {
            kind.type = msoAutoShape;
            kind.autoShapeType = 1;  // msoShapeRectangle
        }
        record.type = kind.type;
        record.autoShapeType = kind.autoShapeType;
        record.placeholderType = kind.placeholderType;
        record.connector = kind.connector;
        // A title or body written top to bottom is the vertical title or body placeholder.
        if ((kind.placeholderType == ppPlaceholderTitle ||
             kind.placeholderType == ppPlaceholderBody) &&
            Prop<text::WritingMode>(props, "TextWritingMode", text::WritingMode_LR_TB) ==
                text::WritingMode_TB_RL) {
            record.placeholderType = kind.placeholderType == ppPlaceholderTitle
                                         ? ppPlaceholderVerticalTitle
                                         : ppPlaceholderVerticalBody;
        }
        // A rectangle with any positive corner radius counts as a rounded rectangle.
        if (kind.type == msoAutoShape && service.find("RectangleShape") != std::string::npos &&
            Prop<sal_Int32>(props, "CornerRadius", 0) > 0) {
            record.autoShapeType = 5;  // msoShapeRoundedRectangle
        }
        // The pair starts with no record; the pointer is set at the end of the loop, once reading
        // is done.
        walk.shapes.emplace_back(shape, nullptr);
        const size_t self = walk.shapes.size() - 1;
        // Box, rotation and mirroring come before ReadNodes, which uses them; fill and line do
        // too, since its warning depends on them.
        ReadGeometry(shape, props, record);
        if (custom) {
            // A custom shape keeps its mirroring in its geometry, not as properties.
            uno::Sequence<beans::PropertyValue> geometry;
            props->getPropertyValue("CustomShapeGeometry") >>= geometry;
            for (const auto& item : geometry) {
                bool mirrored = false;
                if (item.Name == "MirroredX" && (item.Value >>= mirrored))
                    record.horizontalFlip = Tri(mirrored);
                else if (item.Name == "MirroredY" && (item.Value >>= mirrored))
                    record.verticalFlip = Tri(mirrored);
            }
        }
        ReadFill(props, record.fill);
        ReadLine(props, record.line);
        ReadShadow(props, record.shadow);
        // Groups recurse into their groupItems and take no click action; other shapes read theirs
        // only when the walk asks for links.
        if (kind.type == msoGroup) {
            uno::Reference<drawing::XShapes> members(shape, uno::UNO_QUERY);
            if (members.is())
                WalkShapes(members, walk, record.path, record.groupItems);
        } else if (walk.shapeLinks) {
            ReadAction(props, walk, record);
        }
        // A picture whose graphic URL is a local file becomes a linked picture, its decoded path
        // the source.
        if (kind.type == msoLinkedPicture || kind.type == msoPicture) {
            const std::string url = PropText(props, "GraphicURL");
            if (url.rfind("file://", 0) == 0) {
                record.type = msoLinkedPicture;
                record.linkSource = DecodeFileUrl(url);
            }
        }
        if (kind.type == msoEmbeddedOLEObject) {
            const std::string clsid = PropText(props, "CLSID");
            // Only this class id makes an embedded object a chart; any other stays an OLE object.
            if (clsid == "12dcae26-281f-416f-a234-c3086127382e") {
                record.type = msoChart;
                record.hasChart = -1;
            }
        }
        // LibreOffice names every media object of a presentation a presentation object
        // ("presentation.MediaShape"), placeholder or not: one with content is a media
        // object, as the object model reports media.
        if (kind.placeholderType == ppPlaceholderMediaClip &&
            !Prop<sal_Bool>(props, "IsEmptyPresentationObject", false)) {
            // kind changes with the record so the table, media and text checks below see a media
            // object, which sends it to ReadMedia.
            record.type = kind.type = msoMedia;
            record.placeholderType = kind.placeholderType = 0;
        }
        // The table flag follows the kind, but cells are read whenever the service is a table
        // shape.
        if (kind.type == msoTable || kind.placeholderType == ppPlaceholderTable)
            record.hasTable = -1;
        if (service.find("TableShape") != std::string::npos)
            ReadTable(props, walk, record);
        if (kind.type == msoMedia || kind.placeholderType == ppPlaceholderMediaClip)
            ReadMedia(props, walk, record);
        if (kind.type == msoFreeform && walk.outlines)
            ReadNodes(shape, props, service, walk, record);
        // OOXML text boxes arrive as rectangles like any other: a rectangle with text and
        // neither fill nor line is one (drawn alike either way: text, no picture).
        uno::Reference<text::XText> text(shape, uno::UNO_QUERY);
        // Only custom shapes classed as plain rectangles qualify; the text is read last, only once
        // every other condition holds.
        if (custom && record.type == msoAutoShape && record.autoShapeType == 1 &&
            !record.fill.visible && !record.line.visible && text.is() &&
            !text->getString().isEmpty()) {
            record.type = msoTextBox;
        }
        // Text is read for auto shapes and text boxes by current type, so converted rectangles
        // count, for freeforms and text effects by kind, for placeholders of type up to 4, and for
        // any shape whose placeholder type is 13 or more.
        const bool textual = record.type == msoAutoShape || record.type == msoTextBox ||
                             kind.type == msoFreeform || kind.type == msoTextEffect ||
                             (kind.type == msoPlaceholder && kind.placeholderType <= 4) ||
                             kind.placeholderType >= 13;
        if (textual && text.is()) {
            record.hasTextFrame = -1;
            ReadTextFrameProps(props, record.textFrame);
            WalkText(text, record.textFrame, walk.hyperlinks);
            if (kind.type == msoTextEffect) {
                auto& effect = record.textEffect;
                // A text effect's text is its paragraphs joined by carriage returns, so A and B
                // give A\rB; its font is that of the first paragraph's first run, if any.
                for (const auto& paragraph : record.textFrame.paragraphs) {
                    if (!effect.text.empty())
                        effect.text += '\r';
                    effect.text += paragraph.text;
                }
                if (!record.textFrame.paragraphs.empty() &&
                    !record.textFrame.paragraphs.front().runs.empty()) {
                    const auto& font = record.textFrame.paragraphs.front().runs.front().font;
                    effect.fontName = font.name;
                    effect.fontSize = font.size;
                    effect.fontBold = font.bold;
                    effect.fontItalic = font.italic;
                }
                effect.presetShape = 1;  // msoTextEffectShapePlainText
            }
        }
        // The record is complete, group members included, so the pair now points at it.
        walk.shapes[self].second = &record;
    }
}

}  // namespace lv::office::reader
