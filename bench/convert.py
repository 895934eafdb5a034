#!/usr/bin/python3
"""Times the whole lumivane-convert run.

1. One deck: `lumivane-convert --defaults` against LibreOffice's own
   `soffice --headless --convert-to pdf` of the same deck (on a profile made once
   beforehand), runs alternating A B A B ..., medians and the ratio of medians.
   Goal: ratio <= 0.8.
2. A batch of 10 decks: `--jobs 2` against `--jobs 1`, alternating, ratio of medians.
   Goal: ratio <= 0.6.

    /usr/bin/python3 bench/convert.py --build BUILD [--runs N] [--deck DECK] [DECK ...]
    /usr/bin/python3 bench/convert.py --build BUILD --each [--runs N] [DECK ...]
    /usr/bin/python3 bench/convert.py --build BUILD --keep-animations [--runs N] [DECK ...]

With --each, the first comparison is made for every DECK (default: every deck of
../shared/samples that LibreOffice loads, as its manifest says), without warm-up runs,
and the sums of the medians give the ratio for the whole set. Goals: every deck <= 0.8,
the whole set <= 0.5.

Besides the wall time, every run's CPU time (user + system of the whole process tree,
the office included) is printed: on a shared, busy machine the CPU times stay
comparable when the wall times do not.

With --keep-animations, every DECK (default: the animation fixture decks, the example
deck and the loadable sample decks) is converted by the animation-preserving engine
(`--keep-animations`) against the slide-image engine (goal: ratio <= 2), and against
`soffice --convert-to pdf`; the sums of the medians give the ratios for the whole set.

The batch is ten decks with distinct names, taken in turn from the DECKs given or else
from the fixture decks, the example deck and, when ../shared/samples exists, a few
sample decks.
"""
import argparse
import csv
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOFFICE = "/usr/lib/libreoffice/program/soffice"

def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime

class Timing(float):
    """A run's wall time in seconds, carrying the CPU time of its process tree."""

    def __new__(cls, wall, cpu):
        value = float.__new__(cls, wall)
        value.cpu = cpu
        return value

def timed(command, env=None):
    cpu = children_cpu()
    start = time.monotonic()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    elapsed = time.monotonic() - start
    if result.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (result.returncode, " ".join(command), result.stderr.decode()))
    return Timing(elapsed, children_cpu() - cpu)

def alternate(name_a, run_a, name_b, run_b, runs, warm_up=True):
    """Runs A and B alternating; returns the medians (wall, CPU) of A and of B."""
    if warm_up:
        run_a()  # warm-up: files in the page cache, libraries loaded
        run_b()
    a, b = [], []
    for _ in range(runs):
        a.append(run_a())
        b.append(run_b())
    ma, mb = statistics.median(a), statistics.median(b)
    ca, cb = statistics.median([x.cpu for x in a]), statistics.median([x.cpu for x in b])
    print("  %-28s median %6.2f s  (min %.2f, max %.2f)   CPU %6.2f s"
          % (name_a, ma, min(a), max(a), ca))
    print("  %-28s median %6.2f s  (min %.2f, max %.2f)   CPU %6.2f s"
          % (name_b, mb, min(b), max(b), cb))
    ratios = [x / y for x, y in zip(a, b)]
    print("  ratio of medians %.2f   (pairwise min %.2f, median %.2f, max %.2f)   CPU ratio %.2f"
          % (ma / mb, min(ratios), statistics.median(ratios), max(ratios), ca / cb))
    sys.stdout.flush()
    return (ma, ca), (mb, cb)

