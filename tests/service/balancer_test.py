#!/usr/bin/env python3
"""Many machines on this one: two lumivane-serve behind a real HAProxy (configured from
packaging/deploy/haproxy.cfg), lumivane-convert --server through the balancer with 30
decks, one service killed with SIGKILL mid-run. The run must end well, with each deck's
outputs once and identical to a local run's, and the killed service's offices gone.
Every wait is bounded.

Usage: balancer_test.py BUILD_DIR SOURCE_DIR [unittest arguments]
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve_test import (CONVERT, DECKS, SOURCE, Service, free_port, processes_mentioning,  # noqa: E402
                        tree, wait_for)

SOURCES = ["fixture.pptx", "fixture.odp", "fixture.ppt", "fixture.pps", "fixture.ppsx",
           "twelve.pptx", "outlines.pptx", "textlayout.pptx", "footers.pptx", "vertical.pptx"]
DECK_COUNT = 30


def balancer_config(port, servers):
    """The shipped configuration, listening on 127.0.0.1:`port`, its replicas lv1 and lv2
    at the given ports."""
    with open(os.path.join(SOURCE, "packaging", "deploy", "haproxy.cfg")) as f:
        text = f.read()
    text = text.replace("bind :8080", f"bind 127.0.0.1:{port}")
    for name, server_port in servers.items():
        text, count = re.subn(rf"server {name} {name}:8080", f"server {name} 127.0.0.1:{server_port}", text)
        assert count == 1, name
    return text


class BalancerTest(unittest.TestCase):
    def test_a_service_killed_mid_run(self):
        root = tempfile.mkdtemp(prefix="lvbalancer-test-")
        services = {}
        balancer = None
        try:
            folder = os.path.join(root, "decks")
            os.mkdir(folder)
            decks = []
            for i in range(DECK_COUNT):
                source = SOURCES[i % len(SOURCES)]
                decks.append(os.path.join(folder, f"d{i:02d}-{source}"))
                shutil.copy(os.path.join(DECKS, source), decks[-1])
            services = {name: Service("--workers", "1", "--instance", name) for name in ("lv1", "lv2")}
            port = free_port()
            config = os.path.join(root, "haproxy.cfg")
            with open(config, "w") as f:
                f.write(balancer_config(port, {n: s.port for n, s in services.items()}))
            balancer = subprocess.Popen(["haproxy", "-db", "-f", config],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            env = dict(os.environ, TMPDIR=root, HOME=root)
            # The reference, while the services start their offices.
            local = subprocess.run([CONVERT, "--defaults", "--quiet", "--jobs", "2", "--output-dir",
                                    os.path.join(root, "local"), *decks],
                                   env=env, capture_output=True, timeout=240)
            self.assertEqual(local.returncode, 0, local.stderr.decode())
            for service in services.values():
                service.wait_ready()

            def balanced_ready():
                try:
                    with urllib.request.urlopen(f"http://127.0.0.1:{port}/ready", timeout=5) as a:
                        return a.status == 200
                except OSError:
                    return False
            wait_for(balanced_ready, 30, "the balancer answers")

            out = os.path.join(root, "remote")
            run = subprocess.Popen([CONVERT, "--defaults", "--jobs", "4", "--output-dir", out,
                                    "--server", f"http://127.0.0.1:{port}", *decks],
                                   env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            # Mid-run: some decks written, the killed service converting.
            victim = services["lv1"]
            wait_for(lambda: os.path.isdir(out) and
                     len([n for n in os.listdir(out) if n.endswith(".swf")]) >= 6,
                     120, "the first decks are written")
            wait_for(lambda: victim.metric("lumivane_workers_busy") == 1, 30, "lv1 converts")
            offices = victim.offices()
            self.assertTrue(offices)
            victim.process.kill()
            victim.process.wait(10)
            stdout, stderr = run.communicate(timeout=150)
            self.assertEqual(run.returncode, 0, stderr.decode())
            self.assertIn(f"{DECK_COUNT} of {DECK_COUNT} decks converted", stdout.decode())
            expected = tree(os.path.join(root, "local"))
            self.assertEqual(len([n for n in expected if n.endswith(".swf")]), DECK_COUNT)
            got = tree(out)
            self.assertEqual(sorted(got), sorted(expected))  # nothing twice, nothing half-written
            for name in expected:
                self.assertEqual(got[name], expected[name], name)
            # The killed service's offices ended with it.
            wait_for(lambda: not processes_mentioning(victim.tmp), 15, "lv1's offices end")
            # The other service converted the rest and stops cleanly.
            self.assertGreater(services["lv2"].metric('lumivane_conversions_total{outcome="converted"}'), 0)
        finally:
            if balancer:
                balancer.terminate()
                balancer.wait(10)
            for name, service in services.items():
                if service.process.poll() is None:
                    service.stop(self)
                else:
                    shutil.rmtree(service.root)
            shutil.rmtree(root)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
