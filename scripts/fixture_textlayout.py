#!/usr/bin/python3
"""The text-layout fixture deck (tests/fixtures/decks/textlayout.{odp,pptx}): text whose
laid-out lines, baselines and advances the office layer reads from LibreOffice's drawing
(tests/office/TextLayoutLibreOfficeTest.cpp checks them).

    /usr/bin/python3 scripts/fixture_textlayout.py     (also run by make-fixtures.py)

Slide 1  line spacing: single, 1.5 lines and a fixed 12 mm, each paragraph on two lines;
         left, centred, right and justified paragraphs.
Slide 2  a bulleted list on two levels, a list numbered "1." and one lettered "a)".
Slide 3  tabs, a superscript, two fonts in one line, a URL field, Cyrillic and CJK text.
Slide 4  text in a box rotated by 30 degrees, and vertical text.
Slide 5  eight lines in a box that shrinks its text to fit, drawn smaller than its 20 pt.
"""

import os
import sys

import uno
from com.sun.star.awt import Point, Size

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lo_office import Office, file_url, props  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DECKS = os.path.join(ROOT, "tests", "fixtures", "decks")
FILTERS = {".odp": "impress8", ".pptx": "Impress MS PowerPoint 2007 XML"}
LINK = "https://example.org/docs?page=2"


def enum(kind, value):
    return uno.Enum("com.sun.star." + kind, value)


def spacing(mode, height):
    value = uno.createUnoStruct("com.sun.star.style.LineSpacing")
    value.Mode = mode
    value.Height = height
    return value


def write_paragraphs(text, paragraphs, defaults):
    """Writes paragraphs into the XText `text` from its start: (paragraph properties,
    [(text or text field, character properties), ...]) pairs; each run gets `defaults`,
    then its own properties."""
    cursor = text.createTextCursor()
    for index, (paragraph_props, runs) in enumerate(paragraphs):
        if index:
            text.insertControlCharacter(cursor, 0, False)  # PARAGRAPH_BREAK
        for key, value in paragraph_props.items():
            cursor.setPropertyValue(key, value)
        for run, run_props in runs:
            start = cursor.getEnd()
            if isinstance(run, str):
                text.insertString(cursor, run, False)
                length = len(run)
            else:  # a text field
                text.insertTextContent(cursor, run, False)
                length = 1
            selection = text.createTextCursorByRange(start)
            selection.goRight(length, True)
            values = dict(defaults)
            values.update(run_props)
            for key, value in values.items():
                selection.setPropertyValue(key, value)


def text_box(doc, page, name, x, y, w, h, paragraphs, font="Liberation Sans", size=20.0,
             **shape_props):
    """paragraphs: (paragraph properties, [(text, character properties), ...]) pairs."""
    shape = doc.createInstance("com.sun.star.drawing.TextShape")
    page.add(shape)
    shape.Position = Point(x, y)
    shape.Size = Size(w, h)
    shape.Name = name
    shape.TextAutoGrowHeight = False
    for key, value in shape_props.items():
        shape.setPropertyValue(key, value)
    write_paragraphs(shape.Text, paragraphs,
                     {"CharFontName": font, "CharHeight": size, "CharWeight": 100.0,
                      "CharEscapement": 0, "CharEscapementHeight": 100, "CharColor": 0})
    return shape


def number_paragraphs(shape, numbering_type, suffix):
    rules = shape.Text.createEnumeration().nextElement().NumberingRules
    level = list(rules.getByIndex(0))
    for item in level:
        if item.Name == "NumberingType":
            item.Value = numbering_type
        elif item.Name == "Suffix":
            item.Value = suffix
        elif item.Name == "Prefix":
            item.Value = ""
        elif item.Name == "StartWith":
            item.Value = 1
        elif item.Name == "LeftMargin":
            item.Value = 1200
        elif item.Name == "FirstLineOffset":
            item.Value = -1200
    uno.invoke(rules, "replaceByIndex",
               (0, uno.Any("[]com.sun.star.beans.PropertyValue", tuple(level))))
    paragraphs = shape.Text.createEnumeration()
    while paragraphs.hasMoreElements():
        paragraph = paragraphs.nextElement()
        paragraph.NumberingRules = rules
        paragraph.NumberingLevel = 0
        paragraph.NumberingIsNumber = True


