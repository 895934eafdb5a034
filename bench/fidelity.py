#!/usr/bin/python3
"""How faithful the slide images are: each JPEG against LibreOffice's own PNG export.

    /usr/bin/python3 bench/fidelity.py [--build DIR] [--width W] [--height H]
                                       [--quality Q] [--pdf] [--keep DIR] [DECK ...]

For every slide of every deck: LibreOffice exports the slide as a PNG in the frame's
geometry (GraphicExportFilter with PixelWidth and PixelHeight of W + 2 and H + 2, the
one-pixel border dropped: the slide stretched over (-1, -1, W + 2, H + 2) of the frame);
the same deck goes through Lumivane's export and encoding (the fidelity_render tool of
the build folder: the office drawing the slides, or with --pdf single-page PDFs rendered
by poppler). Both images are blurred by a Gaussian of 1.5 pixels, so that anti-aliasing
differences between two good renderers do not dominate, and compared by PSNR over RGB.
What is measured is the renderer and the JPEG, not the designed overlap. Goal: median
at least 40 dB, no slide below 35 dB. --keep writes both images of every slide for a
look by eye.

Without decks: the project's fixture and example decks and, when ../shared/samples
exists, a handful of the shared sample decks.
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy
from PIL import Image, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import lo_office  # noqa: E402
import uno  # noqa: E402
from lo_office import file_url, props  # noqa: E402
SAMPLES = os.path.join(os.path.dirname(ROOT), "shared", "samples")
DEFAULT_DECKS = [os.path.join(ROOT, "tests", "fixtures", "decks", "fixture.pptx"),
                 os.path.join(ROOT, "tests", "fixtures", "decks", "fixture.ppt"),
                 os.path.join(ROOT, "examples", "example.pptx")]
DEFAULT_SAMPLES = ["poi-bullets.ppt", "poi-54880_chinese.ppt", "poi-slide_master.ppt",
                   "poi-testPPT.ppsx", "openxmlsdk-test.pptx", "aspose-SimpleAnimations.pptx",
                   "unstructured-eng_spa_mult.ppt", "poi-bug58718_008495.ppt"]
GOAL_DB = 35.0
GOAL_MEDIAN_DB = 40.0


class Office(lo_office.Office):
    """The private office, with LibreOffice's own slide export for the comparison."""

    def __init__(self):
        super().__init__("lvfidelity")

    def export(self, deck, folder, width, height):
        """LibreOffice's PNG of every slide, hidden ones included, with the overlap."""
        doc = self.desktop.loadComponentFromURL(file_url(deck), "_blank", 0,
                                                props(Hidden=True, ReadOnly=True))
        if doc is None:
            raise RuntimeError("LibreOffice could not load " + deck)
        try:
            pngs = []
            pages = doc.DrawPages
            for i in range(pages.Count):
                exporter = self.context.ServiceManager.createInstanceWithContext(
                    "com.sun.star.drawing.GraphicExportFilter", self.context)
                exporter.setSourceDocument(pages.getByIndex(i))
                data = uno.Any("[]com.sun.star.beans.PropertyValue",
                               props(PixelWidth=width + 2, PixelHeight=height + 2))
                png = os.path.join(folder, "lo%d.png" % (i + 1))
                exporter.filter(props(URL=file_url(png), MediaType="image/png", FilterData=data))
                pngs.append(png)
            return pngs
        finally:
            doc.close(True)


def blurred(path, width, height):
    image = Image.open(path)
    if image.mode in ("RGBA", "LA", "P"):
        image = image.convert("RGBA")
        white = Image.new("RGBA", image.size, (255, 255, 255, 255))
        image = Image.alpha_composite(white, image)
    image = image.convert("RGB")
    if image.size == (width + 2, height + 2):
        image = image.crop((1, 1, width + 1, height + 1))
    if image.size != (width, height):
        sys.exit("%s is %dx%d, not %dx%d" % (path, image.size[0], image.size[1], width, height))
    return numpy.asarray(image.filter(ImageFilter.GaussianBlur(1.5)), dtype=numpy.float64)


def psnr(a, b):
    mse = numpy.mean((a - b) ** 2)
    return float("inf") if mse == 0 else 10 * math.log10(255.0 ** 2 / mse)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--width", type=int, default=640)
    parser.add_argument("--height", type=int, default=480)
    parser.add_argument("--quality", type=int, default=90)
    parser.add_argument("--pdf", action="store_true",
                        help="Lumivane's route through single-page PDFs instead of the office's drawing")
    parser.add_argument("--keep", help="folder that receives both images of every slide")
    parser.add_argument("decks", nargs="*")
    args = parser.parse_args()
    decks = args.decks or DEFAULT_DECKS + [os.path.join(SAMPLES, name) for name in DEFAULT_SAMPLES
                                           if os.path.exists(os.path.join(SAMPLES, name))]
    tool = os.path.join(args.build, "bench", "fidelity_render")
    if not os.access(tool, os.X_OK):
        sys.exit("no %s: build the fidelity_render target first" % tool)

    work = tempfile.mkdtemp(prefix="lv-fidelity-work-")
    office = Office()
    below = []
    scores = []
    try:
        print("%-40s %5s %8s" % ("deck", "slide", "PSNR dB"))
        for n, deck in enumerate(decks):
            folder = os.path.join(work, str(n))
            os.makedirs(folder)
            pngs = office.export(deck, folder, args.width, args.height)
            subprocess.run([tool] + (["--pdf"] if args.pdf else []) +
                           [deck, folder, str(args.quality), str(args.width), str(args.height)],
                           check=True)
            name = os.path.basename(deck)
            for i, png in enumerate(pngs):
                jpg = os.path.join(folder, "Slide%d.jpg" % (i + 1))
                score = psnr(blurred(png, args.width, args.height),
                             blurred(jpg, args.width, args.height))
                scores.append(score)
                mark = "" if score >= GOAL_DB else "  < %g dB" % GOAL_DB
                print("%-40.40s %5d %8.2f%s" % (name, i + 1, score, mark))
                if score < GOAL_DB:
                    below.append((name, i + 1, score))
                if args.keep:
                    os.makedirs(args.keep, exist_ok=True)
                    stem = os.path.join(args.keep, "%s-%02d" % (os.path.splitext(name)[0], i + 1))
                    shutil.copy(png, stem + "-libreoffice.png")
                    shutil.copy(jpg, stem + "-lumivane.jpg")
            sys.stdout.flush()
    finally:
        office.close()
        shutil.rmtree(work, ignore_errors=True)
    if scores:
        median = sorted(scores)[len(scores) // 2]
        print("%d slides: lowest %.2f dB, median %.2f dB (goal %g); %d below %g dB"
              % (len(scores), min(scores), median, GOAL_MEDIAN_DB, len(below), GOAL_DB))
    return 0


if __name__ == "__main__":
    sys.exit(main())
