#!/usr/bin/python3
"""The vertical-text fixture deck (tests/fixtures/decks/vertical.pptx): CJK and Latin text
written top to bottom, whose characters LibreOffice draws upright (CJK) or turned on
their side (Latin, digits), beside a horizontal box turned by 90 degrees whose CJK stays
turned with its box.

    /usr/bin/python3 scripts/fixture_vertical.py     (also run by make-fixtures.py)

One 4:3 slide, 24 pt, WenQuanYi Zen Hei for the Asian text and Liberation Sans for the
rest:
  Vertical  a vertical (top to bottom, right to left) box of two paragraphs: kanji and
            kana with an ideographic comma and full stop, then kanji with a Latin word
            and digits in it
  Turned    a horizontal box of kanji and a Latin word, turned by 90 degrees

Only the .pptx is kept: LibreOffice 7.4 lays out the same text saved as ODP with no
advance for most of its CJK characters and draws them on top of one another.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixture_textlayout import FILTERS, enum, save_and_close, text_box  # noqa: E402
from lo_office import Office  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DECKS = os.path.join(ROOT, "tests", "fixtures", "decks")
ASIAN = "WenQuanYi Zen Hei"

FIRST = "縦書きの漢字、かな。"
SECOND = ("漢字と", "Latin", "と", "123", "です")
TURNED = "横書き Turned"


def build(office):
    doc = office.new_presentation()
    page = doc.DrawPages.getByIndex(0)
    page.Width, page.Height = 25400, 19050
    page.Layout = 20  # blank
    asian = {"CharFontNameAsian": ASIAN, "CharHeightAsian": 24.0}
    text_box(doc, page, "Vertical", 14000, 1500, 5000, 15000,
             [({}, [(FIRST, asian)]), ({}, [(part, asian) for part in SECOND])],
             size=24.0, TextWritingMode=enum("text.WritingMode", "TB_RL"))
    turned = text_box(doc, page, "Turned", 2000, 8000, 10000, 2000,
                      [({}, [(TURNED, asian)])], size=24.0)
    turned.RotateAngle = 9000
    return doc


def build_vertical(office, decks=DECKS):
    save_and_close(build(office), decks, "vertical", {".pptx": FILTERS[".pptx"]})


if __name__ == "__main__":
    office = Office("lvvertical")
    try:
        build_vertical(office)
    finally:
        office.close()
