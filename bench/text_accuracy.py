#!/usr/bin/python3
"""How closely native text lands where LibreOffice draws it: per deck, the share of text
runs whose ink lies within one pixel (at 96 dpi) of LibreOffice's own rendering.

    /usr/bin/python3 bench/text_accuracy.py [--build DIR] [--draw movie|runs|both]
                                            [--keep DIR] [--list] [--samples DIR] [DECK ...]

For every deck, a text-only copy is made through the office (backgrounds, pictures,
charts, tables, media, text-less shapes and animations removed; fills, lines and shadows
off; text black) and saved (as .pptx for OOXML decks, else as ODP). LibreOffice exports each slide of the copy as a PNG at
96 dpi. What is compared with it:

- movie: lumivane-convert --keep-animations converts the copy, and Ruffle (through
  bench/end_frames.mjs and the player tests' harness; `npm ci` in tests/player first)
  shows the picture each slide ends on at the same pixel size;
- runs: the reader's own runs drawn with cairo, each glyph at its laid-out baseline and
  advance (a right-to-left run's from its right end, Arabic letters in their joined
  forms), in the face fontconfig gives for the run's font, turned by the run's angle
  (bullets and numbers at their label's place and size): the layout alone, without the
  movie. A character the face lacks is drawn in the font fontconfig holds it in, as the
  office and the movie's font capture take it; fields the office fills per slide
  ("<number>", "<date/time>") are left out, the model holding no text of what they show.

Before a slide is exported, its first shape that shrinks its text to fit is asked for its
font scale, as the reader does before it draws a page: the office starts shrinking from
the factor its last drawing left behind, and the question lays the shape out afresh.

The runs and their boxes are lumivane-inspect's of the copy (the text of freeforms and
WordArt is part of their picture and left out). For each run (and each
bullet or number, counted apart), the shift within +-6 pixels that best lays the
compared picture's ink over LibreOffice's inside the run's box is found (sub-pixel, as
in the text-layout notes); a run is within one pixel when that shift is at most one
pixel long. A run whose ink is missing from the compared picture counts as outside.
Goal: at least 95 % of runs per deck. --list names every run outside one pixel.

Without decks: the text-layout, right-to-left, example and animation fixture decks and,
when the samples folder (--samples, ../shared/samples by default) exists, sample decks
with much text.
"""

import argparse
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import unicodedata

import numpy
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import lo_office  # noqa: E402
import uno  # noqa: E402
from lo_office import file_url, props  # noqa: E402

SAMPLES = os.path.join(os.path.dirname(ROOT), "shared", "samples")
DEFAULT_DECKS = [os.path.join(ROOT, "tests", "fixtures", "decks", n)
                 for n in ("textlayout.pptx", "textlayout.odp", "animated.pptx",
                           "righttoleft.odp", "vertical.pptx")] + \
                [os.path.join(ROOT, "examples", "example.pptx")]
DEFAULT_SAMPLES = ["poi-bullets.ppt", "poi-slide_master.ppt", "unstructured-eng_spa_mult.ppt",
                   "formatcorpus-ecdl_paris.ppt", "poi-PPT95.ppt", "poi-54880_chinese.ppt",
                   "openxmlsdk-o09_Performance_typical.pptx", "poi-bug55030.ppt",
                   "aspose-SimpleAnimations.pptx", "poi-testPPT.ppsx",
                   "formatcorpus-unc-+oxford2001.ppt", "poi-42520.ppt"]
DPI = 96.0
PX = DPI / 72.0        # points to pixels
REACH = 6              # pixels searched either way
GOAL = 0.95
# The copy of a .pptx deck stays .pptx: the office lays out some text differently once
# such a deck is saved as ODP (vertical text wraps into lines). Other decks become ODP: a
# .ppt saved again by the office turns its placeholders into freeforms.
COPY_FILTERS = {".odp": "impress8", ".pptx": "Impress MS PowerPoint 2007 XML"}
# Shapes whose text is part of their picture, not native text: freeforms and WordArt.
PICTURE_TEXT = (5, 15)
REMOVED = ("GraphicObjectShape", "OLE2Shape", "MediaShape", "PluginShape", "AppletShape",
           "TableShape", "ChartShape", "FrameShape")


