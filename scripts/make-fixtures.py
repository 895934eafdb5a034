#!/usr/bin/python3
"""Makes Lumivane's own test decks and the README's example deck with LibreOffice.

Drives a private headless LibreOffice through Python UNO (Debian: python3-uno; run it
with Debian's /usr/bin/python3, which has the uno module):

    /usr/bin/python3 scripts/make-fixtures.py

Writes, from the checkout's root:
  tests/fixtures/decks/fixture.{ppt,pps,pptx,ppsx,odp}  six 4:3 slides: title, bullets,
      picture (advances after 2 s), shapes (advances after 3.5 s), a hidden slide, an end
      slide; fonts named Arial, Calibri, Times New Roman and Courier New
  tests/fixtures/decks/twelve.pptx  twelve 16:9 slides, each showing its number large
  tests/fixtures/decks/objectmodel.{odp,pptx,ppt}  seven slides with every kind of shape and
      placeholder the office layer reads; objectmodel-media.pptx  a list built by
      paragraph, a title master, a linked (objectmodel-tone.wav) and an embedded sound
      (fixture_objectmodel.py; "make-fixtures.py objectmodel" makes only these)
  tests/fixtures/decks/animated.pptx  five slides with click builds, transitions, a slide
      sound and a link; long.pptx  300 slides, the last one building behind a mask
      (fixture_animated.py; "make-fixtures.py animated" makes only these two);
      footers.{odp,pptx}  footers, dates and numbers; footers-de.odp  the current date
      from a German date field ("make-fixtures.py footer-language" makes only this)
  tests/fixtures/decks/sound-linked.{odp,pptx} with sound-linked.wav, sound-mp3.{odp,pptx}
      a slide sound linked to a WAVE file beside the decks, and an embedded MP3
      (fixture_sounds.py; "make-fixtures.py sounds" makes only these)
  tests/fixtures/decks/textlayout.{odp,pptx}  five slides of text whose layout the office
      layer reads: line spacing, alignment, lists, tabs, superscript, fonts, a link,
      Cyrillic and CJK, rotated and vertical text, text shrunk to fit
      (fixture_textlayout.py)
  tests/fixtures/decks/righttoleft.{odp,pptx}  Hebrew and Arabic text, right-to-left
      paragraphs with Latin words and digits in them (fixture_righttoleft.py)
  tests/fixtures/decks/fields.{odp,pptx}  slide-number fields in plain text boxes, on the
      master and on a slide (fixture_fields.py)
  tests/fixtures/decks/textlines.{odp,pptx}  underlines and strike-outs of each weight
      red text at 75 % transparency and a black link (fixture_textlines.py)
  tests/fixtures/decks/transcript.{odp,pptx}  five slides of lists, a table, a group, a link,
      pictures with and without descriptions, notes, Hebrew and Chinese text; and
      transcript-hostile.{odp,pptx}  markup, script and a javascript: link in every text
      (fixture_transcript.py; "make-fixtures.py transcript" makes only these)
  tests/fixtures/decks/vertical.pptx  CJK and Latin text written top to bottom, and a box of
      CJK text turned by 90 degrees (fixture_vertical.py)
  tests/fixtures/decks/sound-builds.pptx  a 6 s slide sound and two click builds on slide 1,
      then a slide without sound whose group enters on a click ("make-fixtures.py
      sound-builds" makes only this)
  tests/fixtures/decks/password.odp  twelve.pptx saved with the password "secret"
      ("make-fixtures.py password" makes only this)
  "make-fixtures.py embedded-fonts PATH" writes twelve.pptx as an .odp carrying its fonts to
      PATH (for tests; not kept with the fixtures, being several MB)
  tests/fixtures/decks/not-a-presentation.ppt  a plain text file
  tests/fixtures/decks/truncated.pptx  the first half of fixture.pptx
  tests/fixtures/decks/manifest.tsv  what each deck holds, as read back through LibreOffice
  examples/example.pptx  a five-slide deck describing Lumivane

Every saved deck is loaded again and its slide count, hidden slides and advance times
are compared with what was written; a difference is printed and fails the script.
"""

