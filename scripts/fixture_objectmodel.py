"""The object-model fixture deck (tests/fixtures/decks/objectmodel.*), made by
make-fixtures.py: every kind of shape the reader tells apart, with the values the office
layer's table tests expect (tests/office/ObjectModelLibreOfficeTest.cpp holds the same
values)."""

import uno
from com.sun.star.awt import Point
from com.sun.star.drawing import PolyPolygonBezierCoords


def enum(kind, value):
    return uno.Enum("com.sun.star." + kind, value)


def named(shape, name):
    shape.Name = name
    return shape


def group(deck, page, shapes, name):
    collection = deck.office.create("com.sun.star.drawing.ShapeCollection")
    for shape in shapes:
        collection.add(shape)
    return named(page.group(collection), name)


def build_objectmodel(deck, layouts):
    doc = deck.doc
    title_layout, content_layout, title_only = layouts

    # 1: a title slide.
    s = deck.slide(title_layout)
    deck.title(s, "Object model")
    deck.subtitle(s, "Every kind of shape")

    # 2: shapes.
    s = deck.slide(title_only)
    deck.title(s, "Shapes")
    box = named(deck.add(s, "RectangleShape", 2540, 5080, 5080, 2540, FillColor=0xFF0000,
                         LineColor=0x0000FF, LineWidth=127), "Red box")
    box.RotateAngle = 3000  # 30 degrees counter-clockwise: Rotation 330
    named(deck.add(s, "EllipseShape", 10160, 5080, 2540, 2540, FillColor=0x00FF00,
                   LineStyle=enum("drawing.LineStyle", "NONE")), "Green oval")
    named(deck.add(s, "LineShape", 2540, 10160, 5080, 0), "Line")
    inner = group(deck, s, [named(deck.add(s, "RectangleShape", 15240, 5080, 1270, 1270),
                                  "Deep box"),
                            named(deck.add(s, "RectangleShape", 17780, 5080, 1270, 1270),
                                  "Deep box 2")], "Inner group")
    middle = group(deck, s, [inner, named(deck.add(s, "RectangleShape", 15240, 7620, 1270,
                                                   1270), "Middle box")], "Middle group")
    group(deck, s, [middle, named(deck.add(s, "RectangleShape", 17780, 7620, 1270, 1270),
                                  "Outer box")], "Outer group")
    freeform = named(doc.createInstance("com.sun.star.drawing.ClosedBezierShape"),
                     "Freeform")
    s.add(freeform)
    coords = PolyPolygonBezierCoords()
    points = [(10160, 10160), (15240, 10160), (16510, 11430), (16510, 12700),
              (15240, 13970), (10160, 13970), (10160, 10160)]
    flags = ["NORMAL", "NORMAL", "CONTROL", "CONTROL", "NORMAL", "NORMAL", "NORMAL"]
    coords.Coordinates = (tuple(Point(x, y) for x, y in points),)
    coords.Flags = (tuple(enum("drawing.PolygonFlags", f) for f in flags),)
    freeform.PolyPolygonBezier = coords
    freeform.FillColor = 0x808080
    link = deck.text_box(s, "Read ", 2540, 15240, 10160, 1270, size=20)
    field = doc.createInstance("com.sun.star.text.TextField.URL")
    field.URL = "https://example.org/page#part"
    field.Representation = "the example"
    text = link.Text
    text.insertTextContent(text.getEnd(), field, False)
    named(link, "Link box")
    named(deck.add(s, "RectangleShape", 15240, 15240, 2540, 1270,
                   OnClick=enum("presentation.ClickAction", "NEXTPAGE")), "Next button")
    named(deck.add(s, "RectangleShape", 19050, 15240, 2540, 1270,
                   OnClick=enum("presentation.ClickAction", "DOCUMENT"),
                   Bookmark="https://example.org/"), "Web button")

    # 3: bullets on a background of its own, after a wipe to the right.
    s = deck.slide(content_layout)
    deck.title(s, "Bullets")
    deck.bullets(s, [(0, "One"), (1, "Two"), (0, "Three")])
    background = doc.createInstance("com.sun.star.drawing.Background")
    background.FillStyle = enum("drawing.FillStyle", "SOLID")
    background.FillColor = 0x336699
    s.Background = background
    s.TransitionType = 1  # BARWIPE
    s.TransitionSubtype = 1  # LEFTTORIGHT
    s.TransitionDirection = True
    s.Speed = enum("presentation.AnimationSpeed", "FAST")

    # 4: a second master, a cover from the right, and an advance after 3 s.
    s = deck.slide(title_only)
    deck.title(s, "Second master")
    masters = doc.MasterPages
    second = masters.insertNewByIndex(masters.Count)
    second.Name = "Second master"
    s.MasterPage = second
    s.TransitionType = 36  # SLIDEWIPE
    s.TransitionSubtype = 99  # FROMRIGHT
    s.TransitionDirection = True
    deck.advance_after(s, 3.0)
    return deck