# --- the text-only copy -------------------------------------------------------------------

def has_text(shape):
    try:
        return bool(shape.Text.String.strip())
    except Exception:
        return False


def strip_shapes(doc, container):
    """Removes what is not text from a page or group; leaves text shapes bare and black."""
    none_fill = uno.Enum("com.sun.star.drawing.FillStyle", "NONE")
    none_line = uno.Enum("com.sun.star.drawing.LineStyle", "NONE")
    doomed = []
    for i in range(container.Count):
        shape = container.getByIndex(i)
        kind = shape.ShapeType.split(".")[-1]
        if kind == "GroupShape":
            strip_shapes(doc, shape)
            if shape.Count == 0:
                doomed.append(shape)
            continue
        if kind in REMOVED or not has_text(shape):
            doomed.append(shape)
            continue
        info = shape.PropertySetInfo
        for name, value in (("FillStyle", none_fill), ("LineStyle", none_line), ("Shadow", False)):
            if info.hasPropertyByName(name):
                try:
                    shape.setPropertyValue(name, value)
                except Exception:
                    pass
        cursor = shape.Text.createTextCursor()
        cursor.gotoStart(False)
        cursor.gotoEnd(True)
        for name, value in (("CharColor", 0), ("CharShadowed", False), ("CharContoured", False)):
            try:
                cursor.setPropertyValue(name, value)
            except Exception:
                pass
    for shape in doomed:
        container.remove(shape)


def clear_animations(page):
    try:
        root = page.AnimationNode
    except Exception:
        return
    children = []
    walker = root.createEnumeration()
    while walker.hasMoreElements():
        children.append(walker.nextElement())
    for child in children:
        root.removeChild(child)


def make_text_only(office, deck, out):
    doc = office.desktop.loadComponentFromURL(file_url(deck), "_blank", 0, props(Hidden=True))
    if doc is None:
        raise RuntimeError("LibreOffice could not load " + deck)
    try:
        none_fill = uno.Enum("com.sun.star.drawing.FillStyle", "NONE")
        pages = [doc.DrawPages.getByIndex(i) for i in range(doc.DrawPages.Count)]
        masters = [doc.MasterPages.getByIndex(i) for i in range(doc.MasterPages.Count)]
        for page in pages + masters:
            background = doc.createInstance("com.sun.star.drawing.Background")
            background.FillStyle = none_fill
            try:
                page.Background = background
            except Exception:
                pass
            strip_shapes(doc, page)
        for page in pages:
            clear_animations(page)
        doc.storeToURL(file_url(out), props(FilterName=COPY_FILTERS[os.path.splitext(out)[1]]))
    finally:
        doc.close(True)


def settle_shrink_to_fit(page):
    """Lays out the page's first shape that shrinks its text to fit from scratch, as the
    reader does before it draws a page: the office starts the shrinking from the factor
    its last drawing left behind, so a slide drawn after another comes out at another size
    than on its own (poi-testPPT.ppsx slide 3: 29.4 pt after slide 2, 25.3 pt on its own).
    Asking the shape for its font scale lays it out afresh and leaves that factor."""
    autofit = uno.Enum("com.sun.star.drawing.TextFitToSizeType", "AUTOFIT")
    for i in range(page.Count):
        shape = page.getByIndex(i)
        info = shape.PropertySetInfo
        if (info.hasPropertyByName("TextFitToSize") and has_text(shape)
                and shape.TextFitToSize == autofit):
            shape.getPropertyValue("TextFitToSizeScale")
            return