def loadable_samples():
    samples = os.path.join(os.path.dirname(ROOT), "shared", "samples")
    manifest = os.path.join(samples, "manifest.tsv")
    if not os.path.exists(manifest):
        return []
    with open(manifest, newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    return [os.path.join(samples, r["file"]) for r in rows
            if r.get("loads_in_libreoffice", "").startswith("yes")]

def default_decks():
    fixtures = os.path.join(ROOT, "tests", "fixtures", "decks")
    decks = [os.path.join(fixtures, n) for n in
             ("fixture.ppt", "fixture.pptx", "fixture.odp", "twelve.pptx")]
    decks.append(os.path.join(ROOT, "examples", "example.pptx"))
    samples = os.path.join(os.path.dirname(ROOT), "shared", "samples")
    for name in ("poi-bullets.ppt", "poi-testPPT.ppsx", "poi-slide_master.ppt",
                 "formatcorpus-ecdl_paris.ppt", "unstructured-eng_spa_mult.ppt",
                 "pythonpptx-act-props.pptm"):
        path = os.path.join(samples, name)
        if os.path.exists(path):
            decks.append(path)
    return [d for d in decks if os.path.exists(d)][:10]

def animation_decks():
    fixtures = os.path.join(ROOT, "tests", "fixtures", "decks")
    decks = [os.path.join(fixtures, n) for n in ("animated.pptx", "objectmodel.pptx")]
    decks.append(os.path.join(ROOT, "examples", "example.pptx"))
    return [d for d in decks if os.path.exists(d)] + loadable_samples()

def keep_animations(converter, soffice, decks, work, env, runs):
    """Each deck: --keep-animations against the slide-image engine and against soffice."""
    total = {"animations": [0.0, 0.0], "images": [0.0, 0.0], "pdf": [0.0, 0.0]}
    for n, deck in enumerate(decks):
        print("%s" % os.path.basename(deck))
        out = os.path.join(work, "keep%d" % n)
        ours = lambda: timed([converter, "--defaults", "--quiet", "--keep-animations",
                              "--output-dir", out, deck], env)
        images = lambda: timed([converter, "--defaults", "--quiet", "--output-dir",
                                os.path.join(work, "images%d" % n), deck], env)
        theirs = lambda: timed(soffice + [deck], env)
        try:
            ours()  # warm-up, and a deck the engine refuses is left out
        except SystemExit as e:
            print("  left out: %s" % str(e).splitlines()[-1:])
            continue
        (wa, ca), (wb, cb) = alternate("--keep-animations", ours, "slide images", images, runs,
                                       warm_up=False)
        (wa2, ca2), (wc, cc) = alternate("--keep-animations", ours, "soffice --convert-to pdf",
                                         theirs, runs, warm_up=False)
        for key, (w, c) in (("animations", (wa, ca)), ("images", (wb, cb)), ("pdf", (wc, cc))):
            total[key][0] += w
            total[key][1] += c
    a, i, p = total["animations"], total["images"], total["pdf"]
    if i[0] and p[0]:
        print("All decks: --keep-animations %.2f s (CPU %.2f s), slide images %.2f s "
              "(CPU %.2f s): ratio %.2f (CPU %.2f); against soffice %.2f s: ratio %.2f"
              % (a[0], a[1], i[0], i[1], a[0] / i[0], a[1] / i[1], p[0], a[0] / p[0]))
    print("load: %s" % open("/proc/loadavg").read().strip())

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--deck", default=os.path.join(ROOT, "examples", "example.pptx"))
    parser.add_argument("--each", action="store_true",
                        help="compare every deck with LibreOffice's conversion, no batch")
    parser.add_argument("--keep-animations", action="store_true",
                        help="the animation-preserving engine against the slide-image one")
    parser.add_argument("decks", nargs="*")
    args = parser.parse_args()
    converter = os.path.join(os.path.abspath(args.build), "tools", "lumivane-convert")
    if not os.path.exists(converter):
        sys.exit("%s is missing: build the lumivane-convert target first" % converter)

    work = tempfile.mkdtemp(prefix="lv-bench-convert-")
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"))
    try:
        profile = os.path.join(work, "profile")
        pdf_out = os.path.join(work, "pdf")
        soffice = [SOFFICE, "-env:UserInstallation=file://" + profile, "--headless",
                   "--convert-to", "pdf", "--outdir", pdf_out]
        # The profile is made once, outside the timed runs, as a user's would be.
        timed(soffice + [args.deck], env)

        print("load: %s" % open("/proc/loadavg").read().strip())
        if args.each:
            decks = args.decks or loadable_samples()
            total = [0.0, 0.0, 0.0, 0.0]
            for n, deck in enumerate(decks):
                print("%s" % os.path.basename(deck))
                timed(soffice + [deck], env)
                ours = lambda: timed([converter, "--defaults", "--quiet", "--output-dir",
                                      os.path.join(work, "each%d" % n), deck], env)
                theirs = lambda: timed(soffice + [deck], env)
                (wa, ca), (wb, cb) = alternate("lumivane-convert", ours,
                                               "soffice --convert-to pdf", theirs, args.runs,
                                               warm_up=False)
                for i, v in enumerate((wa, ca, wb, cb)):
                    total[i] += v
            print("All %d decks: lumivane-convert %.2f s (CPU %.2f s), soffice %.2f s "
                  "(CPU %.2f s): ratio %.2f (CPU ratio %.2f)"
                  % (len(decks), total[0], total[1], total[2], total[3],
                     total[0] / total[2], total[1] / total[3]))
            print("load: %s" % open("/proc/loadavg").read().strip())
            return

        if args.keep_animations:
            keep_animations(converter, soffice, args.decks or animation_decks(), work, env,
                            args.runs)
            return

        print("One deck: %s" % args.deck)
        ours = lambda: timed([converter, "--defaults", "--quiet", "--output-dir",
                              os.path.join(work, "one"), args.deck], env)
        theirs = lambda: timed(soffice + [args.deck], env)
        alternate("lumivane-convert", ours, "soffice --convert-to pdf", theirs, args.runs)

        # Ten decks with distinct names (decks named alike would be serialised): the pool
        # repeated as needed, copied under numbered names.
        pool = args.decks or default_decks()
        os.makedirs(os.path.join(work, "decks"))
        decks = []
        for i in range(10):
            source = pool[i % len(pool)]
            decks.append(os.path.join(work, "decks", "%02d-%s" % (i + 1, os.path.basename(source))))
            shutil.copyfile(source, decks[-1])
        print("Batch of %d decks:" % len(decks))
        for d in decks:
            print("  " + os.path.basename(d))

        def batch(jobs):
            out = os.path.join(work, "batch%d" % jobs)
            return lambda: timed([converter, "--defaults", "--quiet", "--jobs", str(jobs),
                                  "--output-dir", out] + decks, env)
        alternate("--jobs 2", batch(2), "--jobs 1", batch(1), max(3, args.runs // 2))
        print("load: %s" % open("/proc/loadavg").read().strip())
    finally:
        shutil.rmtree(work, ignore_errors=True)

if __name__ == "__main__":
    main()