def build(office):
    doc = office.new_presentation()
    pages = doc.DrawPages
    first = pages.getByIndex(0)
    first.Width, first.Height = 25400, 19050
    for _ in range(4):
        pages.insertNewByIndex(pages.Count - 1)
    for i in range(pages.Count):
        pages.getByIndex(i).Layout = 20  # blank
    s1, s2, s3, s4, s5 = (pages.getByIndex(i) for i in range(5))
    left, centre, right, block = (enum("style.ParagraphAdjust", v)
                                  for v in ("LEFT", "CENTER", "RIGHT", "BLOCK"))
    two_lines = "This paragraph is long enough to wrap onto a second line."

    # 1: line spacing and alignment.
    text_box(doc, s1, "Single", 1000, 1000, 11000, 2600, [({}, [(two_lines, {})])])
    text_box(doc, s1, "One and a half", 1000, 4000, 11000, 3600,
             [({"ParaLineSpacing": spacing(0, 150)}, [(two_lines, {})])])
    text_box(doc, s1, "Fixed", 1000, 8000, 11000, 3600,
             [({"ParaLineSpacing": spacing(3, 1200)}, [(two_lines, {})])])
    text_box(doc, s1, "Aligned", 13000, 1000, 11000, 9000, [
        ({"ParaAdjust": left}, [("Left aligned", {})]),
        ({"ParaAdjust": centre}, [("Centred", {})]),
        ({"ParaAdjust": right}, [("Right aligned", {})]),
        ({"ParaAdjust": block}, [("Justified text that is long enough to wrap onto a second "
                                  "line, so that its spaces are stretched.", {})]),
    ], size=18.0)

    # 2: lists.
    bullets = text_box(doc, s2, "Bullets", 1000, 1000, 11000, 6000, [
        ({}, [("First bullet", {})]),
        ({}, [("Second level", {})]),
        ({}, [("Back to the first", {})]),
    ])
    bullet_rules = bullets.Text.createEnumeration().nextElement().NumberingRules
    for index, level in enumerate((0, 1, 0)):
        paragraph = list(_paragraphs(bullets))[index]
        paragraph.NumberingRules = bullet_rules
        paragraph.NumberingLevel = level
        paragraph.NumberingIsNumber = True
    _bullet_char(bullets)
    numbered = text_box(doc, s2, "Numbered", 1000, 8000, 11000, 5000, [
        ({}, [("One", {})]),
        ({}, [("Two, long enough to wrap onto a second line in this box", {})]),
        ({}, [("Three", {"CharWeight": 150.0})]),
    ])
    number_paragraphs(numbered, 4, ".")  # ARABIC
    lettered = text_box(doc, s2, "Lettered", 13000, 1000, 11000, 4000, [
        ({}, [("Apples", {})]),
        ({}, [("Pears", {})]),
    ])
    number_paragraphs(lettered, 1, ")")  # CHARS_LOWER_LETTER

    # 3: tabs, superscript, two fonts, a URL field, Cyrillic and CJK.
    field = doc.createInstance("com.sun.star.text.TextField.URL")
    field.URL = LINK
    field.Representation = "the docs"
    text_box(doc, s3, "Mixed", 1000, 1000, 23000, 9000, [
        ({}, [("Name\tValue\tUnit", {})]),
        ({}, [("E = mc", {}), ("2", {"CharEscapement": 33, "CharEscapementHeight": 58}),
              (" holds", {})]),
        ({}, [("Sans and ", {}), ("Serif", {"CharFontName": "Liberation Serif"}),
              (" in one line", {})]),
        ({}, [("Read ", {}), (field, {}), (" first", {})]),
        ({}, [("Кириллица и ", {}), ("漢字かな", {"CharFontNameAsian": "WenQuanYi Zen Hei"}),
              (" mixed", {})]),
    ])

    # 4: rotated and vertical text.
    rotated = text_box(doc, s4, "Rotated", 3000, 4000, 10000, 2000,
                       [({"ParaAdjust": centre}, [("Rotated thirty degrees", {})])])
    rotated.RotateAngle = 3000
    text_box(doc, s4, "Vertical", 18000, 2000, 3000, 12000,
             [({}, [("Vertical text flows down", {})])],
             TextWritingMode=enum("text.WritingMode", "TB_RL"))

    # 5: text shrunk to fit its box.
    text_box(doc, s5, "Shrunk", 1000, 1000, 12000, 5000,
             [({}, [("Line %d of text that shrinks" % (i + 1), {})]) for i in range(8)],
             TextFitToSize=enum("drawing.TextFitToSizeType", "AUTOFIT"))
    return doc


def _paragraphs(shape):
    paragraphs = shape.Text.createEnumeration()
    while paragraphs.hasMoreElements():
        yield paragraphs.nextElement()


def _bullet_char(shape):
    """A round bullet on every level of the shape's numbering rules."""
    for paragraph in _paragraphs(shape):
        rules = paragraph.NumberingRules
        for index in range(rules.Count):
            level = list(rules.getByIndex(index))
            for item in level:
                if item.Name == "NumberingType":
                    item.Value = 6  # CHAR_SPECIAL
                elif item.Name == "BulletChar":
                    item.Value = "\u2022"
                elif item.Name == "LeftMargin":
                    item.Value = 1000 + 1000 * index
                elif item.Name == "FirstLineOffset":
                    item.Value = -800
            uno.invoke(rules, "replaceByIndex",
                       (index, uno.Any("[]com.sun.star.beans.PropertyValue", tuple(level))))
        paragraph.NumberingRules = rules


def save_and_close(doc, decks, stem, filters=FILTERS):
    """Saves `doc` as DECKS/STEM.odp and .pptx, or in the `filters` given (each written
    whole, then renamed), then closes it."""
    try:
        for ext, filter_name in filters.items():
            path = os.path.join(decks, stem + ext)
            tmp = path + ".part"
            doc.storeToURL(file_url(tmp), props(FilterName=filter_name, Overwrite=True))
            os.replace(tmp, path)
    finally:
        doc.close(True)


def build_textlayout(office, decks=DECKS):
    save_and_close(build(office), decks, "textlayout")


if __name__ == "__main__":
    office = Office("lvtextlayout")
    try:
        build_textlayout(office)
    finally:
        office.close()
