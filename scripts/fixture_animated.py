"""The animation fixture decks (tests/fixtures/decks/animated.pptx and long.pptx), made
by make-fixtures.py: click builds, slide transitions, a slide sound and a link, and a
300-slide deck whose last slide builds behind a mask.

LibreOffice has no scripting interface for builds that its own .pptx export keeps, so the
builds are written into the saved .pptx as PowerPoint writes them (a p:timing element per
slide, naming each shape by its id), which LibreOffice then reads back like any
PowerPoint deck's.
"""

import math
import os
import re
import struct
import wave
import zipfile

import uno

# PowerPoint's presets: (presetID, presetSubtype, behaviours after the visibility set).
FLY_FROM_LEFT = (2, 8, """<p:anim calcmode="lin" valueType="num"><p:cBhvr additive="base">\
<p:cTn id="{n1}" dur="500" fill="hold"/><p:tgtEl><p:spTgt spid="{spid}"/></p:tgtEl>\
<p:attrNameLst><p:attrName>ppt_x</p:attrName></p:attrNameLst></p:cBhvr><p:tavLst>\
<p:tav tm="0"><p:val><p:strVal val="0-#ppt_w/2"/></p:val></p:tav><p:tav tm="100000">\
<p:val><p:strVal val="#ppt_x"/></p:val></p:tav></p:tavLst></p:anim>\
<p:anim calcmode="lin" valueType="num"><p:cBhvr additive="base"><p:cTn id="{n2}" dur="500" \
fill="hold"/><p:tgtEl><p:spTgt spid="{spid}"/></p:tgtEl><p:attrNameLst><p:attrName>ppt_y\
</p:attrName></p:attrNameLst></p:cBhvr><p:tavLst><p:tav tm="0"><p:val><p:strVal \
val="#ppt_y"/></p:val></p:tav><p:tav tm="100000"><p:val><p:strVal val="#ppt_y"/></p:val>\
</p:tav></p:tavLst></p:anim>""")
APPEAR = (1, 0, "")
WIPE_FROM_LEFT = (22, 8, """<p:animEffect transition="in" filter="wipe(left)"><p:cBhvr>\
<p:cTn id="{n1}" dur="500"/><p:tgtEl><p:spTgt spid="{spid}"/></p:tgtEl></p:cBhvr>\
</p:animEffect>""")


def click_group(ids, spid, preset):
    """One click of the main sequence: the shape `spid` enters by `preset`."""
    preset_id, subtype, behaviours = preset
    a, b, c, d, n1, n2 = (next(ids) for _ in range(6))
    return ("""<p:par><p:cTn id="{a}" fill="hold"><p:stCondLst><p:cond delay="indefinite"/>\
</p:stCondLst><p:childTnLst><p:par><p:cTn id="{b}" fill="hold"><p:stCondLst><p:cond delay="0"/>\
</p:stCondLst><p:childTnLst><p:par><p:cTn id="{c}" presetID="{preset_id}" presetClass="entr" \
presetSubtype="{subtype}" fill="hold" nodeType="clickEffect"><p:stCondLst><p:cond delay="0"/>\
</p:stCondLst><p:childTnLst><p:set><p:cBhvr><p:cTn id="{d}" dur="1" fill="hold"><p:stCondLst>\
<p:cond delay="0"/></p:stCondLst></p:cTn><p:tgtEl><p:spTgt spid="{spid}"/></p:tgtEl>\
<p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr><p:to>\
<p:strVal val="visible"/></p:to></p:set>""" + behaviours + """</p:childTnLst></p:cTn></p:par>\
</p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par>""").format(
        a=a, b=b, c=c, d=d, n1=n1, n2=n2, spid=spid, preset_id=preset_id, subtype=subtype)


def timing(spids_and_presets):
    ids = iter(range(3, 1000))
    clicks = "".join(click_group(ids, spid, preset) for spid, preset in spids_and_presets)
    return ("""<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" \
nodeType="tmRoot"><p:childTnLst><p:seq concurrent="1" nextAc="seek"><p:cTn id="2" \
dur="indefinite" nodeType="mainSeq"><p:childTnLst>""" + clicks + """</p:childTnLst></p:cTn>\
<p:prevCondLst><p:cond evt="onPrev" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond>\
</p:prevCondLst><p:nextCondLst><p:cond evt="onNext" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl>\
</p:cond></p:nextCondLst></p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>""")


