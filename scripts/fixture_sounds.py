"""The sound fixture decks, made by make-fixtures.py ("make-fixtures.py sounds" makes
only these):

  sound-linked.odp, sound-linked.pptx  a slide sound linked to sound-linked.wav beside
      the decks (1.5 s of 440 Hz, 44100 Hz mono), not embedded
  sound-mp3.odp, sound-mp3.pptx  an embedded MP3 (2 s of 660 Hz, 22050 Hz mono, made by
      LAME)

Each deck has two slides: the sound with a box on slide 1, an end slide. What LibreOffice
7.4 does with media, as measured:
- A media shape whose file lies outside the document is written as a link: the .odp with
  a path relative to the deck ("../sound-linked.wav"), the .pptx with an absolute file
  URL, rewritten here to the bare file name, which LibreOffice resolves beside the deck.
  Its .ppt export drops media shapes altogether, so there is no .ppt sound deck.
- Its API cannot embed a medium (PrivateStream and PrivateTempFileURL are read-only), but
  it keeps one that the .odp package holds: the MP3 is put into the saved .odp
  (Media/sound.mp3), and LibreOffice's own .pptx export of that deck embeds it as
  PowerPoint does (ppt/media/media1.mp3).
"""

import ctypes
import math
import os
import re
import struct
import wave
import zipfile

import uno
from com.sun.star.awt import Point, Size

from lo_office import props

LINKED_WAV = "sound-linked.wav"