import os
import re
import shutil
import sys
import tempfile
import zipfile

import uno
from com.sun.star.awt import Point, Size

from fixture_animated import (add_builds, add_click_links, build_animated, build_footer_language,
                              build_transition_sounds,
                              build_footers, build_long, build_sound_builds, embed_sounds)
from fixture_objectmodel import build_media, build_objectmodel, finish_media
from fixture_outlines import make_outline_decks
from fixture_righttoleft import build_righttoleft
from fixture_fields import build_fields
from fixture_textlines import build_textlines
from fixture_sounds import make_sound_decks
from fixture_textlayout import build_textlayout
from fixture_transcript import build_transcript
from fixture_vertical import build_vertical
from lo_office import Office, file_url, props

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DECKS = os.path.join(ROOT, "tests", "fixtures", "decks")
EXAMPLES = os.path.join(ROOT, "examples")

# Filters by extension; the "AutoPlay" variants write the slide-show forms.
FILTERS = {
    ".ppt": "MS PowerPoint 97",
    ".pps": "MS PowerPoint 97 AutoPlay",
    ".pptx": "Impress MS PowerPoint 2007 XML",
    ".ppsx": "Impress MS PowerPoint 2007 XML AutoPlay",
    ".odp": "impress8",
}

# Automatic layouts of Impress.
LAYOUT_TITLE = 0  # title and subtitle
LAYOUT_CONTENT = 1  # title and outline
LAYOUT_TITLE_ONLY = 19
LAYOUT_NONE = 20


# ---------------------------------------------------------------------------------------
# Building slides

class Deck:
    def __init__(self, office, width, height):
        self.office = office
        self.doc = office.new_presentation()
        self.width = width
        self.height = height
        self.count = 0

    def slide(self, layout):
        pages = self.doc.DrawPages
        if self.count == 0:
            page = pages.getByIndex(0)
        else:
            page = pages.insertNewByIndex(self.count - 1)
        self.count += 1
        page.Width = self.width
        page.Height = self.height
        page.Layout = layout
        return page

    def placeholder(self, page, kind):
        for i in range(page.Count):
            shape = page.getByIndex(i)
            if shape.ShapeType == "com.sun.star.presentation." + kind:
                return shape
        raise RuntimeError("no %s on the slide" % kind)

    def title(self, page, text, font="Arial", size=40, color=None):
        shape = self.placeholder(page, "TitleTextShape")
        shape.String = text
        self.style(shape, font, size, color)
        return shape

    def bullets(self, page, items, font="Arial", size=28):
        """items: (level, text) pairs; level 0 is the first level."""
        shape = self.placeholder(page, "OutlinerShape")
        shape.String = "\n".join(text for _, text in items)
        paragraphs = shape.Text.createEnumeration()
        for level, _ in items:
            paragraph = paragraphs.nextElement()
            paragraph.NumberingLevel = level
        self.style(shape, font, size)
        return shape

    def subtitle(self, page, text, font="Arial", size=28, color=None):
        shape = self.placeholder(page, "SubtitleShape")
        shape.String = text
        self.style(shape, font, size, color)
        return shape

    def style(self, shape, font, size, color=None):
        cursor = shape.Text.createTextCursor()
        cursor.gotoStart(False)
        cursor.gotoEnd(True)
        cursor.CharFontName = font
        cursor.CharHeight = size
        if color is not None:
            cursor.CharColor = color

    def add(self, page, kind, x, y, w, h, **properties):
        shape = self.doc.createInstance("com.sun.star.drawing." + kind)
        page.add(shape)
        shape.Position = Point(x, y)
        shape.Size = Size(w, h)
        for name, value in properties.items():
            setattr(shape, name, value)
        return shape

    def text_box(self, page, text, x, y, w, h, font="Arial", size=24, color=0x000000,
                 **properties):
        shape = self.add(page, "TextShape", x, y, w, h, **properties)
        shape.String = text
        self.style(shape, font, size, color)
        return shape

    def picture(self, page, path, x, y, w, h):
        provider = self.office.create("com.sun.star.graphic.GraphicProvider")
        graphic = provider.queryGraphic(props(URL=file_url(path)))
        return self.add(page, "GraphicObjectShape", x, y, w, h, Graphic=graphic)

    def advance_after(self, page, seconds):
        page.Change = 1  # automatic
        # Duration holds whole seconds; setting it after HighResDuration would round it.
        page.Duration = int(seconds)
        page.HighResDuration = float(seconds)

    def band(self, page, color, height=3200):
        """A coloured band across the top of the slide, behind everything else."""
        band = self.add(page, "RectangleShape", 0, 0, self.width, height, FillColor=color,
                        LineStyle=uno.Enum("com.sun.star.drawing.LineStyle", "NONE"))
        band.ZOrder = 0
        return band

    def save(self, path):
        ext = os.path.splitext(path)[1]
        tmp = path + ".part"
        self.doc.storeToURL(file_url(tmp), props(FilterName=FILTERS[ext], Overwrite=True))
        if ext in (".ppt", ".pps"):
            fix_ppt_slide_times(tmp, self.advance_times())
        if ext in (".pptx", ".ppsx"):
            fix_pptx_slide_times(tmp, self.advance_times())
        os.replace(tmp, path)

    def advance_times(self):
        pages = self.doc.DrawPages
        return [pages.getByIndex(i).HighResDuration if pages.getByIndex(i).Change == 1 else None
                for i in range(pages.Count)]

    def close(self):
        self.doc.close(True)