def add_builds(path, builds):
    """Writes click builds into a saved .pptx. builds: {slide number: [(shape name,
    preset), ...]} in click order; shapes are found by their names."""
    tmp = path + ".zip"
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as out:
        for item in source.infolist():
            data = source.read(item.filename)
            m = re.fullmatch(r"ppt/slides/slide(\d+)\.xml", item.filename)
            if m and int(m.group(1)) in builds:
                text = data.decode("utf-8")
                steps = []
                for name, preset in builds[int(m.group(1))]:
                    found = re.search(r'<p:cNvPr id="(\d+)" name="%s"' % re.escape(name), text)
                    if not found:
                        raise RuntimeError("no shape %r on slide %s" % (name, m.group(1)))
                    steps.append((found.group(1), preset))
                text = re.sub(r"<p:timing>.*?</p:timing>", "", text, flags=re.S)
                # After the slide's content and its transition (which LibreOffice wraps
                # in mc:AlternateContent), where PowerPoint puts it.
                content_end = text.find("</p:cSld>")
                for anchor in ("</mc:AlternateContent>", "</p:transition>", "</p:clrMapOvr>",
                               "</p:cSld>"):
                    at = text.rfind(anchor)
                    if at >= content_end:
                        at += len(anchor)
                        text = text[:at] + timing(steps) + text[at:]
                        break
                data = text.encode("utf-8")
            out.writestr(item, data)
    os.replace(tmp, path)


def add_click_links(path, links):
    """Gives shapes of a saved .pptx a click that opens an address, as PowerPoint writes it
    (LibreOffice's OOXML export leaves click actions out). links: {slide number: [(shape
    name, address), ...]}."""
    tmp = path + ".zip"
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as out:
        for item in source.infolist():
            data = source.read(item.filename)
            slide = re.fullmatch(r"ppt/slides/slide(\d+)\.xml", item.filename)
            rels = re.fullmatch(r"ppt/slides/_rels/slide(\d+)\.xml\.rels", item.filename)
            if slide and int(slide.group(1)) in links:
                text = data.decode("utf-8")
                for k, (name, _) in enumerate(links[int(slide.group(1))]):
                    pattern = r'(<p:cNvPr id="\d+" name="%s")(/>|>)' % re.escape(name)
                    if not re.search(pattern, text):
                        raise RuntimeError("no shape %r on slide %s" % (name, slide.group(1)))
                    link = '<a:hlinkClick r:id="rIdClick%d"/>' % k
                    text = re.sub(pattern, lambda m: m.group(1) + ">" + link + (
                        "</p:cNvPr>" if m.group(2) == "/>" else ""), text, count=1)
                data = text.encode("utf-8")
            elif rels and int(rels.group(1)) in links:
                text = data.decode("utf-8")
                added = "".join(
                    '<Relationship Id="rIdClick%d" Type="http://schemas.openxmlformats.org/'
                    'officeDocument/2006/relationships/hyperlink" Target="%s" '
                    'TargetMode="External"/>' % (k, address)
                    for k, (_, address) in enumerate(links[int(rels.group(1))]))
                data = text.replace("</Relationships>", added + "</Relationships>").encode("utf-8")
            out.writestr(item, data)
    os.replace(tmp, path)


