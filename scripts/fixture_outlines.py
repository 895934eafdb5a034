#!/usr/bin/python3
"""The outline fixture decks (tests/fixtures/decks/outlines.*): custom shapes whose
outline only the office's shape engine can give (arcs, quarter ellipses, equations and
adjustment values, two figures, rotation and a flip), each beside the outline LibreOffice
itself makes of it (the same shape turned into a Bézier shape by the office's own
conversion), named "<name> outline". tests/office/ObjectModelLibreOfficeTest.cpp compares
the reader's nodes of each shape with its outline.

    /usr/bin/python3 scripts/fixture_outlines.py   (or make-fixtures.py, with every deck)
"""

import os
import sys

import uno
from com.sun.star.awt import Point, Rectangle, Size
from com.sun.star.drawing import (EnhancedCustomShapeParameter,
                                  EnhancedCustomShapeParameterPair,
                                  EnhancedCustomShapeSegment)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lo_office import Office, file_url, props  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DECKS = os.path.join(ROOT, "tests", "fixtures", "decks")
FILTERS = {".odp": "impress8", ".pptx": "Impress Office Open XML", ".ppt": "MS PowerPoint 97"}

# EnhancedCustomShapeSegmentCommand and EnhancedCustomShapeParameterType values.
MOVETO, LINETO, CLOSE, END, ARCTO, QUADRANT_X, QUADRANT_Y = 1, 2, 4, 5, 10, 14, 15
NORMAL, EQUATION, ADJUSTMENT = 0, 1, 2


def value(v):
    """A path parameter: a number, "@n" for equation n, "$n" for adjustment value n."""
    p = EnhancedCustomShapeParameter()
    if isinstance(v, str):
        p.Type = EQUATION if v[0] == "@" else ADJUSTMENT
        p.Value = uno.Any("long", int(v[1:]))
    else:
        p.Type = NORMAL
        p.Value = uno.Any("long", v)
    return p


def pair(x, y):
    pp = EnhancedCustomShapeParameterPair()
    pp.First = value(x)
    pp.Second = value(y)
    return pp


def segment(command, count):
    s = EnhancedCustomShapeSegment()
    s.Command = command
    s.Count = count
    return s


def geometry(points, segments, equations=(), adjustments=()):
    adjusted = []
    for a in adjustments:
        v = uno.createUnoStruct("com.sun.star.drawing.EnhancedCustomShapeAdjustmentValue")
        v.Value = uno.Any("long", a)
        v.State = uno.Enum("com.sun.star.beans.PropertyState", "DIRECT_VALUE")
        adjusted.append(v)
    # Typed sequences: the shape engine reads none of them from a sequence of anys.
    path = props(Coordinates=uno.Any("[]com.sun.star.drawing.EnhancedCustomShapeParameterPair",
                                     tuple(pair(x, y) for x, y in points)),
                 Segments=uno.Any("[]com.sun.star.drawing.EnhancedCustomShapeSegment",
                                  tuple(segment(c, n) for c, n in segments)))
    return props(Type="non-primitive", ViewBox=Rectangle(0, 0, 21600, 21600),
                 Equations=uno.Any("[]string", tuple(equations)),
                 AdjustmentValues=uno.Any("[]com.sun.star.drawing.EnhancedCustomShapeAdjustmentValue",
                                          tuple(adjusted)),
                 Path=uno.Any("[]com.sun.star.beans.PropertyValue", path))


# A box whose corners are quarter ellipses of a radius set by an adjustment value through
# equations: @0 = $0, @1 = 21600 - $0.
ROUNDED = geometry(
    [("@0", 0), ("@1", 0), (21600, "@0"), (21600, "@1"), ("@1", 21600), ("@0", 21600),
     (0, "@1"), (0, "@0"), ("@0", 0)],
    [(MOVETO, 1), (LINETO, 1), (QUADRANT_X, 1), (LINETO, 1), (QUADRANT_Y, 1), (LINETO, 1),
     (QUADRANT_X, 1), (LINETO, 1), (QUADRANT_Y, 1), (CLOSE, 0), (END, 0)],
    equations=("$0", "21600-$0"), adjustments=(5400,))

