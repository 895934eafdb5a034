#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: a few tiny, well-formed inputs per format,
built here field by field, for the fuzzers to mutate. The snapshot seeds are encoded by the
project's own codec (a small program built from src/ with the C++ compiler).

    scripts/fuzz-seeds.py

Each seed is written again over the committed one of its name; the
regressions/ folders (inputs that once failed) are never touched."""

import os
import struct
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write(folder, name, data):
    path = os.path.join(ROOT, "tests", folder, "corpus")
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as out:
        out.write(data)


def u16(v):
    return struct.pack("<H", v)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def i32(v):
    return struct.pack("<i", v)


def f32(v):
    return struct.pack("<f", v)


# ---- Compound files (the encrypted-deck check) ----
FREE, END, FAT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD


def compound_file(first, first_bytes, major=3):
    """Four sectors after the header (512 bytes each in version 3, 4096 in version 4): 0 the
    allocation table, 1 the directory, 2 the small-stream table, 3 the small streams. The
    root holds `first` and "PowerPoint Document", each in one 64-byte small sector."""
    size = 512 if major == 3 else 4096
    f = bytearray(size * 5)
    f[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
    f[24:34] = u16(0x3E) + u16(major) + u16(0xFFFE) + u16(9 if major == 3 else 12) + u16(6)
    f[44:72] = u32(1) + u32(1) + u32(0) + u32(4096) + u32(2) + u32(1) + u32(END)
    f[76:80] = u32(0)
    for i in range(1, 109):
        f[76 + 4 * i:80 + 4 * i] = u32(FREE)

    def sector(n):
        return size * (n + 1)

    for i in range(size // 4):
        f[sector(0) + 4 * i:sector(0) + 4 * i + 4] = u32(FAT if i == 0 else END if i <= 3 else FREE)
        f[sector(2) + 4 * i:sector(2) + 4 * i + 4] = u32(END if i <= 1 else FREE)
    for i in range(size // 128):  # unused directory entries
        f[sector(1) + 128 * i + 68:sector(1) + 128 * i + 80] = u32(FREE) * 3

    def entry(index, name, kind, right, child, start, length):
        at = sector(1) + 128 * index
        wide = name.encode("utf-16-le")
        f[at:at + len(wide)] = wide
        f[at + 64:at + 66] = u16(len(wide) + 2)
        f[at + 66] = kind
        f[at + 68:at + 80] = u32(FREE) + u32(right) + u32(child)
        f[at + 116:at + 128] = u32(start) + u32(length) + u32(0)

    entry(0, "Root Entry", 5, FREE, 1, 3, 128)
    entry(1, first, 2, 2, FREE, 0, len(first_bytes))
    entry(2, "PowerPoint Document", 2, FREE, FREE, 1, 40)
    f[sector(3):sector(3) + len(first_bytes)] = first_bytes
    return bytes(f)


def current_user(token):
    return u16(0) + u16(0x0FF6) + u32(24) + u32(0x14) + u32(token) + bytes(16)


def zip_archive():
    local = b"PK\x03\x04" + bytes(22) + b"\x01\0\0\0a"
    central = b"PK\x01\x02" + bytes(24) + b"\x01\0" + bytes(16) + b"a"
    end = b"PK\x05\x06" + bytes(4) + u16(1) + u16(1) + u32(len(central)) + u32(len(local)) + u16(0)
    return local + central + end


def compound_seeds():
    folder = "office/libreoffice/fuzz"
    write(folder, "plain.ppt", compound_file("Current User", current_user(0xE391C05F)))
    write(folder, "encrypted.ppt", compound_file("Current User", current_user(0xF3D1C4DF)))
    write(folder, "package.pptx", compound_file("EncryptedPackage", b"x" * 64))
    write(folder, "version4.ppt", compound_file("Current User", current_user(0xF3D1C4DF), 4))
    write(folder, "archive.pptx", zip_archive())


# ---- Enhanced metafiles (the text records) ----
def emf_record(kind, body=b""):
    return u32(kind) + u32(8 + len(body)) + body


def emf(records, device=(1000, 1000), millimetres=(265, 265)):
    header = (i32(0) * 4 + i32(0) + i32(0) + i32(2100) + i32(2970) + b" EMF" + u32(0x10000) +
              u32(0) + u32(0) + u16(0) + u16(0) + u32(0) + u32(0) + u32(0) +
              i32(device[0]) + i32(device[1]) + i32(millimetres[0]) + i32(millimetres[1]))
    return emf_record(1, header) + b"".join(records) + emf_record(14, u32(0) * 3)


def font(handle, height, face, escapement=0):
    wide = face.encode("utf-16-le")[:62]
    body = (u32(handle) + i32(height) + i32(0) + i32(escapement) + i32(0) + i32(700) +
            bytes([1, 1, 0, 0, 0, 0, 0, 0]) + wide + bytes(64 - len(wide)))
    return emf_record(82, body + bytes(96 - len(body)))


def text_out(x, y, text, options=0, pairs=False):
    """An EMR_EXTTEXTOUTW with the string and the advances after the fixed part."""
    wide = text.encode("utf-16-le")
    count = len(text)
    fixed = 60 if options & 0x100 else 76
    dx = b"".join((i32(100) + i32(0)) if pairs else i32(100) for _ in range(count))
    off_string = fixed
    off_dx = fixed + len(wide) + (len(wide) % 4)
    body = i32(0) * 4 + u32(1) + f32(1.0) + f32(1.0) + i32(x) + i32(y) + u32(count)
    body += u32(off_string) + u32(options)
    if not options & 0x100:
        body += i32(0) * 4
    body += u32(off_dx)
    body += wide + bytes(len(wide) % 4) + dx
    return emf_record(84, body)


def emf_seeds():
    folder = "office/libreoffice/reader/fuzz"
    write(folder, "plain.emf",
          emf([font(1, -423, "Liberation Sans"), emf_record(37, u32(1)),
               emf_record(24, u32(0x0000FF)), emf_record(22, u32(24)),
               text_out(1000, 2000, "Hello", options=0x100)]))
    write(folder, "mapped.emf",
          emf([emf_record(17, i32(8)), emf_record(9, i32(2100) + i32(2970)),
               emf_record(11, i32(794) + i32(1123)), emf_record(10, i32(-50) + i32(-50)),
               emf_record(12, i32(10) + i32(10)), font(2, 300, "DejaVu Serif", 900),
               emf_record(37, u32(2)), text_out(500, 700, "Tab\tbed", options=0x2000, pairs=True),
               emf_record(40, u32(2))]))
    write(folder, "transformed.emf",
          emf([emf_record(33), emf_record(35, f32(0.5) + f32(0.5) + f32(-0.5) + f32(0.5) +
                                         f32(10) + f32(20)),
               emf_record(36, f32(2) + f32(0) + f32(0) + f32(2) + f32(0) + f32(0) + u32(2)),
               font(3, -200, "Noto Sans"), emf_record(37, u32(3)), text_out(0, 0, "xy"),
               emf_record(34, i32(-1)), emf_record(17, i32(3)), text_out(10, 10, "z")]))


# ---- Sounds ----
def wave(channels, rate, bits, frames, code=1, extensible=False):
    align = channels * bits // 8
    fmt = u16(0xFFFE if extensible else code) + u16(channels) + u32(rate) + u32(rate * align)
    fmt += u16(align) + u16(bits)
    if extensible:
        fmt += u16(22) + u16(bits) + u32(3 if channels == 2 else 4) + u16(code)
        fmt += b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71"
    data = bytes((i * 37) & 0xFF for i in range(frames * align))
    body = b"WAVE" + b"fmt " + u32(len(fmt)) + fmt
    body += b"LIST" + u32(3) + b"abc\0"  # an odd chunk with its padding byte
    body += b"data" + u32(len(data)) + data
    return b"RIFF" + u32(len(body)) + body


def wave_seeds():
    folder = "platform/audio/fuzz/wave"
    write(folder, "mono8.wav", wave(1, 11025, 8, 16))
    write(folder, "stereo16.wav", wave(2, 44100, 16, 8))
    write(folder, "stereo24.wav", wave(2, 22050, 24, 4))
    write(folder, "float32.wav", wave(1, 44100, 32, 4, code=3))
    write(folder, "extensible.wav", wave(2, 48000, 16, 4, extensible=True))


def mp3_frame(header, padding=False):
    """One MPEG audio layer III frame of silence (zero side information and data)."""
    b1, b2, b3 = header
    mpeg1 = (b1 >> 3) & 3 == 3
    version = (b1 >> 3) & 3
    rates = [44100, 48000, 32000]
    rate = rates[(b2 >> 2) & 3] >> (0 if version == 3 else 1 if version == 2 else 2)
    kbits = ([0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320] if mpeg1 else
             [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160])[b2 >> 4]
    size = (144 if mpeg1 else 72) * kbits * 1000 // rate + (1 if padding else 0)
    b2 |= 2 if padding else 0
    return bytes([0xFF, b1, b2, b3]) + bytes(size - 4)


def id3(payload):
    size = len(payload)
    synchsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    return b"ID3\x03\x00\x00" + synchsafe + payload


def mp3_seeds():
    mono = mp3_frame((0xFB, 0x10, 0xC0))  # MPEG-1, 32 kbit/s, 44100 Hz, mono
    low = mp3_frame((0xE3, 0x10, 0xC0))  # MPEG-2.5, 8 kbit/s, 11025 Hz, mono
    stereo = mp3_frame((0xF3, 0x20, 0x00))  # MPEG-2, 16 kbit/s, 22050 Hz, stereo
    tag = id3(b"TIT2" + struct.pack(">I", 2) + b"\x00\x00" + b"\x00A")
    for folder in ("platform/audio/fuzz/mp3", "swf/fuzz"):
        write(folder, "mono.mp3", mono * 3)
        write(folder, "tagged.mp3", tag + mono * 2 + b"TAG")
        write(folder, "low.mp3", low * 4)
        write(folder, "stereo.mp3", b"junk" + stereo * 2 + mp3_frame((0xF3, 0x20, 0x00), True))


# ---- Snapshots, encoded by the codec itself ----
SNAPSHOT_PROGRAM = r"""
#include <cstdio>
#include <string>
#include "office/snapshot/SnapshotCodec.h"
using namespace lv::office::snapshot;
static void Save(const std::string& path, DeckSnapshot deck) {
    std::vector<uint8_t> bytes = EncodeSnapshot(deck);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}