def export_slides(office, deck, folder):
    """LibreOffice's PNG of every slide at 96 dpi; the pixel size."""
    doc = office.load(deck)
    try:
        pngs = []
        pages = doc.DrawPages
        size = None
        for i in range(pages.Count):
            page = pages.getByIndex(i)
            settle_shrink_to_fit(page)
            size = (int(round(page.Width / 2540.0 * DPI)), int(round(page.Height / 2540.0 * DPI)))
            exporter = office.create("com.sun.star.drawing.GraphicExportFilter")
            exporter.setSourceDocument(page)
            data = uno.Any("[]com.sun.star.beans.PropertyValue",
                           props(PixelWidth=size[0], PixelHeight=size[1]))
            png = os.path.join(folder, "office-%03d.png" % (i + 1))
            exporter.filter(props(URL=file_url(png), MediaType="image/png", FilterData=data))
            pngs.append(png)
        return pngs, size
    finally:
        doc.close(True)


# --- runs and their boxes ------------------------------------------------------------------

def slide_runs(slide):
    """Every laid-out run and label of a slide's shapes, as dictionaries for measuring."""
    out = []

    def walk(shapes):
        for shape in shapes:
            walk(shape.get("GroupItems", []))
            if shape["Type"] in PICTURE_TEXT:
                continue
            for paragraph in shape["TextFrame"]["Paragraphs"]:
                runs = [r for r in paragraph["Runs"] if r["Baseline"] > 0]
                for k, run in enumerate(runs):
                    if not run["Text"].strip():
                        continue  # a tab or spaces: no ink of its own
                    font = run["Font"]
                    # The texts drawn beside the run on its line, which Arabic joins across.
                    beside = [runs[n]["Text"] if 0 <= n < len(runs) and
                              runs[n]["Line"] == run["Line"] else "" for n in (k - 1, k + 1)]
                    out.append({"kind": "run", "text": run["Text"], "x": run["BoundLeft"],
                                "rtl": run["RightToLeft"] != 0, "beside": beside,
                                "y": run["Baseline"], "top": run["BoundTop"],
                                "width": run["BoundWidth"], "height": run["BoundHeight"],
                                "angle": run["Angle"], "advances": run["Advances"],
                                "face": font["Name"],
                                "size": run.get("DrawnSize") or font["Size"],
                                "bold": font["Bold"] != 0 and font["Bold"] != -2,
                                "italic": font["Italic"] != 0 and font["Italic"] != -2,
                                # a field the office fills per slide ("<number>"): the model
                                # holds no text of what it shows
                                "filled": run["Field"] != 0 and run["Text"].startswith("<")
                                and run["Text"].rstrip().endswith(">")})
                if paragraph["LabelText"] and paragraph["LabelSize"] > 0:
                    size = paragraph["LabelSize"]
                    ascent = paragraph["LabelBaseline"] - paragraph["LabelTop"]
                    width = 0.7 * size * len(paragraph["LabelText"])
                    if runs and not runs[0]["Angle"]:
                        width = max(1.0, min(width, runs[0]["BoundLeft"] - paragraph["LabelLeft"]))
                    out.append({"kind": "label", "text": paragraph["LabelText"],
                                "x": paragraph["LabelLeft"], "y": paragraph["LabelBaseline"],
                                "top": paragraph["LabelTop"], "width": width,
                                "height": ascent * 1.3, "angle": runs[0]["Angle"] if runs else 0,
                                "advances": [], "face": paragraph["LabelFont"], "size": size,
                                "bold": paragraph["LabelBold"] != 0,
                                "italic": paragraph["LabelItalic"] != 0})

    walk(slide["Shapes"])
    return out


def box_px(run):
    """The axis-aligned pixel box of a run's box turned about its baseline origin (the
    layout's angles are clockwise)."""
    a = -math.radians(run["angle"] or 0.0)
    ascent = run["y"] - run["top"]
    corners = [(0, -ascent), (run["width"], -ascent), (0, run["height"] - ascent),
               (run["width"], run["height"] - ascent)]
    xs = [run["x"] + u * math.cos(a) + v * math.sin(a) for u, v in corners]
    ys = [run["y"] - u * math.sin(a) + v * math.cos(a) for u, v in corners]
    return min(xs) * PX, min(ys) * PX, max(xs) * PX, max(ys) * PX