def fix_ppt_slide_times(path, seconds):
    """Writes the advance times into a .ppt as PowerPoint does.

    LibreOffice's .ppt export stores whole seconds times 1024 in the slideTime field of
    each slide's SSSlideInfoAtom, which PowerPoint (and LibreOffice's own import) read
    as milliseconds: 3.5 s would come back as 4.096 s. The atoms of the slides appear in
    slide order after those of the masters; the field is patched in place.
    """
    header = b"\x00\x00\xf9\x03\x10\x00\x00\x00"  # SSSlideInfoAtom, 16 bytes long
    with open(path, "rb") as f:
        data = bytearray(f.read())
    atoms = [m.end() for m in re.finditer(re.escape(header), data)]
    slide_atoms = atoms[len(atoms) - len(seconds):]
    for offset, value in zip(slide_atoms, seconds):
        if value is not None:
            data[offset:offset + 4] = int(round(value * 1000)).to_bytes(4, "little")
    with open(path, "wb") as f:
        f.write(data)


def fix_pptx_slide_times(path, seconds):
    """Writes exact advance times into a .pptx.

    LibreOffice's OOXML export writes advTm from the whole-second duration (3.5 s
    becomes 4000 ms); PowerPoint writes milliseconds. Slide N is ppt/slides/slideN.xml.
    """
    tmp = path + ".zip"
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as out:
        for item in source.infolist():
            data = source.read(item.filename)
            m = re.fullmatch(r"ppt/slides/slide(\d+)\.xml", item.filename)
            if m and int(m.group(1)) <= len(seconds) and seconds[int(m.group(1)) - 1] is not None:
                ms = int(round(seconds[int(m.group(1)) - 1] * 1000))
                data = re.sub(rb'advTm="\d+"', b'advTm="%d"' % ms, data)
            out.writestr(item, data)
    os.replace(tmp, path)


# ---------------------------------------------------------------------------------------
# Pictures, drawn with PIL so that the decks need nothing from outside

def make_picture(path):
    from PIL import Image, ImageDraw
    w, h = 480, 320
    img = Image.new("RGB", (w, h))
    draw = ImageDraw.Draw(img)
    for y in range(h):  # sky
        t = y / h
        draw.line([(0, y), (w, y)], fill=(int(70 + 120 * t), int(130 + 80 * t), 230))
    draw.ellipse([340, 40, 420, 120], fill=(255, 210, 60))  # sun
    draw.polygon([(0, 260), (120, 140), (240, 260)], fill=(60, 110, 70))  # hills
    draw.polygon([(160, 260), (300, 110), (440, 260)], fill=(40, 90, 55))
    draw.rectangle([0, 250, w, h], fill=(90, 160, 80))  # meadow
    img.save(path)


