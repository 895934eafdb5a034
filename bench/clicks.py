"""Clicks per deck: the build clicks of each slide in the animated movie against those of
LibreOffice's own slide show, and the clicks of the movie that change nothing on the stage.

    /usr/bin/python3 bench/clicks.py [--samples DIR] [--out DIR] [--no-play] [DECK...]

Converts each deck (the shared samples that LibreOffice loads, by default) with
`lumivane-convert --keep-animations`, reads its clicks with bench/movie_clicks.mjs (which
plays the movie in Ruffle, unless --no-play) and LibreOffice's with bench/lo_clicks.py,
and prints a Markdown table: per deck the build clicks of both (entrance effects in the
office's count; other effects in brackets when there are any, which the movie does not
play), the slides whose counts differ, and the clicks that changed nothing.
"""

import argparse
import csv
import json
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CONVERT = os.path.join(ROOT, "build", "tools", "lumivane-convert")


def sample_decks(folder):
    with open(os.path.join(folder, "manifest.tsv"), newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    seen = set()
    decks = []
    for row in rows:
        name = row["file"]
        if name in seen or not row.get("loads_in_libreoffice", "").startswith("yes"):
            continue
        seen.add(name)
        decks.append(os.path.join(folder, name))
    return decks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--samples", default=os.path.join(ROOT, "..", "shared", "samples"))
    parser.add_argument("--out", default="/tmp/lv-clicks")
    parser.add_argument("--no-play", action="store_true")
    parser.add_argument("decks", nargs="*")
    args = parser.parse_args()
    decks = args.decks or sample_decks(args.samples)

    office = {}
    lo = subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "bench", "lo_clicks.py")] + decks,
                        capture_output=True, text=True, timeout=3600)
    for line in lo.stdout.splitlines():
        record = json.loads(line)
        office[record["deck"]] = record

    print("| deck | slides | office clicks | movie clicks | slides that differ (movie/office) "
          "| clicks that change nothing |")
    print("|---|---|---|---|---|---|")
    for deck in decks:
        name = os.path.basename(deck)
        out = os.path.join(args.out, name.replace(".", "_"))
        os.makedirs(out, exist_ok=True)
        convert = subprocess.run([CONVERT, "--defaults", "--quiet", "--keep-animations",
                                  "--output-dir", out, deck],
                                 capture_output=True, text=True, timeout=1800)
        movies = [f for f in os.listdir(out) if f.endswith(".swf") and "._snd" not in f]
        theirs = office.get(deck, {})
        if convert.returncode != 0 or not movies:
            print("| %s | | | | not converted: %s | |" % (
                name, convert.stderr.strip().splitlines()[-1:] or "no movie"))
            continue
        play = ["node", os.path.join(ROOT, "bench", "movie_clicks.mjs"),
                os.path.join(out, movies[0])]
        if args.no_play:
            play.append("--no-play")
        result = subprocess.run(play, capture_output=True, text=True, timeout=3600,
                                cwd=os.path.join(ROOT, "tests", "player"))
        try:
            ours = json.loads(result.stdout.strip().splitlines()[-1])
        except (IndexError, ValueError):
            print("| %s | | | | not played: %s | |" % (name, result.stderr.strip()[-200:]))
            continue
        entrance = theirs.get("entrance", [])
        every = theirs.get("all", [])
        clicks = ours["clicks"]
        differ = ["%d (%d/%d)" % (i + 1, clicks[i] if i < len(clicks) else -1, entrance[i])
                  for i in range(len(entrance))
                  if i >= len(clicks) or clicks[i] != entrance[i]]
        others = sum(every) - sum(entrance)
        unchanged = ["%d.%d" % (s, c) for s, c in ours["unchanged"]]
        print("| %s | %d | %d%s | %d | %s | %s |" % (
            name, len(entrance), sum(entrance), " (+%d other)" % others if others else "",
            sum(clicks), ", ".join(differ) or "none", ", ".join(unchanged) or "none"),
            flush=True)


if __name__ == "__main__":
    sys.exit(main())
