#!/usr/bin/python3
"""The slide-fields fixture deck (tests/fixtures/decks/fields.{odp,pptx}): slide-number
fields in plain text boxes, which the office fills with the number of the slide it draws.

    /usr/bin/python3 scripts/fixture_fields.py     (also run by make-fixtures.py)

Three 4:3 slides on one master:
  the master   a text box "Page " and a slide-number field (its prompt "<number>" on
               the master itself), bottom right
  each slide   a text box "Slide one", "Slide two", "Slide three"
  slide 3      also a text box of its own "This is slide " and a slide-number field
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fixture_textlayout import save_and_close, text_box  # noqa: E402
from lo_office import Office  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DECKS = os.path.join(ROOT, "tests", "fixtures", "decks")


def build(office):
    doc = office.new_presentation()
    pages = doc.DrawPages
    for n, name in enumerate(("one", "two", "three")):
        page = pages.getByIndex(0) if n == 0 else pages.insertNewByIndex(n - 1)
        page.Width, page.Height = 25400, 19050
        page.Layout = 20  # blank
        text_box(doc, page, "Name", 2000, 2000, 20000, 2000, [({}, [("Slide " + name, {})])],
                 size=32.0)
    master = pages.getByIndex(0).MasterPage
    number = doc.createInstance("com.sun.star.text.textfield.PageNumber")
    text_box(doc, master, "Page number", 13000, 16500, 10000, 1500,
             [({}, [("Page ", {}), (number, {})])], size=24.0)
    own = doc.createInstance("com.sun.star.text.textfield.PageNumber")
    text_box(doc, pages.getByIndex(2), "Own number", 2000, 8000, 20000, 2000,
             [({}, [("This is slide ", {}), (own, {})])], size=28.0)
    return doc


def build_fields(office, decks=DECKS):
    save_and_close(build(office), decks, "fields")


if __name__ == "__main__":
    office = Office("lvfields")
    try:
        build_fields(office)
    finally:
        office.close()
