#!/usr/bin/python3
"""Times batches of decks through lumivane-convert's warm offices.

1. Where one deck's time goes: the deck converted alone (an office started and ended for
   it) against the same deck as the second of a two-deck run (the office already warm):
   the difference is the office's start and end; the warm time is loading, reading,
   drawing, encoding and writing.
2. The batch (16 ordinary sample decks, or the DECKs given): `--jobs 1` and `--jobs 2`
   against LibreOffice's own one-call batch `soffice --headless --convert-to pdf` of the
   same decks, paired runs alternating, wall and CPU time (of the whole process tree,
   the offices included), medians with their spread. Goals: --jobs 1 <= 0.6, --jobs 2
   <= 0.4; with --keep-animations, --jobs 1 <= 1.0.
3. With --memory N: the batch repeated until N decks (default 200) against the batch
   once, through one --jobs 1 run each; the peak of the summed resident memory of the
   converter and its offices, sampled every 0.1 s. Goal: within 1.2 x.

    /usr/bin/python3 bench/batch.py --build BUILD [--runs N] [--keep-animations]
        [--memory N] [DECK ...]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from convert import SOFFICE, alternate, timed  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = os.path.join(os.path.dirname(ROOT), "shared", "samples")
ORDINARY = ["poi-bug56240.ppt", "poi-PPT95.ppt", "poi-bug58718_008495.ppt", "poi-bug45124.ppt",
            "poi-42520.ppt", "tika-testPPT_2imgs.ppt", "poi-54880_chinese.ppt",
            "openxmlsdk-test.pptx", "poi-testPPT.ppsx", "poi-bullets.ppt",
            "poi-slide_master.ppt", "poi-WithLinks.ppt", "aspose-SimpleAnimations.pptx",
            "formatcorpus-ecdl_paris.ppt", "poi-52244.ppt", "poi-bug58516.ppt"]


def ordinary_decks():
    decks = [os.path.join(SAMPLES, n) for n in ORDINARY]
    found = [d for d in decks if os.path.exists(d)]
    if found:
        return found
    fixtures = os.path.join(ROOT, "tests", "fixtures", "decks")
    return [os.path.join(fixtures, n) for n in ("fixture.ppt", "fixture.pptx", "fixture.odp",
                                                "twelve.pptx", "outlines.pptx", "footers.odp")]


def tree_rss_kib(pid):
    """Resident memory of `pid` and every process below it, in KiB."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            continue
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        todo.extend(children.get(p, []))
        try:
            with open("/proc/%d/status" % p) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def peak_memory(command, env):
    """Runs `command`; its peak summed resident memory (MiB) and its wall time."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=env)
    peak = [0]

    def sample():
        while process.poll() is None:
            peak[0] = max(peak[0], tree_rss_kib(process.pid))
            time.sleep(0.1)

    sampler = threading.Thread(target=sample)
    sampler.start()
    _, err = process.communicate()
    sampler.join()
    if process.returncode not in (0, 1):
        sys.exit("failed (%d): %s\n%s" % (process.returncode, command[0], err.decode()))
    return peak[0] / 1024.0, time.monotonic() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--keep-animations", action="store_true")
    parser.add_argument("--memory", type=int, default=0,
                        help="peak memory over this many decks against one batch")
    parser.add_argument("--skip-stages", action="store_true")
    parser.add_argument("decks", nargs="*")
    args = parser.parse_args()
    converter = os.path.join(os.path.abspath(args.build), "tools", "lumivane-convert")
    decks = args.decks or ordinary_decks()
    engine = ["--keep-animations"] if args.keep_animations else []

    work = tempfile.mkdtemp(prefix="lv-bench-batch-")
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"))
    try:
        profile = os.path.join(work, "profile")
        soffice = [SOFFICE, "-env:UserInstallation=file://" + profile, "--headless",
                   "--convert-to", "pdf", "--outdir", os.path.join(work, "pdf")]
        timed(soffice + decks[:1], env)  # the profile is made once, as a user's would be
        print("load: %s" % open("/proc/loadavg").read().strip())

        def ours(jobs, folder, batch=None):
            return lambda: timed([converter, "--defaults", "--quiet", "--jobs", str(jobs),
                                  "--output-dir", os.path.join(work, folder)] + engine +
                                 (batch or decks), env)

        if not args.skip_stages:
            print("Where one deck's time goes (alone, and second in one office):")
            first = os.path.join(ROOT, "examples", "example.pptx")
            for deck in [first] + decks[:3]:
                alone = [ours(1, "alone", [deck])() for _ in range(args.runs)]
                pair = [ours(1, "pair", [first, deck])() for _ in range(args.runs)]
                single = [ours(1, "single", [first])() for _ in range(args.runs)]
                warm = statistics.median(pair) - statistics.median(single)
                cold = statistics.median(alone)
                print("  %-34s alone %5.2f s, in a warm office %5.2f s: office start and end "
                      "%5.2f s" % (os.path.basename(deck), cold, warm, cold - warm))

        print("%d decks%s:" % (len(decks), " --keep-animations" if engine else ""))
        theirs = lambda: timed(soffice + decks, env)
        jobs = (1,) if engine else (1, 2)
        for n in jobs:
            alternate("lumivane-convert --jobs %d" % n, ours(n, "jobs%d" % n),
                      "soffice --convert-to pdf", theirs, args.runs)

        if args.memory:
            many = (decks * (args.memory // len(decks) + 1))[:args.memory]
            once, t1 = peak_memory([converter, "--defaults", "--quiet", "--jobs", "1",
                                    "--output-dir", os.path.join(work, "once")] + engine + decks,
                                   env)
            repeated, t2 = peak_memory([converter, "--defaults", "--quiet", "--jobs", "1",
                                        "--output-dir", os.path.join(work, "many")] + engine +
                                       many, env)
            print("Peak memory (converter and offices): %d decks %.0f MiB (%.0f s), %d decks "
                  "%.0f MiB (%.0f s): ratio %.2f" % (len(decks), once, t1, len(many), repeated,
                                                    t2, repeated / once))
        print("load: %s" % open("/proc/loadavg").read().strip())
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
