#!/usr/bin/python3
"""The right-to-left fixture deck (tests/fixtures/decks/righttoleft.{odp,pptx}): Hebrew
and Arabic text whose runs, their order and their positions the office layer reads from
LibreOffice's drawing (tests/office/TextLayoutLibreOfficeTest.cpp checks them against
the office's own PDF).

    /usr/bin/python3 scripts/fixture_righttoleft.py     (also run by make-fixtures.py)

One 4:3 slide of text boxes in DejaVu Sans (which has Hebrew and Arabic letters):
  Hebrew   a right-to-left paragraph of Hebrew words
  Arabic   a right-to-left paragraph of Arabic, long enough to wrap onto two lines
  Mixed    a right-to-left paragraph holding a Latin word and digits
  Latin    a left-to-right paragraph holding a Hebrew word and a bold Latin one
  Joined   a right-to-left paragraph of Arabic with lam-alef ligatures and a word whose
           last two letters are red (its letters join across the colour change)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixture_textlayout import save_and_close, text_box  # noqa: E402
from lo_office import Office  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DECKS = os.path.join(ROOT, "tests", "fixtures", "decks")
FONT = "DejaVu Sans"

HEBREW = "שלום עולם יפה"
ARABIC = "مرحبا بالعالم، هذا نص عربي طويل يلتف على سطرين في هذا الصندوق"
MIXED = ("עברית ", "Latin", " ו־123 סוף")
LATIN = ("Hello ", "שלום", " and ", "bold")
JOINED = ("السلام عليكم لا ", "كت", "اب")


def build(office):
    doc = office.new_presentation()
    page = doc.DrawPages.getByIndex(0)
    page.Width, page.Height = 25400, 19050
    page.Layout = 20  # blank
    rtl = {"WritingMode": 1}  # text.WritingMode2.RL_TB: right-aligned by the office
    fonts = {"CharFontName": FONT, "CharFontNameComplex": FONT, "CharHeightComplex": 24.0}
    text_box(doc, page, "Hebrew", 2000, 1000, 12000, 2000, [(rtl, [(HEBREW, fonts)])],
             font=FONT, size=24.0)
    text_box(doc, page, "Arabic", 2000, 4000, 12000, 4000, [(rtl, [(ARABIC, fonts)])],
             font=FONT, size=24.0)
    text_box(doc, page, "Mixed", 2000, 9000, 16000, 2000,
             [(rtl, [(MIXED[0], fonts), (MIXED[1], fonts), (MIXED[2], fonts)])],
             font=FONT, size=24.0)
    bold = dict(fonts, CharWeight=150.0)
    text_box(doc, page, "Latin", 2000, 12000, 16000, 2000,
             [({}, [(LATIN[0], fonts), (LATIN[1], fonts), (LATIN[2], fonts),
                    (LATIN[3], bold)])], font=FONT, size=24.0)
    red = dict(fonts, CharColor=0xC00000)
    text_box(doc, page, "Joined", 2000, 15500, 16000, 2000,
             [(rtl, [(JOINED[0], fonts), (JOINED[1], fonts), (JOINED[2], red)])],
             font=FONT, size=24.0)
    return doc


def build_righttoleft(office, decks=DECKS):
    save_and_close(build(office), decks, "righttoleft")


if __name__ == "__main__":
    office = Office("lvrighttoleft")
    try:
        build_righttoleft(office)
    finally:
        office.close()