int main(int, char** argv) {
    const std::string folder = argv[1];
    Save(folder + "/empty.snapshot", DeckSnapshot{});
    DeckSnapshot deck;
    deck.slideWidth = 720;
    deck.masters.resize(1);
    deck.masters[0].name = "Master";
    deck.slides.resize(1);
    deck.slides[0].shapes.resize(2);
    deck.slides[0].shapes[0].name = "Title";
    deck.slides[0].shapes[0].textFrame.paragraphs.resize(1);
    deck.slides[0].shapes[0].textFrame.paragraphs[0].runs.resize(1);
    deck.slides[0].shapes[0].textFrame.paragraphs[0].runs[0].text = "Hi";
    deck.slides[0].shapes[0].textFrame.paragraphs[0].runs[0].advances = {7.5f, 3.25f};
    deck.slides[0].shapes[1].groupItems.resize(1);
    deck.slides[0].shapes[1].path = {0, 1, -1};
    deck.warnings = {"w"};
    Save(folder + "/deck.snapshot", deck);
    return 0;
}
"""


def snapshot_seeds():
    folder = os.path.join(ROOT, "tests", "office", "snapshot", "fuzz", "corpus")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "seeds.cpp")
        program = os.path.join(work, "seeds")
        with open(source, "w") as out:
            out.write(SNAPSHOT_PROGRAM)
        subprocess.run(["c++", "-std=c++17", "-I", os.path.join(ROOT, "src"), source,
                        os.path.join(ROOT, "src", "office", "snapshot", "SnapshotCodec.cpp"),
                        "-o", program], check=True)
        subprocess.run([program, folder], check=True)


if __name__ == "__main__":
    compound_seeds()
    emf_seeds()
    wave_seeds()
    mp3_seeds()
    snapshot_seeds()