def embed_sounds(path):
    """Embeds the WAVE files a saved .pptx links to (LibreOffice exports a media shape as a
    link to its file) into the package as ppt/media/soundN.wav, as PowerPoint stores an
    embedded sound."""
    tmp = path + ".zip"
    sounds = {}  # external target -> name in the package
    with zipfile.ZipFile(path) as source:
        names = source.namelist()
        parts = {name: source.read(name) for name in names}
        infos = {info.filename: info for info in source.infolist()}
    for name in names:
        if not re.fullmatch(r"ppt/slides/_rels/slide\d+\.xml\.rels", name):
            continue
        text = parts[name].decode("utf-8")

        def internal(m):
            target = m.group(1)
            if target not in sounds:
                sounds[target] = "sound%d.wav" % (len(sounds) + 1)
            return 'Target="../media/%s"' % sounds[target]

        text = re.sub(r'Target="(file://[^"]+\.wav)" TargetMode="External"', internal, text)
        parts[name] = text.encode("utf-8")
    for name in names:
        if re.fullmatch(r"ppt/slides/slide\d+\.xml", name):
            parts[name] = parts[name].replace(b"<p14:media r:link=", b"<p14:media r:embed=")
    types = parts["[Content_Types].xml"].decode("utf-8")
    if 'Extension="wav"' not in types:
        types = types.replace("<Default ", '<Default Extension="wav" ContentType="audio/wav"/><Default ', 1)
    parts["[Content_Types].xml"] = types.encode("utf-8")
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as out:
        for name in names:
            out.writestr(infos[name], parts[name])
        for target, inside in sounds.items():
            with open(uno.fileUrlToSystemPath(target), "rb") as f:
                out.writestr("ppt/media/" + inside, f.read())
    os.replace(tmp, path)


def make_tone(path, seconds=1.0, frequency=440, channels=2, rate=44100):
    """A 16-bit WAVE tone, 44100 Hz unless `rate` says otherwise."""
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for i in range(int(rate * seconds)):
            v = int(8000 * math.sin(2 * math.pi * frequency * i / rate))
            frames += struct.pack("<h", v) * channels
        w.writeframes(bytes(frames))


def named(shape, name):
    shape.Name = name
    return shape


def build_animated(deck, layouts, work):
    """Five slides: a title; two click builds over a static box; a slide sound; a link
    and a text box whose click opens an address; an end slide entered by a cover. Returns the deck and its builds for add_builds."""
    title_layout, _, title_only = layouts
    none = uno.Enum("com.sun.star.drawing.LineStyle", "NONE")

    s = deck.slide(title_layout)
    deck.title(s, "Animated deck")
    deck.subtitle(s, "Builds, transitions, a sound and a link")

    s = deck.slide(title_only)
    deck.title(s, "Two builds")
    named(deck.add(s, "RectangleShape", 2540, 5080, 6350, 3810, FillColor=0x808080,
                   LineStyle=none), "Static box")
    named(deck.add(s, "RectangleShape", 10160, 5080, 6350, 3810, FillColor=0xC0392B,
                   LineStyle=none), "Build A")
    named(deck.add(s, "EllipseShape", 10160, 10160, 6350, 3810, FillColor=0x2E86C1,
                   LineStyle=none), "Build B")
    s.TransitionType = 1  # BARWIPE
    s.TransitionSubtype = 1  # LEFTTORIGHT
    s.TransitionDirection = True

    # Slides 3 to 5 each show a box of their own, so that every slide looks different
    # even where a player shows no text.
    s = deck.slide(title_only)
    deck.title(s, "A slide sound")
    deck.add(s, "RectangleShape", 15240, 12700, 5080, 3810, FillColor=0xF1C40F, LineStyle=none)
    tone = os.path.join(work, "tone.wav")
    make_tone(tone)
    media = named(deck.doc.createInstance("com.sun.star.presentation.MediaShape"), "Tone")
    s.add(media)
    media.Position = uno.createUnoStruct("com.sun.star.awt.Point", 2540, 5080)
    media.Size = uno.createUnoStruct("com.sun.star.awt.Size", 2540, 2540)
    media.MediaURL = uno.systemPathToFileUrl(tone)  # linked here, embedded by embed_sounds

    s = deck.slide(title_only)
    deck.title(s, "A link")
    deck.add(s, "RectangleShape", 2540, 12700, 5080, 3810, FillColor=0x27AE60, LineStyle=none)
    box = deck.text_box(s, "Visit ", 2540, 7620, 15240, 1905, size=28)
    field = deck.doc.createInstance("com.sun.star.text.TextField.URL")
    field.URL = "https://example.org/lumivane"
    field.Representation = "the example site"
    box.Text.insertTextContent(box.Text.getEnd(), field, False)
    named(box, "Link box")
    # Its click (opening https://example.org/action) is written in by add_click_links.
    named(deck.text_box(s, "Open the action", 2540, 10160, 12700, 1905, size=28), "Action box")

    s = deck.slide(title_layout)
    deck.title(s, "The end")
    deck.subtitle(s, "Entered by a cover from the right")
    deck.add(s, "EllipseShape", 17780, 13970, 3810, 3810, FillColor=0x8E44AD, LineStyle=none)
    s.TransitionType = 36  # SLIDEWIPE
    s.TransitionSubtype = 99  # FROMRIGHT
    s.TransitionDirection = True

    builds = {2: [("Build A", FLY_FROM_LEFT), ("Build B", APPEAR)]}
    return deck, builds


