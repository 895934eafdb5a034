#!/usr/bin/env python3
"""lumivane-serve end to end: a real service started on 127.0.0.1 at a free port, a real
HTTP client (urllib, and raw sockets where a client must go away mid-request). Every wait
is bounded in count and time; every service is stopped and checked to leave no office
and nothing in its temporary folder.

Usage: serve_test.py BUILD_DIR SOURCE_DIR [unittest arguments]
"""
import io
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.request
import uuid
import zipfile

BUILD = os.path.abspath(sys.argv[1])
SOURCE = os.path.abspath(sys.argv[2])
SERVE = os.path.join(BUILD, "tools", "lumivane-serve")
CONVERT = os.path.join(BUILD, "tools", "lumivane-convert")
DECKS = os.path.join(SOURCE, "tests", "fixtures", "decks")
TOKEN = "0123456789abcdef-test-token"


def deck(name):
    with open(os.path.join(DECKS, name), "rb") as f:
        return f.read()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def form(fields, file_name=None, file_bytes=b""):
    """A multipart/form-data body and its content type."""
    boundary = uuid.uuid4().hex
    body = io.BytesIO()
    for name, value in fields:
        body.write(f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"\r\n\r\n'
                   f"{value}\r\n".encode())
    if file_name is not None:
        body.write(f'--{boundary}\r\nContent-Disposition: form-data; name="file"; '
                   f'filename="{file_name}"\r\nContent-Type: application/octet-stream\r\n\r\n'.encode())
        body.write(file_bytes)
        body.write(b"\r\n")
    body.write(f"--{boundary}--\r\n".encode())
    return body.getvalue(), f"multipart/form-data; boundary={boundary}"


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.1)
    raise AssertionError(f"not within {seconds} s: {what}")


def processes_mentioning(text):
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if text.encode() in f.read():
                    found.append(int(pid))
        except OSError:
            pass
    return found


class Service:
    """One lumivane-serve with a private temporary folder."""

    def __init__(self, *args):
        self.root = tempfile.mkdtemp(prefix="lvserve-test-")
        self.tmp = os.path.join(self.root, "tmp")
        os.mkdir(self.tmp)
        self.port = free_port()
        self.log_path = os.path.join(self.root, "stderr.log")
        self.terminated = False
        env = dict(os.environ, TMPDIR=self.tmp, HOME=self.root)
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                [SERVE, "--listen", f"127.0.0.1:{self.port}", *args],
                stdout=subprocess.DEVNULL, stderr=log, env=env)

    def terminate(self):
        self.terminated = True
        self.process.send_signal(signal.SIGTERM)

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def request(self, method, path, body=None, headers=None, timeout=120):
        request = urllib.request.Request(self.url(path), data=body, method=method,
                                         headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as answer:
                return answer.status, dict(answer.headers), answer.read()
        except urllib.error.HTTPError as error:
            return error.code, dict(error.headers), error.read()

    def convert(self, name, fields=(), file_bytes=None, token=None, timeout=180):
        body, kind = form(list(fields), name, deck(name) if file_bytes is None else file_bytes)
        headers = {"Content-Type": kind}
        if token:
            headers["Authorization"] = f"Bearer {token}"
        return self.request("POST", "/convert", body, headers, timeout)

    def wait_ready(self, seconds=90):
        def ready():
            try:
                return self.request("GET", "/ready", timeout=5)[0] == 200
            except OSError:
                return False
        wait_for(ready, seconds, "the service is ready")

    def metric(self, name, headers=None):
        text = self.request("GET", "/metrics", headers=headers)[2].decode()
        for line in text.splitlines():
            if line.startswith(name + " "):
                return float(line.split()[1])
        raise AssertionError(f"no metric {name}")

    def offices(self):
        return [pid for pid in processes_mentioning(self.tmp) if pid != self.process.pid]

    def request_folders(self):
        return [n for n in os.listdir(self.tmp) if n.startswith("lvserve-")]

    def log(self):
        with open(self.log_path) as f:
            return [json.loads(line) for line in f if line.startswith("{")]

    def stop(self, test):
        """SIGTERM, then checks that the service ended, leaving no office and nothing in
        its temporary folder."""
        if self.process.poll() is None and not self.terminated:
            self.terminate()
        try:
            self.process.wait(timeout=90)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=10)
            test.fail("the service did not stop within 90 s of SIGTERM")
        test.assertEqual(self.process.returncode, 0)
        wait_for(lambda: not self.offices(), 10, "no office is left")
        test.assertEqual(os.listdir(self.tmp), [])
        shutil.rmtree(self.root)