# --- pictures ------------------------------------------------------------------------------

def ink(path, size):
    image = Image.open(path)
    if image.mode in ("RGBA", "LA", "P"):
        image = image.convert("RGBA")
        white = Image.new("RGBA", image.size, (255, 255, 255, 255))
        image = Image.alpha_composite(white, image)
    image = image.convert("L")
    if image.size != size:
        sys.exit("%s is %dx%d, not %dx%d" % (path, image.size[0], image.size[1], *size))
    return 1.0 - numpy.asarray(image, dtype=numpy.float32) / 255.0


def arabic_forms():
    """Arabic letters' presentation forms by letter ({"isolated": ..., "final": ...}), and
    the lam-alef ligatures by alef, from Unicode's decompositions."""
    letters, ligatures = {}, {}
    for code in list(range(0xFB50, 0xFE00)) + list(range(0xFE70, 0xFF00)):
        parts = unicodedata.decomposition(chr(code)).split()
        if len(parts) < 2 or parts[0] not in ("<isolated>", "<final>", "<initial>", "<medial>"):
            continue
        form, base = parts[0][1:-1], [chr(int(p, 16)) for p in parts[1:]]
        if len(base) == 1:
            letters.setdefault(base[0], {}).setdefault(form, chr(code))
        elif len(base) == 2 and base[0] == "\u0644" and base[1] in "\u0622\u0623\u0625\u0627":
            ligatures.setdefault(base[1], {})[form] = chr(code)
    return letters, ligatures


ARABIC_FORMS, LAM_ALEF = arabic_forms()


def join_arabic(glyphs, before="", after=""):
    """(character, advance) pairs with Arabic letters in their joined forms, as the office
    draws them: a lam and its alef as their ligature with both advances. `before` and
    `after` are the texts drawn beside on the line."""
    def joins_after(c):  # dual-joining letters, tatweel and the zero-width joiner
        return c in ("\u0640", "\u200d") or "initial" in ARABIC_FORMS.get(c, {})

    def joins_before(c):
        return joins_after(c) or "final" in ARABIC_FORMS.get(c, {})

    chars = list(before) + [c for c, _ in glyphs] + list(after)
    solid = [i for i, c in enumerate(chars) if unicodedata.category(c) != "Mn"]
    neighbours = {i: (solid[k - 1] if k else None, solid[k + 1] if k + 1 < len(solid) else None)
                  for k, i in enumerate(solid)}
    out, skip = [], set()
    for k, (c, advance) in enumerate(glyphs):
        i = len(before) + k
        if i in skip:
            continue
        if i not in neighbours:
            out.append((c, advance))
            continue
        p, n = neighbours[i]
        joined_before = p is not None and joins_after(chars[p]) and joins_before(c)
        joined_after = n is not None and joins_after(c) and joins_before(chars[n])
        if c == "\u0644" and n is not None and n < len(before) + len(glyphs) and \
                chars[n] in LAM_ALEF:
            out.append((LAM_ALEF[chars[n]]["final" if joined_before else "isolated"],
                        advance + glyphs[n - len(before)][1]))
            skip.add(n)
            continue
        form = ("medial" if joined_after else "final") if joined_before else \
            ("initial" if joined_after else "isolated")
        out.append((ARABIC_FORMS.get(c, {}).get(form, c) if form != "isolated" else c, advance))
    return out


CHINESE_FACES = ("SimSun", "NSimSun", "\u5b8b\u4f53", "SimHei", "\u9ed1\u4f53")