def make_pipeline_picture(path):
    """Deck -> slides -> movie, as three boxes and two arrows."""
    from PIL import Image, ImageDraw, ImageFont
    w, h = 900, 300
    img = Image.new("RGB", (w, h), (255, 255, 255))
    draw = ImageDraw.Draw(img)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 30)
    except OSError:
        font = ImageFont.load_default()
    boxes = [("Deck", (233, 113, 50)), ("Slides", (46, 117, 182)), ("SWF", (112, 48, 160))]
    for i, (label, color) in enumerate(boxes):
        x = 40 + i * 300
        draw.rounded_rectangle([x, 80, x + 220, 220], radius=24, fill=color)
        tw = draw.textlength(label, font=font)
        draw.text((x + 110 - tw / 2, 132), label, font=font, fill=(255, 255, 255))
        if i < 2:
            draw.polygon([(x + 235, 135), (x + 275, 135), (x + 275, 120), (x + 300, 150),
                          (x + 275, 180), (x + 275, 165), (x + 235, 165)], fill=(90, 90, 90))
    img.save(path)


# ---------------------------------------------------------------------------------------
# The decks

W43, H43 = 25400, 19050  # 10 x 7.5 in
W169, H169 = 28000, 15750
FOOTER_DECKS = ("footers.odp", "footers.pptx")
FOOTER_LANGUAGE_DECK = "footers-de.odp"

# What the fixture deck holds, checked after every save: per slide (hidden, advance s).
FIXTURE_SLIDES = [(False, 0), (False, 0), (False, 2.0), (False, 3.5), (True, 0), (False, 0)]


def build_fixture(office, work):
    deck = Deck(office, W43, H43)
    picture = os.path.join(work, "landscape.png")
    make_picture(picture)

    s = deck.slide(LAYOUT_TITLE)
    deck.title(s, "Lumivane test deck", font="Arial", size=44)
    deck.subtitle(s, "Six slides made by scripts/make-fixtures.py", font="Calibri")

    s = deck.slide(LAYOUT_CONTENT)
    deck.title(s, "Bullets in Arial")
    deck.bullets(s, [(0, "First level bullet"), (1, "Second level, indented"),
                     (1, "Another second level"), (0, "Back to the first level"),
                     (0, "Accents: déjà vu, naïve, Ærøskøbing")])

    s = deck.slide(LAYOUT_TITLE_ONLY)
    deck.title(s, "A picture (advances after 2 s)")
    deck.picture(s, picture, 4700, 4500, 16000, 10667)
    deck.advance_after(s, 2.0)

    s = deck.slide(LAYOUT_TITLE_ONLY)
    deck.title(s, "Shapes (advances after 3.5 s)", font="Calibri")
    deck.add(s, "RectangleShape", 2000, 5000, 9000, 6000, FillColor=0xC0392B)
    deck.add(s, "EllipseShape", 13500, 5000, 9000, 6000, FillColor=0x2E86C1)
    deck.text_box(s, "Times New Roman text", 2000, 12500, 21000, 1800,
                  font="Times New Roman", size=28)
    deck.text_box(s, "Courier New text", 2000, 14800, 21000, 1800, font="Courier New",
                  size=24)
    deck.advance_after(s, 3.5)

    s = deck.slide(LAYOUT_CONTENT)
    deck.title(s, "This slide is hidden")
    deck.bullets(s, [(0, "It is exported and converted all the same")])
    s.Visible = False

    s = deck.slide(LAYOUT_TITLE)
    deck.title(s, "The end")
    deck.subtitle(s, "中文字体 also renders (CJK text)", font="Calibri")
    return deck


def build_twelve(office):
    deck = Deck(office, W169, H169)
    for n in range(1, 13):
        s = deck.slide(LAYOUT_NONE)
        deck.text_box(s, "Slide %d" % n, 2000, 4000, 24000, 6000, size=96,
                      ParaAdjust=uno.Enum("com.sun.star.style.ParagraphAdjust", "CENTER"))
    return deck