def zip_files(data):
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        for name in archive.namelist():
            assert not name.startswith("/") and ".." not in name.split("/"), name
        return {name: archive.read(name) for name in archive.namelist() if not name.endswith("/")}


def converter_files(name, args):
    """What lumivane-convert --defaults writes for one deck: relative path → bytes."""
    root = tempfile.mkdtemp(prefix="lvconvert-test-")
    try:
        out = os.path.join(root, "out")
        env = dict(os.environ, TMPDIR=root, HOME=root)
        run = subprocess.run([CONVERT, "--defaults", "--quiet", "--output-dir", out, *args,
                              os.path.join(DECKS, name)], env=env, capture_output=True, timeout=300)
        assert run.returncode == 0, run.stderr.decode()
        files = {}
        for folder, _, names in os.walk(out):
            for file in names:
                path = os.path.join(folder, file)
                with open(path, "rb") as f:
                    files[os.path.relpath(path, out)] = f.read()
        return files
    finally:
        shutil.rmtree(root)


def tree(folder):
    """Every file under `folder`: relative path → bytes."""
    files = {}
    for parent, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(parent, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def raw_request(port, head_and_body, close_after):
    """Sends bytes on a raw connection and closes it: the client that goes away."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(head_and_body[:close_after])


class ServeTest(unittest.TestCase):
    def test_answers_are_the_converters_outputs(self):
        cases = [
            ("fixture.pptx", []),
            ("fixture.odp", [("split", "true"), ("player-page", "on"), ("size", "320x240"),
                             ("navigation", "bar"), ("no-print", ""), ("blank-end", "1")]),
            ("fixture.ppt", [("autoplay", "loop"), ("quality", "40"), ("background", "FF8000"),
                             ("no-html", "true"), ("split", "false")]),
            ("sound-builds.pptx", [("keep-animations", "true")]),
        ]
        service = Service("--workers", "2")
        try:
            service.wait_ready()
            for name, fields in cases:
                with self.subTest(deck=name, fields=fields):
                    status, headers, body = service.convert(name, fields)
                    self.assertEqual(status, 200, body[:300])
                    self.assertEqual(headers["Content-Type"], "application/zip")
                    args = []
                    for field, value in fields:
                        flag = value in ("", "1", "true", "on")
                        if value in ("0", "false", "off"):
                            continue
                        args += [f"--{field}"] if flag else [f"--{field}", value]
                    expected = converter_files(name, args)
                    got = zip_files(body)
                    self.assertEqual(sorted(got), sorted(expected))
                    for file in expected:
                        self.assertEqual(got[file], expected[file], file)
                    # A second answer of the same deck is the same: sound movies are
                    # numbered within each answer.
                    self.assertEqual(zip_files(service.convert(name, fields)[2]), got)
            # Each conversion's log line counts its slides, whichever engine ran.
            lines = [l for l in service.log() if l.get("path") == "/convert"]
            self.assertEqual(len(lines), 2 * len(cases))
            self.assertEqual([l["outcome"] for l in lines], ["converted"] * len(lines))
            self.assertEqual([l["slides"] for l in lines][:2], [6, 6])
            self.assertTrue(all(l["slides"] > 0 for l in lines), lines)
            # A folder goes once its answer has been sent.
            wait_for(lambda: not service.request_folders(), 10, "the request folders go")
        finally:
            service.stop(self)

    def test_error_table(self):
        big = os.urandom((1 << 20) + 1000)
        not_multipart = ("POST", "/convert", b"abc", {"Content-Type": "text/plain", "Authorization": f"Bearer {TOKEN}"})
        cases = [
            # (what, request or convert arguments, status, part of the message)
            ("unknown field", ("fixture.pptx", [("colour", "red")]), 400, "unknown field 'colour'"),
            ("run option", ("fixture.pptx", [("output-dir", "/tmp")]), 400, "'output-dir' is an option of a converter's run"),
            ("jobs", ("fixture.pptx", [("jobs", "2")]), 400, "'jobs'"),
            ("bad value", ("fixture.pptx", [("quality", "200")]), 400, "invalid value '200' for --quality: use a number 0..100"),
            ("bad flag", ("fixture.pptx", [("split", "maybe")]), 400, "invalid value 'maybe' for --split"),
            ("conflict", ("fixture.pptx", [("navigation", "bar"), ("autoplay", "loop")]), 400, "exclude each other"),
            ("twice", ("fixture.pptx", [("quality", "5"), ("quality", "6")]), 400, "given twice"),
            ("no deck", (None, [("split", "1")]), 400, "no deck"),
            ("not a deck's name", ("notes.txt", [], b"hello"), 400, "must end in .ppt"),
            ("not multipart", not_multipart, 400, "multipart/form-data"),
            ("no token", ("fixture.pptx", [], None, ""), 401, "Bearer"),
            ("wrong token", ("fixture.pptx", [], None, TOKEN[:-1] + "X"), 401, "Bearer"),
            ("metrics without token", ("GET", "/metrics", None, {}), 401, "Bearer"),
            ("no route", ("GET", "/nothing-here", None, {"Authorization": f"Bearer {TOKEN}"}), 404, "no such resource"),
            ("too large", ("big.pptx", [], big), 413, "larger than 1 MiB"),
            ("not a presentation", ("not-a-presentation.ppt", []), 422, "not a presentation"),
            ("password", ("password.odp", []), 422, "password"),
            ("damaged", ("truncated.pptx", []), 422, "truncated.pptx"),
        ]
        root = tempfile.mkdtemp(prefix="lvserve-token-")
        token_file = os.path.join(root, "token")
        with open(token_file, "w") as f:
            f.write(TOKEN + "\n")
        service = Service("--workers", "1", "--max-upload-mb", "1", "--token-file", token_file)
        try:
            service.wait_ready()
            # The probes need no token.
            self.assertEqual(service.request("GET", "/health")[0], 200)
            for what, call, status, message in cases:
                with self.subTest(what):
                    if call[0] in ("GET", "POST"):
                        got = service.request(*call)
                    else:
                        name, fields = call[0], call[1]
                        data = call[2] if len(call) > 2 else None
                        token = call[3] if len(call) > 3 else TOKEN
                        if name is None:
                            body, kind = form(fields)
                            headers = {"Content-Type": kind, "Authorization": f"Bearer {token}"}
                            got = service.request("POST", "/convert", body, headers)
                        else:
                            got = service.convert(name, fields, data, token)
                    self.assertEqual(got[0], status, got[2][:300])
                    self.assertIn("application/json", got[1]["Content-Type"])
                    self.assertIn(message, json.loads(got[2])["error"])
            # Each request gave one log line, with the outcome of the conversions.
            lines = [l for l in service.log() if l.get("path") == "/convert"]
            self.assertGreaterEqual(len(lines), 14)
            self.assertIn("refused", [l["outcome"] for l in lines])
            # A folder goes once its answer has been sent.
            wait_for(lambda: not service.request_folders(), 10, "the request folders go")
        finally:
            service.stop(self)
            shutil.rmtree(root)

    def test_busy_and_timed_out(self):
        # One worker, one place in the queue, two seconds per conversion: the 300-slide
        # deck keeping its animations takes longer.
        service = Service("--workers", "1", "--queue", "1", "--timeout", "2")
        try:
            service.wait_ready()
            answers = {}
            slow = [("keep-animations", "1")]
            first = threading.Thread(target=lambda: answers.update(a=service.convert("long.pptx", slow)))
            first.start()
            wait_for(lambda: service.metric("lumivane_workers_busy") == 1, 30, "the first runs")
            second = threading.Thread(target=lambda: answers.update(b=service.convert("long.pptx", slow)))
            second.start()
            wait_for(lambda: service.metric("lumivane_queue_length") == 1, 30, "the second waits")
            status, headers, body = service.convert("fixture.pptx")
            self.assertEqual(status, 429)
            self.assertGreaterEqual(int(headers["Retry-After"]), 1)
            self.assertIn("queue is full", json.loads(body)["error"])
            first.join(60)
            second.join(60)
            for key in "ab":
                self.assertEqual(answers[key][0], 504)
                self.assertIn("longer than 2 s", json.loads(answers[key][2])["error"])
            # Each timed-out office was ended and replaced (a deck converting within two
            # seconds is not asked of it: on a loaded machine even a small one may not).
            wait_for(lambda: service.metric("lumivane_office_restarts_total") >= 2, 60,
                     "both offices replaced")
            wait_for(lambda: service.metric("lumivane_workers_warm") == 1, 60, "a warm office again")
            service.wait_ready()
            # A folder goes once its answer has been sent.
            wait_for(lambda: not service.request_folders(), 10, "the request folders go")
        finally:
            service.stop(self)

    def test_killed_office_fails_its_request_alone(self):
        service = Service("--workers", "2")
        try:
            service.wait_ready()
            wait_for(lambda: service.metric("lumivane_workers_warm") == 2, 60, "both warm")
            before = set(service.offices())
            answer = {}
            worker = threading.Thread(target=lambda: answer.update(
                r=service.convert("long.pptx", [("keep-animations", "1")])))
            worker.start()
            wait_for(lambda: service.metric("lumivane_workers_busy") == 1, 30, "it runs")
            # The busy worker's office is the one that works.
            def cpu(pid):
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                return int(fields[11]) + int(fields[12])
            offices = [p for p in before if os.path.exists(f"/proc/{p}")]
            start = {p: cpu(p) for p in offices}
            time.sleep(1.0)
            busy = max(offices, key=lambda p: cpu(p) - start[p])
            os.kill(busy, signal.SIGKILL)
            ready = []
            while worker.is_alive():
                ready.append(service.request("GET", "/ready")[0])
                worker.join(0.2)
            self.assertEqual(answer["r"][0], 500, answer["r"][2][:300])
            self.assertTrue(json.loads(answer["r"][2])["error"])
            self.assertEqual(set(ready), {200})
            self.assertEqual(service.convert("fixture.pptx")[0], 200)
            # A folder goes once its answer has been sent.
            wait_for(lambda: not service.request_folders(), 10, "the request folders go")
        finally:
            service.stop(self)

    def test_clients_that_go_away(self):
        service = Service("--workers", "1")
        try:
            service.wait_ready()
            body, kind = form([("keep-animations", "1")], "long.pptx", deck("long.pptx"))
            head = (f"POST /convert HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: {kind}\r\n"
                    f"Content-Length: {len(body)}\r\n\r\n").encode()
            # Mid-upload: half of the deck, then the connection closes.
            raw_request(service.port, head + body, len(head) + len(body) // 2)
            wait_for(lambda: not service.request_folders(), 20, "the upload's folder goes")
            # Mid-conversion: the whole request, the conversion starts, the client goes.
            with socket.create_connection(("127.0.0.1", service.port), timeout=10) as s:
                s.sendall(head + body)
                wait_for(lambda: service.metric("lumivane_workers_busy") == 1, 30, "it runs")
            wait_for(lambda: service.metric("lumivane_workers_busy") == 0, 20, "it is cancelled")
            wait_for(lambda: not service.request_folders(), 10, "its folder goes")
            outcomes = [l.get("outcome") for l in service.log() if l.get("path") == "/convert"]
            self.assertIn("client_gone", outcomes)
            service.wait_ready()
            self.assertEqual(service.convert("fixture.pptx")[0], 200)
        finally:
            service.stop(self)

    def test_jobs(self):
        """The asynchronous API: a job's progress and result, a cancel, a removed result,
        an expired one, a failed one, unknown IDs."""
        keep = 4
        # Made first: within the keeping time there is no room for a converter's run.
        expected = converter_files("fixture.pptx", [])
        service = Service("--workers", "1", "--keep-results", str(keep), "--instance", "node-7")

        def start(name, fields=()):
            body, kind = form(list(fields), name, deck(name))
            status, headers, answer = service.request("POST", "/jobs", body, {"Content-Type": kind})
            self.assertEqual(status, 202, answer[:300])
            location = headers["Location"]
            self.assertRegex(location, r"^/jobs/node-7_[0-9a-f]{32}$")
            self.assertEqual(json.loads(answer)["location"], location)
            return location

        def state(location):
            status, _, answer = service.request("GET", location)
            return status, json.loads(answer)

        def wait_state(location, wanted, seconds=120):
            seen = []
            def reached():
                seen.append(state(location)[1])
                return seen[-1]["state"] in wanted
            wait_for(reached, seconds, f"{location} is {wanted}")
            return seen

        try:
            service.wait_ready()
            # The long deck keeps the only worker busy; the next job waits behind it.
            slow = start("long.pptx", [("keep-animations", "1")])
            quick = start("fixture.pptx")
            self.assertEqual(state(quick)[1]["state"], "queued")
            wait_for(lambda: state(slow)[1].get("stage"), 30, "a stage is reported")
            self.assertEqual(state(slow)[1]["state"], "running")
            self.assertEqual(service.request("GET", slow + "/result")[0], 409)
            # A cancel ends the running conversion at once; the job is forgotten.
            status, _, answer = service.request("DELETE", slow)
            self.assertEqual((status, json.loads(answer)), (200, {"state": "cancelled"}))
            self.assertEqual(state(slow)[0], 404)
            wait_for(lambda: service.metric('lumivane_conversions_total{outcome="cancelled"}') == 1,
                     20, "the cancel is counted")
            # The waiting job runs next, and its result is the converter's outputs.
            seen = wait_state(quick, ["done", "failed"])
            done = seen[-1]
            self.assertEqual(done["state"], "done", done)
            self.assertEqual(done["slides"], 6)
            self.assertEqual(done["result"], quick + "/result")
            status, headers, body = service.request("GET", quick + "/result")
            self.assertEqual(status, 200)
            self.assertEqual(headers["Content-Type"], "application/zip")
            self.assertEqual(zip_files(body), expected)
            # A removed result is gone at once.
            status, _, answer = service.request("DELETE", quick)
            self.assertEqual((status, json.loads(answer)), (200, {"state": "removed"}))
            for method, path in (("GET", quick), ("GET", quick + "/result"), ("DELETE", quick)):
                self.assertEqual(service.request(method, path)[0], 404, (method, path))
            # A deck the office refuses fails its job with the converter's message.
            refused = start("not-a-presentation.ppt")
            failed = wait_state(refused, ["done", "failed"])[-1]
            self.assertEqual((failed["state"], failed["status"]), ("failed", 422), failed)
            self.assertIn("not a presentation", failed["error"])
            status, _, answer = service.request("GET", refused + "/result")
            self.assertEqual(status, 422)
            self.assertIn("not a presentation", json.loads(answer)["error"])
            # A result nobody removes goes after --keep-results, from disk too.
            wait_for(lambda: state(refused)[0] == 404, keep + 5, "the result expires")
            wait_for(lambda: not service.request_folders(), 5, "the job folders go")
            # IDs this service never made.
            for path in ("/jobs/node-7_" + "0" * 32, "/jobs/nothing/result"):
                status, _, answer = service.request("GET", path)
                self.assertEqual(status, 404)
                self.assertIn("no such job", json.loads(answer)["error"])
            self.assertEqual(service.request("DELETE", "/jobs/other_" + "1" * 32)[0], 404)
            # A finished job left in place goes with the service.
            start("fixture.pptx")
        finally:
            service.stop(self)

    def test_convert_through_services(self):
        """lumivane-convert --server writes what a local run writes: the same files and
        names (a later deck of the same name is NAME-2; sound movies numbered across the
        run in list order), the same exit status; a URL where nothing listens is passed
        over."""
        root = tempfile.mkdtemp(prefix="lvremote-test-")
        services = [Service("--workers", "1"), Service("--workers", "1")]
        try:
            for folder in "ab":
                os.mkdir(os.path.join(root, folder))
            names = [("a", "sound-builds.pptx"), ("a", "fixture.pptx"), ("b", "sound-builds.pptx"),
                     ("a", "sound-mp3.pptx"), ("b", "fixture.odp"), ("a", "not-a-presentation.ppt")]
            decks = []
            for folder, name in names:
                decks.append(os.path.join(root, folder, name))
                shutil.copy(os.path.join(DECKS, name), decks[-1])
            for service in services:
                service.wait_ready()
            urls = ",".join([f"http://127.0.0.1:{free_port()}"] +
                            [f"http://127.0.0.1:{s.port}" for s in services])
            env = dict(os.environ, TMPDIR=root, HOME=root)

            def run(out, *args):
                return subprocess.run([CONVERT, "--defaults", "--output-dir", os.path.join(root, out),
                                       *args, *decks], env=env, capture_output=True, timeout=300)

            for options in (["--keep-animations", "--player-page"], ["--split", "--size", "320x240"]):
                with self.subTest(options=options):
                    tag = options[0].strip("-")
                    local = run("local-" + tag, *options)
                    remote = run("remote-" + tag, *options, "--server", urls, "--jobs", "3")
                    self.assertEqual(local.returncode, 1, local.stderr.decode())
                    self.assertEqual(remote.returncode, 1, remote.stderr.decode())
                    self.assertIn("not a presentation", remote.stderr.decode())
                    self.assertIn('named "sound-builds-2"', remote.stderr.decode())
                    self.assertIn(b"5 of 6 decks converted", remote.stdout)
                    expected = tree(os.path.join(root, "local-" + tag))
                    self.assertEqual(tree(os.path.join(root, "remote-" + tag)), expected)
            # The third sound movie of the run is the fourth deck's.
            self.assertIn("sound-mp3._snd0003.swf", os.listdir(os.path.join(root, "local-keep-animations")))
            # Bad usage is refused before anything is sent.
            bad = run("bad", "--server", "ftp://example")
            self.assertEqual(bad.returncode, 2)
            self.assertIn("--server", bad.stderr.decode())
        finally:
            for service in services:
                service.stop(self)
            shutil.rmtree(root)

    def test_sigterm_drains(self):
        service = Service("--workers", "1", "--grace", "1")
        try:
            service.wait_ready()
            answer = {}
            worker = threading.Thread(target=lambda: answer.update(
                r=service.convert("long.pptx", [("keep-animations", "1")])))
            worker.start()
            wait_for(lambda: service.metric("lumivane_workers_busy") == 1, 30, "it runs")
            service.terminate()
            wait_for(lambda: service.request("GET", "/ready")[0] == 503, 10, "not ready")
            self.assertEqual(service.convert("fixture.pptx")[0], 503)
            worker.join(60)
            # Past the grace the conversion is cancelled and answered.
            self.assertEqual(answer["r"][0], 503)
            self.assertIn("stopped before", json.loads(answer["r"][2])["error"])
        finally:
            service.stop(self)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