class Faces:
    """The family each character is drawn in, as the office and the movie's font capture
    pick it: the run's face where fontconfig's match for it holds the character, else the
    font fontconfig gives for that character (cairo's own choice would draw the face's
    missing glyph, or its own fallback, for CJK text in a Latin face)."""

    def __init__(self):
        self.coverage = {}  # (face, bold, italic) -> [(first, last), ...]
        self.lenders = {}   # (face, bold, italic, code) -> family

    @staticmethod
    def pattern(face, bold, italic, code=None):
        family = "OpenSymbol" if face.lower() == "starsymbol" else face
        text = family
        for special in "\\-:,":  # escaped in a fontconfig name
            text = text.replace(special, "\\" + special)
        text += ":weight=%d:slant=%d" % (200 if bold else 80, 100 if italic else 0)
        if face in CHINESE_FACES:
            text += ":lang=zh-cn"
        if code is not None:
            text += ":charset=%x" % code
        return text

    @staticmethod
    def match(pattern, fields):
        done = subprocess.run(["fc-match", "-f", fields, pattern], capture_output=True,
                              text=True)
        return done.stdout if done.returncode == 0 else ""

    def holds(self, face, bold, italic, code):
        key = (face, bold, italic)
        if key not in self.coverage:
            ranges = []
            for token in self.match(self.pattern(face, bold, italic), "%{charset}").split():
                first, _, last = token.partition("-")
                try:
                    ranges.append((int(first, 16), int(last or first, 16)))
                except ValueError:
                    pass
            self.coverage[key] = ranges
        return any(a <= code <= b for a, b in self.coverage[key])

    def family(self, face, bold, italic, character):
        """The family to draw `character` in; `face` itself where it holds it."""
        code = ord(character)
        if code < 0x80 or character.isspace() or self.holds(face, bold, italic, code):
            return face
        key = (face, bold, italic, code)
        if key not in self.lenders:
            lender = self.match(self.pattern(face, bold, italic, code), "%{family[0]}")
            self.lenders[key] = lender.strip() or face
        return self.lenders[key]


FACES = Faces()


def draw_runs(runs, size, path):
    """The runs as the layout gives them, each glyph at its advance, with cairo."""
    import cairo
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, size[0], size[1])
    cr = cairo.Context(surface)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    cr.set_font_options(options)
    cr.set_source_rgb(0, 0, 0)
    for run in runs:
        if run.get("filled"):
            continue
        text = run["text"].replace("\t", " ").replace("\r", " ").replace("\n", " ")
        if not text.strip():
            continue
        cr.save()
        cr.translate(run["x"] * PX, run["y"] * PX)
        cr.rotate(math.radians(run["angle"] or 0.0))
        face = "OpenSymbol" if run["face"].lower() == "starsymbol" else run["face"]
        slant = cairo.FONT_SLANT_ITALIC if run["italic"] else cairo.FONT_SLANT_NORMAL
        weight = cairo.FONT_WEIGHT_BOLD if run["bold"] else cairo.FONT_WEIGHT_NORMAL

        def show(c):
            cr.select_font_face(FACES.family(face, run["bold"], run["italic"], c), slant,
                                weight)
            cr.set_font_size(run["size"] * PX)
            cr.show_text(c)
        # Advances are per UTF-16 unit; Python strings count code points.
        units = [c for c in text for _ in range(2 if ord(c) > 0xFFFF else 1)]
        if run["advances"] and len(run["advances"]) == len(units):
            at, i = 0.0, 0
            glyphs = []  # (character, its advance)
            for c in text:
                step = 2 if ord(c) > 0xFFFF else 1
                glyphs.append((c, sum(run["advances"][i:i + step])))
                i += step
            glyphs = join_arabic(glyphs, *run.get("beside", ("", "")))
            # A right-to-left run starts at its right end; a glyph without an advance (a
            # mark) stands at the right end of the letter before it, as in a left-to-right
            # run.
            width, edge = sum(advance for _, advance in glyphs), 0.0
            for c, advance in glyphs:
                if not run.get("rtl"):
                    x = at
                elif advance:
                    x, edge = width - at - advance, width - at
                else:
                    x = edge
                cr.move_to(x * PX, 0)
                show(c)
                at += advance
        else:
            cr.move_to(0, 0)
            for c in text:
                show(c)
        cr.restore()
    surface.write_to_png(path)


