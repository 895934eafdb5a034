#!/usr/bin/python3
"""The transcript fixture decks: what a reader of a deck's text is given beside the movie
(tests/analysis/DeckTextLibreOfficeTest.cpp reads them; the player tests load their
pages).

    /usr/bin/python3 scripts/fixture_transcript.py   (also "make-fixtures.py transcript")

tests/fixtures/decks/transcript.{odp,pptx}  titled "Lumivane transcript fixture", 4:3:
  Slide 1  title and subtitle; notes with a German sentence
  Slide 2  title; a bulleted list on two levels; a text box of two paragraphs behind it
           and a numbered list
  Slide 3  title; a 3 x 2 table; a group of two text boxes; a footer on the slide
  Slide 4  title; a text box with a URL field; a picture with a description, one with
           only a title (LibreOffice 7.4 keeps it in .odp only), one with neither
  Slide 5  no title; a right-to-left Hebrew paragraph and a Chinese one
tests/fixtures/decks/transcript-hostile.{odp,pptx}  one slide whose title, text, link,
  picture description, notes and document title hold markup, script, "&", quotes and a
  javascript: link
"""

import os
import sys
import tempfile

import uno
from com.sun.star.awt import Point, Size
from com.sun.star.lang import Locale

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixture_textlayout import FILTERS, save_and_close, write_paragraphs  # noqa: E402
from lo_office import Office, file_url, props  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DECKS = os.path.join(ROOT, "tests", "fixtures", "decks")
FONT = "DejaVu Sans"
LINK = "https://example.com/lumivane?page=1&view=full"
HOSTILE = "<script>window.lvInjected = true</script> & \"quoted\" 'single' <b>bold</b>"
HOSTILE_LINK = "javascript:window.lvInjected=true"

EN = Locale("en", "US", "")
DE = Locale("de", "DE", "")
HE = Locale("he", "IL", "")
ZH = Locale("zh", "CN", "")


def placeholder(page, kind):
    for i in range(page.Count):
        shape = page.getByIndex(i)
        if shape.ShapeType == "com.sun.star.presentation." + kind:
            return shape
    raise RuntimeError("no %s on the slide" % kind)


def write(shape, paragraphs):
    """paragraphs: (paragraph properties, [(text or field, character properties)]) pairs;
    every run is in FONT, English unless its properties say otherwise."""
    text = shape.Text
    text.setString("")
    write_paragraphs(text, paragraphs, {"CharFontName": FONT, "CharFontNameAsian": FONT,
                                        "CharFontNameComplex": FONT, "CharLocale": EN})


def text_box(doc, page, name, x, y, w, h, paragraphs):
    shape = doc.createInstance("com.sun.star.drawing.TextShape")
    page.add(shape)
    shape.Position = Point(x, y)
    shape.Size = Size(w, h)
    shape.Name = name
    shape.TextAutoGrowHeight = False
    write(shape, paragraphs)
    return shape


def plain(*lines):
    return [({}, [(line, {})]) for line in lines]


def slide(doc, index, layout):
    pages = doc.DrawPages
    page = pages.getByIndex(0) if index == 0 else pages.insertNewByIndex(index - 1)
    page.Width, page.Height = 25400, 19050
    page.Layout = layout
    return page


def notes(page, paragraphs):
    write(placeholder(page.NotesPage, "NotesShape"), paragraphs)


def numbered(shape):
    """Numbers the shape's paragraphs 1., 2., ..."""
    enum = shape.Text.createEnumeration()
    while enum.hasMoreElements():
        paragraph = enum.nextElement()
        rules = paragraph.NumberingRules
        level = list(rules.getByIndex(0))
        for item in level:
            if item.Name == "NumberingType":
                item.Value = 4  # ARABIC
            elif item.Name == "Suffix":
                item.Value = "."
        uno.invoke(rules, "replaceByIndex",
                   (0, uno.Any("[]com.sun.star.beans.PropertyValue", tuple(level))))
        paragraph.NumberingRules = rules
        paragraph.NumberingIsNumber = True
        paragraph.NumberingLevel = 0


def picture(office, doc, page, path, name, x, y, description="", title=""):
    provider = office.create("com.sun.star.graphic.GraphicProvider")
    shape = doc.createInstance("com.sun.star.drawing.GraphicObjectShape")
    page.add(shape)
    shape.Graphic = provider.queryGraphic(props(URL=file_url(path)))
    shape.Position = Point(x, y)
    shape.Size = Size(3000, 3000)
    shape.Name = name
    shape.Description = description
    shape.Title = title
    return shape


def make_png(path, rgb):
    from PIL import Image
    Image.new("RGB", (60, 60), rgb).save(path)


def url_field(doc, url, representation):
    field = doc.createInstance("com.sun.star.text.TextField.URL")
    field.URL = url
    field.Representation = representation
    return field