def build_sound_builds(deck, layouts, work):
    """Three slides: a 6 s slide sound with two click builds; a slide without sound whose
    group of two shapes enters on a click; an end slide. Returns the deck and its builds
    for add_builds."""
    _, _, title_only = layouts
    none = uno.Enum("com.sun.star.drawing.LineStyle", "NONE")
    s = deck.slide(title_only)
    deck.title(s, "A sound and two builds")
    tone = os.path.join(work, "tone6.wav")
    make_tone(tone, seconds=6.0, frequency=330, channels=1)
    media = named(deck.doc.createInstance("com.sun.star.presentation.MediaShape"), "Tone")
    s.add(media)
    media.Position = uno.createUnoStruct("com.sun.star.awt.Point", 2540, 5080)
    media.Size = uno.createUnoStruct("com.sun.star.awt.Size", 2540, 2540)
    media.MediaURL = uno.systemPathToFileUrl(tone)  # linked here, embedded by embed_sounds
    named(deck.add(s, "RectangleShape", 10160, 5080, 6350, 3810, FillColor=0xC0392B,
                   LineStyle=none), "Build A")
    named(deck.add(s, "EllipseShape", 10160, 10160, 6350, 3810, FillColor=0x2E86C1,
                   LineStyle=none), "Build B")
    s = deck.slide(title_only)
    deck.title(s, "No sound, a group that builds")
    deck.add(s, "RectangleShape", 15240, 12700, 5080, 3810, FillColor=0xF1C40F, LineStyle=none)
    members = deck.office.create("com.sun.star.drawing.ShapeCollection")
    members.add(deck.add(s, "RectangleShape", 2540, 5080, 5080, 3810, FillColor=0x27AE60,
                         LineStyle=none))
    members.add(deck.add(s, "EllipseShape", 8890, 5080, 3810, 3810, FillColor=0x2E86C1,
                         LineStyle=none))
    named(s.group(members), "Group")
    s = deck.slide(title_only)
    deck.title(s, "The end")
    deck.add(s, "EllipseShape", 17780, 13970, 3810, 3810, FillColor=0x8E44AD, LineStyle=none)
    return deck, {1: [("Build A", APPEAR), ("Build B", APPEAR)], 2: [("Group", APPEAR)]}


def build_footers(deck, layouts):
    """Three slides with footers, dates and slide numbers from the master: 1 its own footer
    text and a fixed date; 2 its own footer text, the current date (MM/DD/YY) and a
    gradient background of its own; 3 all of them hidden. The master's placeholders are
    moved onto the 4:3 page."""
    _, _, title_only = layouts
    for n in range(1, 4):
        s = deck.slide(title_only)
        deck.title(s, "Footers %d" % n)
        shown = n != 3
        s.IsFooterVisible = shown
        s.FooterText = "Footer of slide %d" % n
        s.IsDateTimeVisible = shown
        s.IsDateTimeFixed = n == 1
        s.DateTimeText = "1 May 2024"
        s.DateTimeFormat = 4  # MM/DD/YY, no time
        s.IsPageNumberVisible = shown
        if n == 2:
            # A background of its own that no plain colour can show.
            background = deck.doc.createInstance("com.sun.star.drawing.Background")
            background.FillStyle = uno.Enum("com.sun.star.drawing.FillStyle", "GRADIENT")
            gradient = uno.createUnoStruct("com.sun.star.awt.Gradient")
            gradient.Style = uno.Enum("com.sun.star.awt.GradientStyle", "LINEAR")
            gradient.StartColor = 0xFFFFFF
            gradient.EndColor = 0x99CCFF
            gradient.StartIntensity = gradient.EndIntensity = 100
            background.FillGradient = gradient
            s.Background = background
    master = s.MasterPage
    places = {"DateTimeShape": (1270, 5080), "FooterShape": (8890, 7620),
              "SlideNumberShape": (19050, 5080)}
    for i in range(master.Count):
        shape = master.getByIndex(i)
        kind = shape.ShapeType.rsplit(".", 1)[-1]
        if kind in places:
            x, w = places[kind]
            shape.Position = uno.createUnoStruct("com.sun.star.awt.Point", x, 17145)
            shape.Size = uno.createUnoStruct("com.sun.star.awt.Size", w, 1270)
    return deck, {}