def best_shift(reference, picture, box):
    """The (dx, dy) in pixels that best lays the picture's ink over the reference's in the
    box; None where the reference has no ink there; "missing" where the picture has
    hardly any."""
    height, width = reference.shape
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    x0, y0 = max(x0 - REACH, REACH), max(y0 - REACH, REACH)
    x1, y1 = min(x1 + REACH, width - REACH), min(y1 + REACH, height - REACH)
    if x1 - x0 < 2 or y1 - y0 < 2:
        return None
    a = reference[y0:y1, x0:x1]
    if a.sum() < 1:
        return None
    if picture[y0 - REACH:y1 + REACH, x0 - REACH:x1 + REACH].sum() < 0.3 * a.sum():
        return "missing"
    errors = numpy.full((2 * REACH + 1, 2 * REACH + 1), numpy.inf)
    for dy in range(-REACH, REACH + 1):
        for dx in range(-REACH, REACH + 1):
            b = picture[y0 + dy:y1 + dy, x0 + dx:x1 + dx]
            errors[dy + REACH, dx + REACH] = numpy.abs(a - b).sum()
    iy, ix = numpy.unravel_index(numpy.argmin(errors), errors.shape)

    def vertex(m, c, p):
        d = m - 2 * c + p
        return 0.0 if d <= 0 else 0.5 * (m - p) / d
    last = 2 * REACH
    fx = ix - REACH + (vertex(*errors[iy, ix - 1:ix + 2]) if 0 < ix < last else 0)
    fy = iy - REACH + (vertex(*errors[iy - 1:iy + 2, ix]) if 0 < iy < last else 0)
    return float(fx), float(fy)


# --- the measurement -----------------------------------------------------------------------

class Tally:
    def __init__(self):
        self.shifts = []   # of runs found
        self.outside = []  # (slide, text, why)
        self.total = 0

    def add(self, slide, run, shift):
        if shift is None:
            return
        self.total += 1
        if shift == "missing":
            self.outside.append((slide, run["text"], "missing"))
            return
        length = math.hypot(*shift)
        self.shifts.append(length)
        if length > 1.0:
            self.outside.append((slide, run["text"], "dx %+.1f dy %+.1f" % shift))

    def row(self):
        if not self.total:
            return "%6s %7s %7s" % ("0", "-", "-")
        within = self.total - len(self.outside)
        median = statistics.median(self.shifts) if self.shifts else float("nan")
        return "%6d %6.1f%% %7.2f" % (self.total, 100.0 * within / self.total, median)