# A ring: two circles of quarter ellipses, the second a figure of its own.
RING = geometry(
    [(10800, 0), (21600, 10800), (10800, 21600), (0, 10800), (10800, 0),
     (10800, 5400), (16200, 10800), (10800, 16200), (5400, 10800), (10800, 5400)],
    [(MOVETO, 1), (QUADRANT_X, 1), (QUADRANT_Y, 1), (QUADRANT_X, 1), (QUADRANT_Y, 1),
     (CLOSE, 0), (END, 0),
     (MOVETO, 1), (QUADRANT_X, 1), (QUADRANT_Y, 1), (QUADRANT_X, 1), (QUADRANT_Y, 1),
     (CLOSE, 0), (END, 0)])

# A box with one rounded corner drawn as an arc between two vectors of its bounding
# ellipse, as PowerPoint 97 freeforms store their arcs.
ARC_BOX = geometry(
    [(5400, 0), (0, 0), (10800, 10800), (5400, 0), (0, 5400), (0, 21600), (21600, 21600),
     (21600, 0)],
    [(MOVETO, 1), (ARCTO, 1), (LINETO, 3), (CLOSE, 0), (END, 0)])

# name, geometry, left, top, width, height (1/100 mm), rotation (1/100 degree, counter-
# clockwise), mirrored horizontally
SHAPES = [
    ("Rounded", ROUNDED, 1270, 2540, 7620, 5080, 0, False),
    ("Ring", RING, 10160, 2540, 5080, 5080, 0, False),
    ("Arc box", ARC_BOX, 17780, 2540, 5080, 3810, 0, False),
    ("Turned arc box", ARC_BOX, 2540, 10160, 5080, 3810, 3000, False),
    ("Mirrored arc box", ARC_BOX, 10160, 10160, 5080, 3810, 0, True),
]


def place(shape, geo, x, y, w, h, angle):
    shape.CustomShapeGeometry = geo
    shape.Position = Point(x, y)
    shape.Size = Size(w, h)
    if angle:
        shape.RotateAngle = angle


def outline_of(office, doc, page, geo, x, y, w, h, angle):
    """The office's own Bézier outline of a shape: a copy placed alike, converted."""
    copy = doc.createInstance("com.sun.star.drawing.CustomShape")
    page.add(copy)
    place(copy, geo, x, y, w, h, angle)
    controller = doc.CurrentController
    controller.setCurrentPage(page)
    controller.select(copy)
    dispatcher = office.create("com.sun.star.frame.DispatchHelper")
    dispatcher.executeDispatch(controller.Frame, ".uno:ChangeBezier", "", 0, ())
    converted = controller.Selection.getByIndex(0)
    # A shape of several figures may come back as a group of one Bézier shape each.
    if not converted.ShapeType.endswith(("BezierShape", "PolyPolygonShape", "GroupShape")):
        raise RuntimeError("the office did not convert a shape (%s)" % converted.ShapeType)
    return converted


def build(office):
    doc = office.new_presentation()
    page = doc.DrawPages.getByIndex(0)
    for name, geo, x, y, w, h, angle, mirrored in SHAPES:
        shape = doc.createInstance("com.sun.star.drawing.CustomShape")
        page.add(shape)
        shape.Name = name
        if mirrored:
            geo = tuple(geo) + tuple(props(MirroredX=True))
        place(shape, geo, x, y, w, h, angle)
        shape.FillColor = 0x3366CC
        outline = outline_of(office, doc, page, geo, x, y, w, h, angle)
        outline.Name = name + " outline"
        parts = [outline.getByIndex(i) for i in range(outline.Count)] \
            if outline.ShapeType.endswith("GroupShape") else [outline]
        for part in parts:
            part.FillStyle = uno.Enum("com.sun.star.drawing.FillStyle", "NONE")
            part.LineColor = 0xFF0000
    return doc


def make_outline_decks(office):
    doc = build(office)
    try:
        for ext in (".odp", ".pptx", ".ppt"):
            path = os.path.join(DECKS, "outlines" + ext)
            doc.storeToURL(file_url(path + ".part"), props(FilterName=FILTERS[ext], Overwrite=True))
            os.replace(path + ".part", path)
    finally:
        doc.close(True)


def main():
    office = Office("lvfixtures")
    try:
        make_outline_decks(office)
    finally:
        office.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