def build_footer_language(deck, layouts):
    """One slide showing the current date in the long format (with the time as hours and
    minutes) from a master whose date field is German text: the office writes it with
    German names and German order."""
    _, _, title_only = layouts
    s = deck.slide(title_only)
    deck.title(s, "Datum")
    s.IsDateTimeVisible = True
    s.IsDateTimeFixed = False
    s.DateTimeFormat = 3 | (3 << 4)  # the long date, then HH:MM
    german = uno.createUnoStruct("com.sun.star.lang.Locale", "de", "DE", "")
    master = s.MasterPage
    for i in range(master.Count):
        shape = master.getByIndex(i)
        if shape.ShapeType.endswith("DateTimeShape"):
            shape.CharLocale = german
            shape.Position = uno.createUnoStruct("com.sun.star.awt.Point", 1270, 17145)
            shape.Size = uno.createUnoStruct("com.sun.star.awt.Size", 15240, 1270)
    return deck, {}


def build_long(deck, layouts, count=300):
    """`count` slides numbered in their titles; the last one builds a box with a wipe."""
    _, _, title_only = layouts
    for n in range(1, count + 1):
        s = deck.slide(title_only)
        deck.title(s, "Slide %d of %d" % (n, count))
    named(deck.add(s, "RectangleShape", 5080, 7620, 12700, 5080, FillColor=0x27AE60),
          "Last build")
    return deck, {count: [("Last build", WIPE_FROM_LEFT)]}


# The office's own gallery sounds the transitions of the transition-sounds decks play.
GALLERY_SOUNDS = "/usr/lib/libreoffice/share/gallery/sounds/"


def build_transition_sounds(deck, layouts):
    """Five slides: a title; a bar wipe playing the gallery's curve.wav (22050 Hz, 3 s);
    a cut without sound (which stops it); a bar wipe playing the gallery's applause.wav
    (11025 Hz) looped until the next sound; a cut without sound (the applause goes on).
    Saved as .odp the sounds stay links to the gallery; as .pptx they are embedded (and
    the loop is lost: the office's OOXML filters leave it out). Returns the deck."""
    title_layout, _, title_only = layouts
    none = uno.Enum("com.sun.star.drawing.LineStyle", "NONE")
    s = deck.slide(title_layout)
    deck.title(s, "Transition sounds")
    deck.subtitle(s, "A curve, silence, a looping applause")
    for title, color, sound, loop in (("A curve", 0xC0392B, "curve.wav", False),
                                      ("Silence", 0x2E86C1, None, False),
                                      ("Applause, looping", 0x27AE60, "applause.wav", True),
                                      ("Still applause", 0x8E44AD, None, False)):
        s = deck.slide(title_only)
        deck.title(s, title)
        deck.add(s, "RectangleShape", 2540, 5080, 10160, 7620, FillColor=color, LineStyle=none)
        if sound:
            s.TransitionType = 1  # BARWIPE
            s.TransitionSubtype = 1  # LEFTTORIGHT
            s.TransitionDirection = True
            s.Sound = uno.systemPathToFileUrl(GALLERY_SOUNDS + sound)
            s.LoopSound = loop
    return deck
