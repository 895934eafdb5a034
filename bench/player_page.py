#!/usr/bin/python3
"""Times what the player page with the deck's text adds to a slide-image conversion.

Per deck, whole runs of `lumivane-convert --defaults` with `--player-page` (the Ruffle
copy, the deck's text read without layout, the page with its transcript) against the
same conversion without it, alternating A B A B ... after one warm-up run of each;
medians, CPU times of the process trees and the ratio of the medians.
Goal: a ratio of at most 1.15.

    /usr/bin/python3 bench/player_page.py --build BUILD [--runs N] [DECK ...]

Without DECKs: examples/example.pptx and, when ../shared/samples exists,
poi-bug56240.ppt (105 slides).
"""
import argparse
import os
import sys
import tempfile

from convert import ROOT, alternate, timed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("decks", nargs="*")
    args = parser.parse_args()
    converter = os.path.join(os.path.abspath(args.build), "tools", "lumivane-convert")
    if not os.path.exists(converter):
        sys.exit("%s is missing: build the lumivane-convert target first" % converter)
    decks = args.decks or [os.path.join(ROOT, "examples", "example.pptx"),
                           os.path.join(os.path.dirname(ROOT), "shared", "samples",
                                        "poi-bug56240.ppt")]
    print("load average %.2f %.2f %.2f" % os.getloadavg())
    with tempfile.TemporaryDirectory(prefix="lv-bench-page-") as work:
        for n, deck in enumerate(d for d in decks if os.path.exists(d)):
            print(os.path.basename(deck))
            base = [converter, "--defaults", "--quiet", "--no-html"]
            page = lambda: timed(base + ["--player-page", "--output-dir",
                                         os.path.join(work, "page%d" % n), deck])
            plain = lambda: timed(base + ["--output-dir", os.path.join(work, "plain%d" % n),
                                          deck])
            alternate("with --player-page", page, "without", plain, args.runs)
    print("load average %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
