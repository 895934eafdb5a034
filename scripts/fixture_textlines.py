#!/usr/bin/python3
"""The text-lines fixture deck (tests/fixtures/decks/textlines.{odp,pptx}): the lines the
office draws with text (underlines and strike-outs of each weight) and a coloured text
drawn through by its transparency.

    /usr/bin/python3 scripts/fixture_textlines.py     (also run by make-fixtures.py)

One 4:3 slide, one text box of 40 pt paragraphs, one per line:
  "Underlined once"     single underline, Liberation Sans
  "Underlined twice"    double underline
  "Heavy underline"     bold underline
  "Struck through"      single strike-out
  "Struck twice"        double strike-out
  "Carlito underlined"  single underline, Carlito (other line measures)
  "Pale red text"       red at 75 % transparency (the office draws it pale pink)
  "Link in black"       a URL field in black text, which the office draws black (no
                        link colour, no underline)
  "Evaluation Institute"  Carlito, whose "ti" the office draws as one ligature glyph
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixture_textlayout import save_and_close, text_box  # noqa: E402
from lo_office import Office  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DECKS = os.path.join(ROOT, "tests", "fixtures", "decks")

LINES = (
    ("Underlined once", {"CharUnderline": 1}),
    ("Underlined twice", {"CharUnderline": 2}),
    ("Heavy underline", {"CharUnderline": 12}),
    ("Struck through", {"CharStrikeout": 1}),
    ("Struck twice", {"CharStrikeout": 2}),
    ("Carlito underlined", {"CharUnderline": 1, "CharFontName": "Carlito"}),
    ("Pale red text", {"CharColor": 0xFF0000, "CharTransparence": 75}),
)


# Each line sets every property the others change (the text cursor keeps what it was given).
PLAIN = {"CharUnderline": 0, "CharStrikeout": 0, "CharFontName": "Liberation Sans",
         "CharColor": 0, "CharTransparence": 0}


def build(office):
    doc = office.new_presentation()
    page = doc.DrawPages.getByIndex(0)
    page.Width, page.Height = 25400, 19050
    page.Layout = 20  # blank
    paragraphs = [({"ParaBottomMargin": 200}, [(text, dict(PLAIN, **props))]) for text, props in LINES]
    link = doc.createInstance("com.sun.star.text.textfield.URL")
    link.URL = "https://example.org/"
    link.Representation = "Link in black"
    paragraphs.append(({"ParaBottomMargin": 200}, [(link, dict(PLAIN))]))
    paragraphs.append(({}, [("Evaluation Institute", dict(PLAIN, CharFontName="Carlito"))]))
    text_box(doc, page, "Lines", 2000, 1000, 20000, 17000, paragraphs, size=40.0)
    return doc


def build_textlines(office, decks=DECKS):
    save_and_close(build(office), decks, "textlines")


if __name__ == "__main__":
    office = Office("lvtextlines")
    try:
        build_textlines(office)
    finally:
        office.close()