def build(office, work):
    doc = office.new_presentation()
    doc.DocumentProperties.Title = "Lumivane transcript fixture"

    page = slide(doc, 0, 0)  # title, subtitle
    write(placeholder(page, "TitleTextShape"), plain("Transcript fixture"))
    write(placeholder(page, "SubtitleShape"), plain("Text beside the movie"))
    notes(page, [({}, [("Say hello first.", {})]),
                 ({}, [("Guten Morgen, liebe Kollegen.", {"CharLocale": DE})])])

    page = slide(doc, 1, 1)  # title, content
    write(placeholder(page, "TitleTextShape"), plain("Lists"))
    text_box(doc, page, "Behind", 1000, 16000, 20000, 2000,
             plain("A paragraph behind the list", "Its second paragraph"))
    body = placeholder(page, "OutlinerShape")
    write(body, plain("First point", "Sub point", "Second point"))
    levels = body.Text.createEnumeration()
    for level in (0, 1, 0):
        levels.nextElement().NumberingLevel = level
    steps = text_box(doc, page, "Steps", 14000, 12000, 10000, 3000,
                     plain("Open the deck", "Convert it"))
    numbered(steps)

    page = slide(doc, 2, 19)  # title only
    write(placeholder(page, "TitleTextShape"), plain("Table and group"))
    table = doc.createInstance("com.sun.star.drawing.TableShape")
    page.add(table)
    table.Position = Point(1500, 5000)
    table.Size = Size(12000, 4500)
    model = table.Model
    while model.getRows().getCount() > 3:
        model.getRows().removeByIndex(model.getRows().getCount() - 1, 1)
    while model.getRows().getCount() < 3:
        model.getRows().insertByIndex(model.getRows().getCount(), 1)
    while model.getColumns().getCount() > 2:
        model.getColumns().removeByIndex(model.getColumns().getCount() - 1, 1)
    while model.getColumns().getCount() < 2:
        model.getColumns().insertByIndex(model.getColumns().getCount(), 1)
    for row, values in enumerate((("Name", "Value"), ("Alpha", "1"), ("Beta", "2"))):
        for column, value in enumerate(values):
            cell = model.getCellByPosition(column, row)
            cell.setString(value)
    shapes = office.create("com.sun.star.drawing.ShapeCollection")
    shapes.add(text_box(doc, page, "Member A", 15000, 5000, 8000, 1500, plain("Group member A")))
    shapes.add(text_box(doc, page, "Member B", 15000, 7000, 8000, 1500, plain("Group member B")))
    page.group(shapes)
    page.IsFooterVisible = True
    page.FooterText = "Footer text"

    page = slide(doc, 3, 19)
    write(placeholder(page, "TitleTextShape"), plain("Links and pictures"))
    text_box(doc, page, "Link", 1500, 5000, 20000, 1500,
             [({}, [("Visit ", {}), (url_field(doc, LINK, "the example site"), {}),
                    (" today.", {})])])
    red = os.path.join(work, "red.png")
    blue = os.path.join(work, "blue.png")
    grey = os.path.join(work, "grey.png")
    make_png(red, (200, 30, 30))
    make_png(blue, (30, 30, 200))
    make_png(grey, (128, 128, 128))
    picture(office, doc, page, red, "Picture 1", 1500, 8000, description="A red square")
    picture(office, doc, page, blue, "Picture 2", 6000, 8000, title="A blue square")
    picture(office, doc, page, grey, "Picture 3", 10500, 8000)

    page = slide(doc, 4, 20)  # blank
    text_box(doc, page, "Hebrew", 1500, 2000, 20000, 2000,
             [({"WritingMode": 1}, [("שלום עולם", {"CharLocaleComplex": HE})])])
    text_box(doc, page, "Chinese", 1500, 6000, 20000, 2000,
             [({}, [("你好世界", {"CharLocaleAsian": ZH})])])
    return doc


def build_hostile(office, work):
    doc = office.new_presentation()
    doc.DocumentProperties.Title = HOSTILE
    page = slide(doc, 0, 19)  # title only
    write(placeholder(page, "TitleTextShape"), plain(HOSTILE))
    text_box(doc, page, "Hostile", 1500, 5000, 22000, 3000,
             [({}, [(HOSTILE, {})]),
              ({}, [("Do not ", {}), (url_field(doc, HOSTILE_LINK, "click <here>"), {})]),
              ({}, [("</details></section><img src=x onerror=\"window.lvInjected=true\">", {})])])
    path = os.path.join(work, "hostile.png")
    make_png(path, (0, 128, 0))
    picture(office, doc, page, path, "Picture 1", 1500, 10000,
            description="\"><script>window.lvInjected = true</script>")
    notes(page, plain("</details><script>window.lvInjected = true</script>"))
    return doc


def save(doc, decks, stem):
    """Saves `doc` as DECKS/STEM.odp and .pptx, each written whole, then renamed. The
    document stays open: LibreOffice 7.4 crashes when closing one whose table got rows
    through UNO, so it goes with the office (run this deck last in its office)."""
    for ext, filter_name in FILTERS.items():
        path = os.path.join(decks, stem + ext)
        tmp = path + ".part"
        doc.storeToURL(file_url(tmp), props(FilterName=filter_name, Overwrite=True))
        os.replace(tmp, path)


def build_transcript(office, decks=DECKS):
    work = tempfile.mkdtemp(prefix="lv-transcript-")
    try:
        save_and_close(build_hostile(office, work), decks, "transcript-hostile")
        save(build(office, work), decks, "transcript")
    finally:
        for name in os.listdir(work):
            os.unlink(os.path.join(work, name))
        os.rmdir(work)


if __name__ == "__main__":
    office = Office("lvtranscript")
    try:
        build_transcript(office)
    finally:
        office.close()