def place(shape, x, y, w, h):
    shape.Position = Point(x, y)
    shape.Size = Size(w, h)


def build_example(office, work):
    deck = Deck(office, W169, H169)
    pipeline = os.path.join(work, "pipeline.png")
    make_pipeline_picture(pipeline)
    navy, white = 0x1F3B5C, 0xFFFFFF

    s = deck.slide(LAYOUT_TITLE)
    deck.add(s, "RectangleShape", 0, 0, W169, H169, FillColor=navy,
             LineStyle=uno.Enum("com.sun.star.drawing.LineStyle", "NONE")).ZOrder = 0
    place(deck.title(s, "Lumivane", size=66, color=white), 2000, 4200, W169 - 4000, 3600)
    place(deck.subtitle(s, "Presentations to SWF movies, on Linux", size=30, color=0xF5B041),
          2000, 8200, W169 - 4000, 2000)

    s = deck.slide(LAYOUT_CONTENT)
    deck.band(s, navy, 2900)
    deck.title(s, "What it does", size=36, color=white)
    deck.bullets(s, [(0, "Converts .ppt, .pps, .pptx, .ppsx, .pptm and .odp"),
                     (0, "One SWF movie per deck, or one per slide"),
                     (0, "An HTML page that embeds each movie"),
                     (0, "Plays in Ruffle and in learning systems that take SWF")], size=26)

    s = deck.slide(LAYOUT_TITLE_ONLY)
    deck.band(s, navy, 2900)
    deck.title(s, "How it works", size=36, color=white)
    deck.picture(s, pipeline, 3500, 4200, 21000, 7000)
    deck.text_box(s, "A private LibreOffice reads the deck; every slide becomes a JPEG "
                  "in a stopping frame of the movie.", 3000, 11800, 22000, 2400, size=22)

    s = deck.slide(LAYOUT_CONTENT)
    deck.band(s, navy, 2900)
    deck.title(s, "Your choice of controls", size=36, color=white)
    deck.bullets(s, [(0, "Keyboard, click anywhere, or a navigation bar"),
                     (0, "Autoplay from the slides' own advance times"),
                     (1, "Loop for ever, or stop on the last slide"),
                     (0, "Frame size, JPEG quality and background colour")], size=26)

    s = deck.slide(LAYOUT_TITLE)
    deck.add(s, "RectangleShape", 0, 0, W169, H169, FillColor=navy,
             LineStyle=uno.Enum("com.sun.star.drawing.LineStyle", "NONE")).ZOrder = 0
    place(deck.title(s, "Try it", size=54, color=white), 2000, 4200, W169 - 4000, 3200)
    place(deck.subtitle(s, "lumivane-convert --output-dir out examples/example.pptx", size=22,
                        color=0xF5B041, font="Courier New"), 1000, 8000, W169 - 2000, 2000)
    return deck


# ---------------------------------------------------------------------------------------
# Reading back

def read_back(office, path):
    """Per slide: (hidden, advance time in seconds or 0)."""
    doc = office.load(path)
    try:
        slides = []
        pages = doc.DrawPages
        for i in range(pages.Count):
            page = pages.getByIndex(i)
            advance = 0.0
            if page.Change == 1:
                advance = page.HighResDuration or float(page.Duration)
            slides.append((not page.Visible, advance))
        return slides
    finally:
        doc.close(True)