def make_wave(path, seconds, rate=44100, frequency=440):
    """A mono 16-bit WAVE tone."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(
            struct.pack("<h", int(8000 * math.sin(2 * math.pi * frequency * i / rate)))
            for i in range(int(rate * seconds))))


def make_mp3(path, seconds, rate=22050, frequency=660):
    """A mono MP3 tone encoded by LAME (libmp3lame, which the build needs anyway)."""
    lame = ctypes.CDLL("libmp3lame.so.0")
    lame.lame_init.restype = ctypes.c_void_p
    for name in ("lame_set_in_samplerate", "lame_set_out_samplerate", "lame_set_num_channels",
                 "lame_set_mode", "lame_set_brate", "lame_set_bWriteVbrTag"):
        getattr(lame, name).argtypes = [ctypes.c_void_p, ctypes.c_int]
    lame.lame_init_params.argtypes = [ctypes.c_void_p]
    lame.lame_close.argtypes = [ctypes.c_void_p]
    lame.lame_encode_buffer.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p,
                                        ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    lame.lame_encode_flush.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
    flags = lame.lame_init()
    lame.lame_set_in_samplerate(flags, rate)
    lame.lame_set_out_samplerate(flags, rate)
    lame.lame_set_num_channels(flags, 1)
    lame.lame_set_mode(flags, 3)  # MONO
    lame.lame_set_brate(flags, 32)
    lame.lame_set_bWriteVbrTag(flags, 0)
    try:
        if lame.lame_init_params(flags) < 0:
            raise RuntimeError("LAME refused its settings")
        count = int(rate * seconds)
        pcm = (ctypes.c_short * count)(
            *(int(8000 * math.sin(2 * math.pi * frequency * i / rate)) for i in range(count)))
        size = count * 5 // 4 + 7200
        buffer = (ctypes.c_ubyte * size)()
        made = lame.lame_encode_buffer(flags, pcm, None, count, buffer, size)
        if made < 0:
            raise RuntimeError("LAME failed (%d)" % made)
        data = bytes(buffer[:made])
        made = lame.lame_encode_flush(flags, buffer, size)
        if made < 0:
            raise RuntimeError("LAME failed to flush (%d)" % made)
        data += bytes(buffer[:made])
    finally:
        lame.lame_close(flags)
    with open(path, "wb") as f:
        f.write(data)


def sound_slides(deck, layouts, title, media_url):
    """Slide 1: the title, a box and a media shape named "Tone" (a name the .pptx export
    drops); slide 2: the end."""
    title_layout, _, title_only = layouts
    none = uno.Enum("com.sun.star.drawing.LineStyle", "NONE")
    s = deck.slide(title_only)
    deck.title(s, title)
    deck.add(s, "RectangleShape", 15240, 12700, 5080, 3810, FillColor=0x1ABC9C, LineStyle=none)
    media = deck.doc.createInstance("com.sun.star.presentation.MediaShape")
    media.Name = "Tone"
    s.add(media)
    media.Position = Point(2540, 5080)
    media.Size = Size(2540, 2540)
    media.MediaURL = media_url
    s = deck.slide(title_layout)
    deck.title(s, "The end")
    deck.subtitle(s, "After the sound")
    return deck


def rewrite_zip(path, change, extra=()):
    """Rewrites a zip package in place: change(name, bytes) -> bytes for every member, in
    their order (an .odp's mimetype stays first and stored); extra: (name, bytes) members
    added at the end, stored."""
    tmp = path + ".zip"
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as out:
        for item in source.infolist():
            out.writestr(item, change(item.filename, source.read(item.filename)))
        for name, data in extra:
            out.writestr(zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0)), data,
                         zipfile.ZIP_STORED)
    os.replace(tmp, path)


def link_beside(path, wav_path):
    """Makes the .pptx's absolute links to `wav_path` bare file names."""
    url = uno.systemPathToFileUrl(wav_path).encode("utf-8")
    name = os.path.basename(wav_path).encode("utf-8")

    def change(member, data):
        if re.fullmatch(r"ppt/slides/_rels/slide\d+\.xml\.rels", member):
            data = data.replace(b'Target="%s"' % url, b'Target="%s"' % name)
        return data

    rewrite_zip(path, change)


def embed_in_odp(path, mp3_path, inside="Media/sound.mp3"):
    """Moves the linked `mp3_path` into the saved .odp as `inside`, listed in its
    manifest, as LibreOffice stores an embedded medium."""
    with open(mp3_path, "rb") as f:
        mp3 = f.read()
    linked = re.escape(os.path.basename(mp3_path)).encode("utf-8")

    def change(member, data):
        if member == "content.xml":
            data, count = re.subn(rb'xlink:href="[^"]*' + linked + b'"',
                                  b'xlink:href="%s"' % inside.encode(), data)
            if count != 1:
                raise RuntimeError("the deck links the sound %d times, not once" % count)
        if member == "META-INF/manifest.xml":
            entry = (' <manifest:file-entry manifest:full-path="%s" '
                     'manifest:media-type="audio/mpeg"/>\n' % inside).encode()
            data = data.replace(b"</manifest:manifest>", entry + b"</manifest:manifest>")
        return data

    rewrite_zip(path, change, [(inside, mp3)])


def check_sound(office, path, want_url, want_head):
    """Loads the deck and checks that slide 1's medium is read back at want_url (a
    regular expression) with bytes that start with want_head."""
    doc = office.load(path)
    try:
        page = doc.DrawPages.getByIndex(0)
        for i in range(page.Count):
            shape = page.getByIndex(i)
            if shape.ShapeType != "com.sun.star.presentation.MediaShape":
                continue
            if not re.fullmatch(want_url, shape.MediaURL):
                raise RuntimeError("%s: the sound reads back at %s" % (path, shape.MediaURL))
            stream = shape.PrivateStream
            head = b""
            if stream is not None:
                head = bytes(stream.readBytes(None, len(want_head))[1].value)
            elif shape.MediaURL.startswith("file:"):
                with open(uno.fileUrlToSystemPath(shape.MediaURL), "rb") as f:
                    head = f.read(len(want_head))
            if head != want_head:
                raise RuntimeError("%s: the sound starts with %r" % (path, head))
            return
        raise RuntimeError("%s: no sound on slide 1" % path)
    finally:
        doc.close(True)


def make_sound_decks(office, new_deck, layouts, decks, work):
    """Writes the sound decks into `decks`; returns their manifest lines. new_deck()
    gives an empty 4:3 Deck; work is a scratch folder."""
    lines = []
    wav = os.path.join(decks, LINKED_WAV)
    make_wave(wav, 1.5)
    deck = sound_slides(new_deck(), layouts, "A linked sound", uno.systemPathToFileUrl(wav))
    for ext in (".odp", ".pptx"):
        path = os.path.join(decks, "sound-linked" + ext)
        deck.save(path)
        if ext == ".pptx":
            link_beside(path, wav)
        check_sound(office, path, re.escape(uno.systemPathToFileUrl(wav)), b"RIFF")
        lines.append("sound-linked%s\t2\t-\tslide 1 links to %s (1.5 s)" % (ext, LINKED_WAV))
    deck.close()

    mp3 = os.path.join(work, "sound.mp3")
    make_mp3(mp3, 2.0)
    with open(mp3, "rb") as f:
        head = f.read(2)
    deck = sound_slides(new_deck(), layouts, "An embedded MP3", uno.systemPathToFileUrl(mp3))
    odp = os.path.join(decks, "sound-mp3.odp")
    deck.save(odp)
    deck.close()
    embed_in_odp(odp, mp3)
    os.remove(mp3)  # from here on the decks must hold the sound themselves
    check_sound(office, odp, r"vnd\.sun\.star\.Package:.*\.mp3", head)
    pptx = os.path.join(decks, "sound-mp3.pptx")
    doc = office.load(odp)
    try:
        doc.storeToURL(uno.systemPathToFileUrl(pptx + ".part"), props(
            FilterName="Impress MS PowerPoint 2007 XML", Overwrite=True))
    finally:
        doc.close(True)
    os.replace(pptx + ".part", pptx)
    check_sound(office, pptx, r"vnd\.sun\.star\.Package:ppt/media/.*\.mp3", head)
    for ext in (".odp", ".pptx"):
        lines.append("sound-mp3%s\t2\t-\tslide 1 embeds an MP3 (2 s, 22050 Hz)" % ext)
    return lines

