#!/usr/bin/python3
"""How closely the laid-out runs of lumivane-inspect match LibreOffice's own PDF of the
same slides, as poppler reads it: per deck, the share of runs whose first character
starts, and whose baseline lies, within one pixel at 96 dpi (0.75 pt) of the PDF's.

    /usr/bin/python3 bench/text_layout_pdf.py [--inspect PATH] DECK ...

Needs python3-uno and the poppler GObject bindings (gir1.2-poppler-0.18). Rotated runs
are left out (poppler scrambles rotated text), as are runs of fewer than three letters.
Poppler's character boxes have no baseline: it lies 0.35 of their 1.3 em height above
their bottom. Prints one row per deck; asserts nothing."""

import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import gi  # noqa: E402

gi.require_version("Poppler", "0.18")
from gi.repository import Poppler  # noqa: E402
from lo_office import Office, file_url, props  # noqa: E402
import uno  # noqa: E402

PIXEL = 0.75
SKIP = "skip"


def runs_of(shapes):
    for shape in shapes:
        yield from runs_of(shape["GroupItems"])
        for paragraph in shape["TextFrame"]["Paragraphs"]:
            yield from paragraph["Runs"]


def pdf_pages(office, deck, folder):
    doc = office.load(deck)
    try:
        data = uno.Any("[]com.sun.star.beans.PropertyValue", props(ExportHiddenSlides=True))
        path = os.path.join(folder, "deck.pdf")
        doc.storeToURL(file_url(path), props(FilterName="impress_pdf_Export", FilterData=data))
    finally:
        doc.close(True)
    document = Poppler.Document.new_from_file(file_url(path), None)
    pages = []
    for n in range(document.get_n_pages()):
        page = document.get_page(n)
        text = page.get_text()
        ok, boxes = page.get_text_layout()
        chars = [(c, b) for c, b in zip(text, boxes) if not c.isspace()]
        pages.append(("".join(c.casefold() for c, _ in chars), [b for _, b in chars]))
    return pages


def measure(run, page):
    text, boxes = page
    letters = [(i, c) for i, c in enumerate(run["Text"]) if not c.isspace()]
    # (UTF-16 units and Python characters differ outside the BMP: those runs are skipped.)
    if len(letters) < 3 or abs(run["Angle"]) > 0.01 or not run["Advances"] or \
            any(ord(c) > 0xFFFF for c in run["Text"]):
        return SKIP
    first = letters[0][0]
    x = run["BoundLeft"] + sum(run["Advances"][:first])
    key = "".join(c.casefold() for _, c in letters)[:12]
    best = None
    start = text.find(key)
    while start >= 0:
        # poppler's text and its character boxes fall out of step by a character or two
        # around some line ends: the boxes next to the match are tried too.
        for b in boxes[max(0, start - 2):start + 3]:
            baseline = b.y2 - (b.y2 - b.y1) * 0.35 / 1.3
            error = (abs(b.x1 - x), abs(baseline - run["Baseline"]))
            if best is None or sum(error) < sum(best):
                best = error
        start = text.find(key, start + 1)
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--inspect", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "build", "tools", "lumivane-inspect"))
    parser.add_argument("decks", nargs="+")
    args = parser.parse_args()
    office = Office("lvtextpdf")
    total = [0, 0, 0]
    try:
        print("%-44s %6s %6s %8s %8s %8s" % ("deck", "runs", "found", "x<=1px", "y<=1px", "both"))
        for deck in args.decks:
            name = os.path.basename(deck)[:44]
            result = subprocess.run([args.inspect, deck], capture_output=True, text=True)
            if result.returncode != 0:
                print("%-44s not read" % name)
                continue
            model = json.loads(result.stdout)
            with tempfile.TemporaryDirectory() as folder:
                pages = pdf_pages(office, deck, folder)
            counted = found = xs = ys = both = 0
            for number, slide in enumerate(model["Slides"]):
                if number >= len(pages):
                    break
                for run in runs_of(slide["Shapes"]):
                    if run["Baseline"] <= 0:
                        continue
                    error = measure(run, pages[number])
                    if error == SKIP:
                        continue
                    counted += 1
                    if error is None:
                        continue
                    found += 1
                    xs += error[0] <= PIXEL
                    ys += error[1] <= PIXEL
                    both += error[0] <= PIXEL and error[1] <= PIXEL
            share = lambda n: "%7.1f%%" % (100.0 * n / found) if found else "      -"
            print("%-44s %6d %6d %8s %8s %8s" % (name, counted, found, share(xs), share(ys),
                                                 share(both)))
            total[0] += found
            total[1] += both
            total[2] += counted
    finally:
        office.close()
    if total[0]:
        print("all: %d runs found in the PDFs of %d, %.1f%% within one pixel" %
              (total[0], total[2], 100.0 * total[1] / total[0]))


if __name__ == "__main__":
    main()