def make_animation_decks(office, work):
    """Writes animated.pptx and long.pptx; returns their manifest lines."""
    lines = []
    layouts = (LAYOUT_TITLE, LAYOUT_CONTENT, LAYOUT_TITLE_ONLY)
    for name, build in (("animated.pptx", lambda d: build_animated(d, layouts, work)),
                        ("long.pptx", lambda d: build_long(d, layouts))):
        deck, builds = build(Deck(office, W43, H43))
        path = os.path.join(DECKS, name)
        deck.save(path)
        deck.close()
        add_builds(path, builds)
        if name == "animated.pptx":
            add_click_links(path, {4: [("Action box", "https://example.org/action")]})
        embed_sounds(path)
        got = read_back(office, path)
        lines.append("%s\t%d\t-\tclick builds on slides %s" % (
            name, len(got), ",".join(str(k) for k in sorted(builds))))
    deck, _ = build_footers(Deck(office, W43, H43), layouts)
    for name in FOOTER_DECKS:
        deck.save(os.path.join(DECKS, name))
        got = read_back(office, os.path.join(DECKS, name))
        lines.append("%s\t%d\t-\tfooters, dates and numbers; hidden on slide 3" % (name, len(got)))
    deck.close()
    lines.append(make_footer_language_deck(office))
    return lines


def make_footer_language_deck(office):
    """Writes the deck whose current date is German; returns its manifest line."""
    deck, _ = build_footer_language(Deck(office, W43, H43),
                                    (LAYOUT_TITLE, LAYOUT_CONTENT, LAYOUT_TITLE_ONLY))
    path = os.path.join(DECKS, FOOTER_LANGUAGE_DECK)
    deck.save(path)
    deck.close()
    got = read_back(office, path)
    return "%s\t%d\t-\tthe current date from a German date field" % (FOOTER_LANGUAGE_DECK, len(got))


SOUND_BUILDS_DECK = "sound-builds.pptx"


def make_sound_builds_deck(office, work):
    """Writes the deck whose sound slide has two builds; returns its manifest line."""
    layouts = (LAYOUT_TITLE, LAYOUT_CONTENT, LAYOUT_TITLE_ONLY)
    deck, builds = build_sound_builds(Deck(office, W43, H43), layouts, work)
    path = os.path.join(DECKS, SOUND_BUILDS_DECK)
    deck.save(path)
    deck.close()
    add_builds(path, builds)
    embed_sounds(path)
    got = read_back(office, path)
    return "%s\t%d\t-\tslide 1: a 6 s sound and two click builds; slide 2: a group built on a click" % (
        SOUND_BUILDS_DECK, len(got))


TRANSITION_SOUNDS_DECKS = ("transition-sounds.pptx", "transition-sounds.odp")


def make_transition_sounds_decks(office, work):
    """Writes the decks whose transitions play sounds; returns their manifest lines."""
    layouts = (LAYOUT_TITLE, LAYOUT_CONTENT, LAYOUT_TITLE_ONLY)
    office.save_links_absolute()
    deck = build_transition_sounds(Deck(office, W43, H43), layouts)
    lines = []
    for name in TRANSITION_SOUNDS_DECKS:
        path = os.path.join(DECKS, name)
        deck.save(path)
        lines.append("%s\t5\t-\tslide 2: a wipe playing the gallery's curve.wav; 3: a cut without "
                     "sound; 4: a wipe playing the gallery's applause.wav%s; 5: a cut without sound"
                     % (name, ", looped" if name.endswith(".odp") else "")
                     + (" (sounds embedded)" if name.endswith(".pptx") else " (sounds linked)"))
    deck.close()
    for name in TRANSITION_SOUNDS_DECKS:
        assert len(read_back(office, os.path.join(DECKS, name))) == 5, name
    return lines


def main_transition_sounds():
    replace_manifest_lines(in_office(make_transition_sounds_decks))
    return 0


def in_office(task):
    """task(office, work) in a private LibreOffice with a scratch folder, both gone
    afterwards; returns what the task returns."""
    work = tempfile.mkdtemp(prefix="lv-fixture-")
    office = Office("lvfixtures")
    try:
        return task(office, work)
    finally:
        office.close()
        shutil.rmtree(work, ignore_errors=True)


def main_sound_builds():
    replace_manifest_lines([in_office(make_sound_builds_deck)])
    return 0


PASSWORD_DECK = "password.odp"


