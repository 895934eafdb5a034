#!/usr/bin/python3
"""How faithful the animated movies are: the picture each slide ends on, as Ruffle plays
`lumivane-convert --keep-animations`'s movie, against LibreOffice's own PNG export of
the slide at the stage size.

    /usr/bin/python3 bench/animated_fidelity.py [--build DIR] [--keep DIR] [DECK ...]

The movie is played by bench/end_frames.mjs (Ruffle in headless Chromium, through the
player tests' harness: run `npm ci` in tests/player first), clicking through every build
step and slide. Both pictures are blurred by a Gaussian of 1.5 pixels and compared by
PSNR over RGB. Goal: median at least 25 dB, no slide below 18 dB. --keep writes both
pictures of every slide for a look by eye.

Without decks: the animation and object-model fixture decks, the example deck and, when
../shared/samples exists, a handful of the shared sample decks.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

import uno  # noqa: F401  (Debian's python3-uno, for lo_office)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fidelity import ROOT, SAMPLES, Office, blurred, psnr  # noqa: E402

DEFAULT_DECKS = [os.path.join(ROOT, "tests", "fixtures", "decks", n)
                 for n in ("animated.pptx", "objectmodel.pptx")] + \
                [os.path.join(ROOT, "examples", "example.pptx")]
DEFAULT_SAMPLES = ["poi-bullets.ppt", "poi-slide_master.ppt", "poi-testPPT.ppsx",
                   "openxmlsdk-test.pptx", "poi-bug58718_008495.ppt", "poi-customGeo.ppt"]
GOAL_DB = 18.0
GOAL_MEDIAN_DB = 25.0


def stage_size(movie):
    """The movie's stage in whole points (pixels at the player's scale)."""
    with open(movie, "rb") as f:
        head = f.read(32)
    bits = head[8] >> 3
    value = int.from_bytes(head[8:8 + (5 + 4 * bits + 7) // 8], "big")
    total = 8 * ((5 + 4 * bits + 7) // 8)
    fields = []
    for i in range(4):
        shift = total - 5 - bits * (i + 1)
        raw = (value >> shift) & ((1 << bits) - 1)
        if raw >> (bits - 1):
            raw -= 1 << bits
        fields.append(raw)
    # Rounded half up, as the player script sizes the stage (JavaScript's Math.round).
    return (int((fields[1] - fields[0]) / 20 + 0.5), int((fields[3] - fields[2]) / 20 + 0.5))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--keep", help="folder that receives both pictures of every slide")
    parser.add_argument("decks", nargs="*")
    args = parser.parse_args()
    decks = args.decks or DEFAULT_DECKS + [os.path.join(SAMPLES, n) for n in DEFAULT_SAMPLES
                                           if os.path.exists(os.path.join(SAMPLES, n))]
    converter = os.path.join(args.build, "tools", "lumivane-convert")
    if not os.access(converter, os.X_OK):
        sys.exit("no %s: build the lumivane-convert target first" % converter)
    frames = os.path.join(ROOT, "bench", "end_frames.mjs")

    office = Office()
    work = tempfile.mkdtemp(prefix="lv-animated-fidelity-")
    scores, below, refused = [], [], []
    try:
        print("%-40s %5s %8s" % ("deck", "slide", "PSNR dB"))
        for n, deck in enumerate(decks):
            folder = os.path.join(work, str(n))
            name = os.path.basename(deck)
            # A deck the converter refuses (protected, damaged, empty) is listed with its
            # message and left out of the figures.
            run = subprocess.run([converter, "--defaults", "--quiet", "--keep-animations",
                                  "--no-html", "--output-dir", folder, deck],
                                 stderr=subprocess.PIPE, text=True)
            if run.returncode != 0:
                print("%-40.40s   not converted: %s" % (name, run.stderr.strip().replace("\n", " ")))
                refused.append(name)
                continue
            movie = os.path.join(folder, os.path.splitext(name)[0] + ".swf")
            width, height = stage_size(movie)
            shots = os.path.join(folder, "shots")
            subprocess.run(["node", frames, movie, shots], check=True)
            # The office's pictures with a one-pixel border, which blurred() crops.
            pngs = office.export(deck, folder, width, height)
            for i, png in enumerate(pngs):
                shot = os.path.join(shots, "slide-%03d.png" % (i + 1))
                if not os.path.exists(shot):
                    print("%-40.40s %5d  (the movie never rests on its end)" % (name, i + 1))
                    continue
                score = psnr(blurred(png, width, height), blurred(shot, width, height))
                scores.append(score)
                mark = "" if score >= GOAL_DB else "  < %g dB" % GOAL_DB
                print("%-40.40s %5d %8.2f%s" % (name, i + 1, score, mark))
                if score < GOAL_DB:
                    below.append((name, i + 1, score))
                if args.keep:
                    os.makedirs(args.keep, exist_ok=True)
                    stem = os.path.join(args.keep, "%s-%02d" % (os.path.splitext(name)[0], i + 1))
                    shutil.copyfile(png, stem + "-office.png")
                    shutil.copyfile(shot, stem + "-movie.png")
            sys.stdout.flush()
    finally:
        office.close()
        shutil.rmtree(work, ignore_errors=True)
    if scores:
        print("%d slides: median %.2f dB (goal >= %g), lowest %.2f dB (goal >= %g), %d below"
              % (len(scores), statistics.median(scores), GOAL_MEDIAN_DB, min(scores), GOAL_DB,
                 len(below)))
    if refused:
        print("not converted: %s" % ", ".join(refused))


if __name__ == "__main__":
    main()
