"""The object-model fixture deck (tests/fixtures/decks/objectmodel.*), made by
make-fixtures.py: every kind of shape the reader tells apart, with the values the office
layer's table tests expect (tests/office/ObjectModelLibreOfficeTest.cpp holds the same
values)."""

import os
import re
import shutil
import zipfile

import uno
from com.sun.star.awt import Point, Size
from com.sun.star.drawing import PolyPolygonBezierCoords

from fixture_animated import FLY_FROM_LEFT, make_tone, timing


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

    # 5: a placeholder of every kind the office keeps, each at its own place.
    s = deck.slide(title_only)
    deck.title(s, "Placeholders")
    for i, kind in enumerate(PLACEHOLDERS):
        shape = doc.createInstance("com.sun.star.presentation." + kind)
        s.add(shape)
        shape.Position = Point(1270 + (i % 5) * 5080, 5080 + (i // 5) * 5080)
        shape.Size = Size(4445, 3810)
        named(shape, kind)

    # 6: a vertical title and body (Impress's "vertical title, vertical text" layout).
    s = deck.slide(LAYOUT_VERTICAL)
    deck.title(s, "Vertical")
    deck.bullets(s, [(0, "Down")])

    # 7: a list numbered "1." from 3, and one lettered "a)".
    s = deck.slide(content_layout)
    deck.title(s, "Numbered")
    body = deck.bullets(s, [(0, "Three"), (0, "Four")])
    number(body, 4, "", ".", 3)  # ARABIC
    box = deck.text_box(s, "First\nSecond", 2540, 13970, 10160, 2540)
    named(box, "Lettered")
    number(box, 1, "", ")", 1)  # CHARS_LOWER_LETTER
    return deck


# The presentation objects slide 5 holds, by their service names.
PLACEHOLDERS = ["ChartShape", "TableShape", "GraphicObjectShape", "OLE2Shape", "DateTimeShape",
                "FooterShape", "SlideNumberShape", "HeaderShape", "MediaShape", "CalcShape"]
LAYOUT_VERTICAL = 28


def number(shape, numbering_type, prefix, suffix, start):
    """Numbers every paragraph of `shape` at the first level."""
    rules = shape.Text.createEnumeration().nextElement().NumberingRules
    level = list(rules.getByIndex(0))
    for item in level:
        if item.Name == "NumberingType":
            item.Value = numbering_type
        elif item.Name == "Prefix":
            item.Value = prefix
        elif item.Name == "Suffix":
            item.Value = suffix
        elif item.Name == "StartWith":
            item.Value = start
    uno.invoke(rules, "replaceByIndex",
               (0, uno.Any("[]com.sun.star.beans.PropertyValue", tuple(level))))
    paragraphs = shape.Text.createEnumeration()
    while paragraphs.hasMoreElements():
        paragraph = paragraphs.nextElement()
        paragraph.NumberingRules = rules
        paragraph.NumberingLevel = 0
        paragraph.NumberingIsNumber = True


# The linked sound of objectmodel-media.pptx: a file beside the deck, named relatively.
LINKED_TONE = "objectmodel-tone.wav"


def build_media(deck, layouts, work):
    """objectmodel-media.pptx before finish_media: a list built by paragraph on the first
    master, then a title-layout slide on a second master with a linked and an embedded
    WAVE sound. Returns the deck."""
    title_layout, content_layout, _ = layouts
    s = deck.slide(content_layout)
    deck.title(s, "Built by paragraph")
    named(deck.bullets(s, [(0, "Alpha"), (1, "Beta"), (0, "Gamma")]), "Built list")

    s = deck.slide(title_layout)
    deck.title(s, "Sounds")
    deck.subtitle(s, "A linked and an embedded tone")
    masters = deck.doc.MasterPages
    second = masters.insertNewByIndex(masters.Count)
    second.Name = "Title master"
    s.MasterPage = second
    s.Layout = title_layout
    for name, x, frequency in (("Linked tone", 2540, 440), ("Embedded tone", 7620, 660)):
        path = os.path.join(work, name.split()[0].lower() + "-tone.wav")
        make_tone(path, 0.5, frequency)
        media = named(deck.doc.createInstance("com.sun.star.presentation.MediaShape"), name)
        s.add(media)
        media.Position = Point(x, 12700)
        media.Size = Size(2540, 2540)
        media.MediaURL = uno.systemPathToFileUrl(path)
    return deck


def paragraph_timing(spid, clicks):
    """A slide's p:timing, as PowerPoint writes it, that builds shape `spid` by paragraph,
    flying in from the left: `clicks` lists the paragraph indexes each click shows."""
    ids = iter(range(3, 1000))
    steps = []
    for paragraphs in clicks:
        a, b = next(ids), next(ids)
        effects = []
        for k, paragraph in enumerate(paragraphs):
            c, d, n1, n2 = (next(ids) for _ in range(4))
            target = ('<p:spTgt spid="%s"><p:txEl><p:pRg st="%d" end="%d"/></p:txEl></p:spTgt>'
                      % (spid, paragraph, paragraph))
            behaviours = FLY_FROM_LEFT[2].format(n1=n1, n2=n2, spid=spid)
            effects.append((
                '<p:par><p:cTn id="{c}" presetID="2" presetClass="entr" presetSubtype="8" '
                'fill="hold" grpId="0" nodeType="{node}"><p:stCondLst><p:cond delay="0"/>'
                '</p:stCondLst><p:childTnLst><p:set><p:cBhvr><p:cTn id="{d}" dur="1" '
                'fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst></p:cTn><p:tgtEl>'
                '<p:spTgt spid="{spid}"/></p:tgtEl><p:attrNameLst><p:attrName>'
                'style.visibility</p:attrName></p:attrNameLst></p:cBhvr><p:to><p:strVal '
                'val="visible"/></p:to></p:set>{behaviours}</p:childTnLst></p:cTn></p:par>')
                .format(c=c, d=d, spid=spid, behaviours=behaviours,
                        node="clickEffect" if k == 0 else "withEffect")
                .replace('<p:spTgt spid="%s"/>' % spid, target))
        steps.append('<p:par><p:cTn id="%d" fill="hold"><p:stCondLst><p:cond delay='
                     '"indefinite"/></p:stCondLst><p:childTnLst><p:par><p:cTn id="%d" '
                     'fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst>'
                     '<p:childTnLst>%s</p:childTnLst></p:cTn></p:par></p:childTnLst>'
                     '</p:cTn></p:par>' % (a, b, "".join(effects)))
    main = '<p:cTn id="2" dur="indefinite" nodeType="mainSeq"><p:childTnLst>'
    whole = timing([]).replace(main, main + "".join(steps))
    return whole.replace("</p:tnLst>", '</p:tnLst><p:bldLst><p:bldP spid="%s" grpId="0" '
                         'build="p"/></p:bldLst>' % spid)


def finish_media(path, work):
    """Makes the saved objectmodel-media.pptx what the tests expect: the list's build by
    paragraph, the linked tone named relatively to the deck, the embedded tone inside the
    package as PowerPoint stores it."""
    tmp = path + ".zip"
    with zipfile.ZipFile(path) as source:
        infos = source.infolist()
        parts = {info.filename: source.read(info.filename) for info in infos}
    slide = parts["ppt/slides/slide1.xml"].decode("utf-8")
    # The export names placeholders by number: the list is the shape holding "Alpha".
    spid = re.findall(r'<p:cNvPr id="(\d+)"', slide[:slide.index(">Alpha<")])[-1]
    slide = re.sub(r"<p:timing>.*?</p:timing>", "", slide, flags=re.S)
    at = slide.index("</p:cSld>") + len("</p:cSld>")
    for anchor in ("</mc:AlternateContent>", "</p:transition>", "</p:clrMapOvr>"):
        found = slide.rfind(anchor)
        if found >= at:
            at = found + len(anchor)
            break
    slide = slide[:at] + paragraph_timing(spid, [[0, 1], [2]]) + slide[at:]
    parts["ppt/slides/slide1.xml"] = slide.encode("utf-8")

    rels = parts["ppt/slides/_rels/slide2.xml.rels"].decode("utf-8")
    linked = uno.systemPathToFileUrl(os.path.join(work, "linked-tone.wav"))
    embedded = uno.systemPathToFileUrl(os.path.join(work, "embedded-tone.wav"))
    rels = rels.replace('Target="%s"' % linked, 'Target="%s"' % LINKED_TONE)
    embedded_ids = re.findall(r'Id="(rId\d+)"[^>]*Target="%s"' % re.escape(embedded), rels)
    rels = rels.replace('Target="%s" TargetMode="External"' % embedded,
                        'Target="../media/embedded-tone.wav"')
    parts["ppt/slides/_rels/slide2.xml.rels"] = rels.encode("utf-8")
    slide = parts["ppt/slides/slide2.xml"].decode("utf-8")
    for rid in embedded_ids:
        slide = slide.replace('<p14:media r:link="%s"' % rid, '<p14:media r:embed="%s"' % rid)
    parts["ppt/slides/slide2.xml"] = slide.encode("utf-8")
    types = parts["[Content_Types].xml"].decode("utf-8")
    if 'Extension="wav"' not in types:
        types = types.replace("<Default ", '<Default Extension="wav" ContentType="audio/wav"/>'
                              '<Default ', 1)
    parts["[Content_Types].xml"] = types.encode("utf-8")
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as out:
        for info in infos:
            out.writestr(info, parts[info.filename])
        with open(os.path.join(work, "embedded-tone.wav"), "rb") as f:
            out.writestr("ppt/media/embedded-tone.wav", f.read())
    os.replace(tmp, path)
    shutil.copyfile(os.path.join(work, "linked-tone.wav"),
                    os.path.join(os.path.dirname(path), LINKED_TONE))