def make_password_deck(office):
    """Writes twelve.pptx again, protected by a password; returns its manifest line."""
    # (LibreOffice 7.4 encrypts ODF on export with a password, but writes OOXML in clear.)
    doc = office.load(os.path.join(DECKS, "twelve.pptx"))
    path = os.path.join(DECKS, PASSWORD_DECK)
    doc.storeToURL(file_url(path), props(FilterName="impress8", Password="secret",
                                         Overwrite=True))
    doc.close(True)
    # Without its password the deck must not open.
    try:
        office.load(path).close(True)
    except Exception:
        pass
    else:
        raise RuntimeError(path + " opened without its password")
    return "%s\t-\t-\ttwelve.pptx with the password \"secret\"" % PASSWORD_DECK


def make_embedded_fonts_deck(office, path):
    """Writes twelve.pptx again as an .odp that carries its fonts (several MB, so it is
    made by the tests that need it rather than kept with the fixtures)."""
    doc = office.load(os.path.join(DECKS, "twelve.pptx"))
    settings = doc.createInstance("com.sun.star.document.Settings")
    settings.EmbedFonts = True
    settings.EmbedOnlyUsedFonts = True
    doc.storeToURL(file_url(path), props(FilterName="impress8", Overwrite=True))
    doc.close(True)
    with zipfile.ZipFile(path) as deck:
        if not any(name.startswith("Fonts/") for name in deck.namelist()):
            raise RuntimeError(path + " carries no fonts")


def main_embedded_fonts(path):
    in_office(lambda office, work: make_embedded_fonts_deck(office, path))
    return 0


def main_password():
    replace_manifest_lines([in_office(lambda office, work: make_password_deck(office))])
    return 0


def main_footer_language():
    replace_manifest_lines([in_office(lambda office, work: make_footer_language_deck(office))])
    return 0


def main_animated():
    """Only the animation decks; their lines of the manifest are replaced."""
    lines = in_office(make_animation_decks)
    path = os.path.join(DECKS, "manifest.tsv")
    with open(path) as f:
        kept = [line for line in f.read().splitlines()
                if line.split("\t")[0] not in ("animated.pptx", "long.pptx", FOOTER_LANGUAGE_DECK) + FOOTER_DECKS]
    with open(path, "w") as f:
        f.write("\n".join(kept + lines) + "\n")
    print("\n".join(lines))
    return 0


def sound_decks(office, work):
    """Writes the sound decks; returns their manifest lines."""
    return make_sound_decks(office, lambda: Deck(office, W43, H43),
                            (LAYOUT_TITLE, LAYOUT_CONTENT, LAYOUT_TITLE_ONLY), DECKS, work)


def replace_manifest_lines(lines):
    """Puts `lines` into the manifest in place of the lines of the same files."""
    path = os.path.join(DECKS, "manifest.tsv")
    names = [line.split("\t")[0] for line in lines]
    with open(path) as f:
        kept = [line for line in f.read().splitlines() if line.split("\t")[0] not in names]
    with open(path, "w") as f:
        f.write("\n".join(kept + lines) + "\n")
    print("\n".join(lines))


def main_sounds():
    """Only the sound decks; their lines of the manifest are replaced."""
    replace_manifest_lines(in_office(sound_decks))


def make_objectmodel_decks(office, work):
    layouts = (LAYOUT_TITLE, LAYOUT_CONTENT, LAYOUT_TITLE_ONLY)
    deck = build_objectmodel(Deck(office, W43, H43), layouts)
    for ext in (".odp", ".pptx", ".ppt"):
        deck.save(os.path.join(DECKS, "objectmodel" + ext))
    deck.close()
    deck = build_media(Deck(office, W43, H43), layouts, work)
    path = os.path.join(DECKS, "objectmodel-media.pptx")
    deck.save(path)
    deck.close()
    finish_media(path, work)


def main_objectmodel():
    in_office(make_objectmodel_decks)
    return 0


def main_transcript():
    # In an office of its own: the deck with a table stays open until the office ends.
    in_office(lambda office, work: build_transcript(office, DECKS))
    return 0


