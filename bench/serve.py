#!/usr/bin/python3
"""Times lumivane-serve against lumivane-convert.

1. One deck (examples/example.pptx): POST /convert to a warm service (its offices
   started beforehand) against a `lumivane-convert --defaults` run of the same deck,
   paired runs alternating, medians. Goal: the service's latency <= 0.3 x.
2. The 16-deck batch of batch.py: `lumivane-convert --server` to one local service with
   2 workers and `--jobs 2` against `lumivane-convert --jobs 2` here, paired runs
   alternating. Goal: <= 1.1 x.
3. With --soak N: N requests of the mixed sample decks (the batch's, in turn) through one
   service with 2 workers and --restart-after 50, two at a time: the answers by status,
   the resident memory of the service and of its offices every 25 requests, and what is
   left in its temporary folder at the end.

The CPU times are the process trees' (the offices included); the service's is read
from /proc before and after each request.

    /usr/bin/python3 bench/serve.py --build BUILD [--runs N] [--soak N [--soak-only]]
"""
import argparse
import collections
import concurrent.futures
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from batch import ordinary_decks, tree_rss_kib  # noqa: E402
from convert import Timing, alternate, timed  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLE = os.path.join(ROOT, "examples", "example.pptx")
TICKS = os.sysconf("SC_CLK_TCK")


def tree_pids(pid):
    children = collections.defaultdict(list)
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    children[int(f.read().rsplit(")", 1)[1].split()[1])].append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def tree_cpu(pid):
    """User and system seconds of `pid` and the processes below it (and their ended
    children)."""
    total = 0
    for p in tree_pids(pid):
        try:
            with open("/proc/%d/stat" % p) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += sum(int(x) for x in fields[11:15])
        except OSError:
            pass
    return total / TICKS


def form(path):
    boundary = uuid.uuid4().hex
    with open(path, "rb") as f:
        deck = f.read()
    body = (("--%s\r\nContent-Disposition: form-data; name=\"file\"; filename=\"%s\"\r\n"
             "Content-Type: application/octet-stream\r\n\r\n") % (boundary, os.path.basename(path))).encode()
    body += deck + ("\r\n--%s--\r\n" % boundary).encode()
    return body, "multipart/form-data; boundary=" + boundary


def post(port, path):
    body, kind = form(path)
    request = urllib.request.Request("http://127.0.0.1:%d/convert" % port, data=body,
                                     headers={"Content-Type": kind}, method="POST")
    try:
        with urllib.request.urlopen(request, timeout=600) as answer:
            return answer.status, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, error.read()


class Service:
    def __init__(self, build, work, *args):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.tmp = os.path.join(work, "service-tmp-%d" % self.port)
        os.mkdir(self.tmp)
        env = dict(os.environ, TMPDIR=self.tmp, HOME=work)
        self.process = subprocess.Popen(
            [os.path.join(build, "tools", "lumivane-serve"), "--listen", "127.0.0.1:%d" % self.port]
            + list(args), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            try:
                with urllib.request.urlopen("http://127.0.0.1:%d/metrics" % self.port, timeout=5) as a:
                    if "lumivane_workers_warm %s" % args[args.index("--workers") + 1] in a.read().decode():
                        return
            except OSError:
                pass
            time.sleep(0.2)
        sys.exit("the service did not warm up")

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(120)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--soak", type=int, default=0)
    parser.add_argument("--soak-only", action="store_true", help="no timings, the soak only")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    converter = os.path.join(build, "tools", "lumivane-convert")
    decks = ordinary_decks()
    work = tempfile.mkdtemp(prefix="lv-bench-serve-")
    env = dict(os.environ, HOME=work, TMPDIR=work)
    try:
        print("load: %s" % open("/proc/loadavg").read().strip())
        if args.soak_only:
            soak(build, work, decks, args.soak)
            return
        service = Service(build, work, "--workers", "2")
        url = "http://127.0.0.1:%d" % service.port

        def request():
            cpu = tree_cpu(service.process.pid)
            start = time.monotonic()
            status, _ = post(service.port, EXAMPLE)
            elapsed = time.monotonic() - start
            if status != 200:
                sys.exit("the service answered %d" % status)
            return Timing(elapsed, tree_cpu(service.process.pid) - cpu)

        def local(*extra, batch=None):
            out = os.path.join(work, "out")
            return lambda: timed([converter, "--defaults", "--quiet", "--output-dir", out, *extra]
                                 + (batch or [EXAMPLE]), env)

        print("example.pptx:")
        alternate("POST /convert, warm service", request, "lumivane-convert", local(), args.runs)

        def remote_batch():
            cpu = tree_cpu(service.process.pid)
            timing = local("--jobs", "2", "--server", url, batch=decks)()
            return Timing(float(timing), timing.cpu + tree_cpu(service.process.pid) - cpu)

        print("%d decks:" % len(decks))
        alternate("--server, 2 workers, --jobs 2", remote_batch,
                  "lumivane-convert --jobs 2", local("--jobs", "2", batch=decks),
                  max(1, args.runs // 2 + 1))
        service.stop()

        if args.soak:
            soak(build, work, decks, args.soak)
        print("load: %s" % open("/proc/loadavg").read().strip())
    finally:
        shutil.rmtree(work, ignore_errors=True)


def soak(build, work, decks, count):
    service = Service(build, work, "--workers", "2", "--restart-after", "50")
    statuses = collections.Counter()
    bad = collections.Counter()
    print("Soak: %d requests, 2 at a time, --restart-after 50" % count)
    print("  %8s %12s %12s %10s" % ("requests", "service MiB", "offices MiB", "restarts"))
    done = 0
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        for status, deck in pool.map(lambda i: (post(service.port, decks[i % len(decks)])[0],
                                                decks[i % len(decks)]), range(count)):
            statuses[status] += 1
            if status != 200:
                bad[(status, os.path.basename(deck))] += 1
            done += 1
            if done % 25 == 0 or done == count:
                own = 0
                with open("/proc/%d/status" % service.process.pid) as f:
                    for line in f:
                        if line.startswith("VmRSS:"):
                            own = int(line.split()[1])
                total = tree_rss_kib(service.process.pid)
                with urllib.request.urlopen("http://127.0.0.1:%d/metrics" % service.port) as a:
                    restarts = [l.split()[1] for l in a.read().decode().splitlines()
                                if l.startswith("lumivane_office_restarts_total ")][0]
                print("  %8d %12.0f %12.0f %10s" % (done, own / 1024, (total - own) / 1024, restarts))
                sys.stdout.flush()
    print("  %.0f s; answers by status: %s" % (time.monotonic() - start, dict(statuses)))
    for (status, deck), n in sorted(bad.items()):
        print("    %d x %d %s" % (n, status, deck))
    service.stop()
    left = os.listdir(service.tmp)
    print("  left in the service's temporary folder after SIGTERM: %s" % (left or "nothing"))


if __name__ == "__main__":
    main()