def measure_deck(office, deck, work, args, converter, frames):
    name = os.path.basename(deck)
    extension = os.path.splitext(deck)[1].lower()
    extension = {".ppsx": ".pptx", ".pptm": ".pptx"}.get(extension, extension)
    if extension not in COPY_FILTERS:
        extension = ".odp"
    copy = os.path.join(work, "textonly" + extension)
    make_text_only(office, deck, copy)
    pngs, size = export_slides(office, copy, work)
    inspected = subprocess.run([args.inspect, copy], capture_output=True, text=True)
    if inspected.returncode != 0:
        print("%-36.36s not read: %s" % (name, inspected.stderr.strip()[:60]))
        return None
    slides = json.loads(inspected.stdout)["Slides"]
    pictures = {}  # source -> list of picture paths (None where there is none)
    if args.draw in ("movie", "both"):
        out = os.path.join(work, "movie")
        subprocess.run([converter, "--defaults", "--quiet", "--keep-animations", "--no-html",
                        "--output-dir", out, copy], check=True)
        shots = os.path.join(work, "shots")
        play = ["node", frames, os.path.join(out, "textonly.swf"), shots, str(size[0]),
                str(size[1])]
        # A busy machine can keep the player from starting in time: one more try.
        if subprocess.run(play, stderr=subprocess.DEVNULL).returncode != 0:
            subprocess.run(play, check=True)
        pictures["movie"] = [os.path.join(shots, "slide-%03d.png" % (i + 1))
                             for i in range(len(pngs))]
    if args.draw in ("runs", "both"):
        drawn = []
        for i, slide in enumerate(slides[:len(pngs)]):
            path = os.path.join(work, "runs-%03d.png" % (i + 1))
            draw_runs(slide_runs(slide), size, path)
            drawn.append(path)
        pictures["runs"] = drawn
    results = {}
    for source, paths in pictures.items():
        runs, labels = Tally(), Tally()
        for i, png in enumerate(pngs):
            if i >= len(slides) or i >= len(paths) or not os.path.exists(paths[i]):
                continue
            reference = ink(png, size)
            picture = ink(paths[i], size)
            for run in slide_runs(slides[i]):
                if source == "runs" and run.get("filled"):
                    continue  # not drawn by the layout alone: the movie fills it in
                tally = labels if run["kind"] == "label" else runs
                tally.add(i + 1, run, best_shift(reference, picture, box_px(run)))
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
                stem = os.path.join(args.keep, "%s-%02d" % (os.path.splitext(name)[0], i + 1))
                shutil.copyfile(png, stem + "-office.png")
                shutil.copyfile(paths[i], stem + "-%s.png" % source)
        results[source] = (runs, labels)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--draw", choices=("movie", "runs", "both"), default="both")
    parser.add_argument("--keep", help="folder that receives the pictures of every slide")
    parser.add_argument("--list", action="store_true", help="name every run outside 1 px")
    parser.add_argument("--samples", default=SAMPLES,
                        help="the shared sample decks' folder (default %(default)s)")
    parser.add_argument("decks", nargs="*")
    args = parser.parse_args()
    decks = args.decks or DEFAULT_DECKS + [
        os.path.join(args.samples, n) for n in DEFAULT_SAMPLES
        if os.path.exists(os.path.join(args.samples, n))]
    converter = os.path.join(args.build, "tools", "lumivane-convert")
    args.inspect = os.path.join(args.build, "tools", "lumivane-inspect")
    for tool in ([converter] if args.draw != "runs" else []) + [args.inspect]:
        if not os.access(tool, os.X_OK):
            sys.exit("no %s: build it first" % tool)
    frames = os.path.join(ROOT, "bench", "end_frames.mjs")

    office = lo_office.Office("lvtextaccuracy")
    totals = {}
    try:
        print("%-36s %-6s %6s %7s %7s %6s %7s" % ("deck", "drawn", "runs", "<=1px", "median",
                                                  "labels", "<=1px"))
        for n, deck in enumerate(decks):
            work = tempfile.mkdtemp(prefix="lv-text-accuracy-")
            try:
                results = measure_deck(office, deck, work, args, converter, frames)
            except (subprocess.CalledProcessError, RuntimeError) as e:
                print("%-36.36s failed: %s" % (os.path.basename(deck), e))
                results = None
            finally:
                shutil.rmtree(work, ignore_errors=True)
            if not results:
                continue
            for source, (runs, labels) in results.items():
                print("%-36.36s %-6s %s %s" % (os.path.basename(deck), source, runs.row(),
                                               labels.row()[:15]))
                total = totals.setdefault(source, [0, 0])
                total[0] += runs.total
                total[1] += runs.total - len(runs.outside)
                if args.list:
                    for slide, text, why in runs.outside + labels.outside:
                        print("    slide %d %-40r %s" % (slide, text[:40], why))
            sys.stdout.flush()
    finally:
        office.close()
    for source, (total, within) in totals.items():
        if total:
            print("%s: %d runs, %.1f%% within one pixel (goal >= %d%% per deck)"
                  % (source, total, 100.0 * within / total, GOAL * 100))


if __name__ == "__main__":
    main()