def main():
    if sys.argv[1:] == ["transcript"]:
        return main_transcript()
    if sys.argv[1:] == ["animated"]:
        return main_animated()
    if sys.argv[1:] == ["sounds"]:
        return main_sounds()
    if sys.argv[1:] == ["objectmodel"]:
        return main_objectmodel()
    if sys.argv[1:] == ["footer-language"]:
        return main_footer_language()
    if sys.argv[1:] == ["password"]:
        return main_password()
    if sys.argv[1:] == ["sound-builds"]:
        return main_sound_builds()
    if sys.argv[1:] == ["transition-sounds"]:
        return main_transition_sounds()
    if len(sys.argv) == 3 and sys.argv[1] == "embedded-fonts":
        return main_embedded_fonts(os.path.abspath(sys.argv[2]))
    os.makedirs(DECKS, exist_ok=True)
    os.makedirs(EXAMPLES, exist_ok=True)
    work = tempfile.mkdtemp(prefix="lv-fixture-pictures-")
    office = Office("lvfixtures")
    failures = []
    manifest = ["file\tslides\thidden\tadvance seconds (per slide, 0 = on click)"]
    try:
        deck = build_fixture(office, work)
        for ext in (".ppt", ".pps", ".pptx", ".ppsx", ".odp"):
            deck.save(os.path.join(DECKS, "fixture" + ext))
        deck.close()
        deck = build_twelve(office)
        deck.save(os.path.join(DECKS, "twelve.pptx"))
        deck.close()
        make_objectmodel_decks(office, work)
        make_outline_decks(office)
        build_textlayout(office, DECKS)
        build_righttoleft(office, DECKS)
        build_textlines(office, DECKS)
        build_fields(office, DECKS)
        build_vertical(office, DECKS)
        deck = build_example(office, work)
        deck.save(os.path.join(EXAMPLES, "example.pptx"))
        deck.close()
        animation_lines = make_animation_decks(office, work)
        sound_lines = sound_decks(office, work)
        password_line = make_password_deck(office)
        sound_builds_line = make_sound_builds_deck(office, work)
        transition_sounds_lines = make_transition_sounds_decks(office, work)

        expected = {"fixture" + ext: FIXTURE_SLIDES
                    for ext in (".ppt", ".pps", ".pptx", ".ppsx", ".odp")}
        # The .pptx files hold advTm="3500", but LibreOffice 7.4's OOXML import keeps
        # whole seconds only (it reads 3 s); the office layer has to live with that.
        whole = [(h, float(int(a))) for h, a in FIXTURE_SLIDES]
        expected["fixture.pptx"] = expected["fixture.ppsx"] = whole
        expected["twelve.pptx"] = [(False, 0)] * 12
        for name, want in expected.items():
            got = read_back(office, os.path.join(DECKS, name))
            hidden = [i + 1 for i, (h, _) in enumerate(got) if h]
            manifest.append("%s\t%d\t%s\t%s" % (name, len(got), ",".join(map(str, hidden)) or "-",
                                                 " ".join("%g" % a for _, a in got)))
            if got != want:
                failures.append("%s reads back as %s, not %s" % (name, got, want))
    finally:
        office.close()
        shutil.rmtree(work, ignore_errors=True)

    main_transcript()
    with open(os.path.join(DECKS, "not-a-presentation.ppt"), "w") as f:
        f.write("This is a plain text file, not a presentation, whatever its name says.\n")
    with open(os.path.join(DECKS, "fixture.pptx"), "rb") as f:
        data = f.read()
    with open(os.path.join(DECKS, "truncated.pptx"), "wb") as f:
        f.write(data[:len(data) // 2])
    manifest.extend(animation_lines)
    manifest.extend(sound_lines)
    manifest.append(sound_builds_line)
    manifest.extend(transition_sounds_lines)
    manifest.append(password_line)
    manifest.append("not-a-presentation.ppt\t-\t-\tplain text")
    manifest.append("truncated.pptx\t-\t-\tfirst %d of %d bytes of fixture.pptx"
                    % (len(data) // 2, len(data)))
    with open(os.path.join(DECKS, "manifest.tsv"), "w") as f:
        f.write("\n".join(manifest) + "\n")

    print("\n".join(manifest))
    for failure in failures:
        print("MISMATCH: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
