#!/usr/bin/env python3
"""The logging relay tools/logs/enginelog.py in front of real processes: it passes everything
through unchanged, logs every line in the form tools/logs/overruns.py and
tools/frontends/humanplay.py read, ends with the engine's own status, and passes signals on
without dying of them.

    enginelog_test.py SOURCE-DIR TCHESS
"""
import glob
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

if sys.argv[1:2] in (["-h"], ["--help"]):
    print(__doc__.strip())
    sys.exit(0)

SRC, TCHESS = sys.argv[1], sys.argv[2]
RELAY = os.path.join(SRC, "tools", "logs", "enginelog.py")
sys.path.insert(0, os.path.join(SRC, "tools", "frontends"))
import humanplay  # noqa: E402  (its log reader)

# Commands whose answers do not depend on the clock or the random seed.
XBOARD = b"xboard\nprotover 2\nping 1\nsetboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n" \
         b"ping 2\nsetboard bad\nresult *\nping 3\nquit\n"


def parse(path):
    out = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            secs, tag, text = (line.rstrip("\n").lstrip(" ").split(" ", 2) + [""])[:3]
            out.append((float(secs), tag, text))
    return out


class Relay(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.logs = self.tmp.name
        self.env = dict(os.environ, ENGLOGDIR=self.logs)

    def tearDown(self):
        self.tmp.cleanup()

    def start(self, *command):
        return subprocess.Popen([sys.executable, RELAY, "tchess", *command], env=self.env,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)

    def log(self):
        paths = glob.glob(os.path.join(self.logs, "tchess-*.log"))
        self.assertEqual(len(paths), 1, paths)
        return paths[0]

    def waitfor(self, text, seconds=20):
        """Waits for a log line holding text (a loaded machine may be slow; nothing is timed)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            paths = glob.glob(os.path.join(self.logs, "tchess-*.log"))
            if paths and any(text in t for _, _, t in parse(paths[0])):
                return
            time.sleep(0.05)
        self.fail("no log line with %r" % text)

    def test_passes_everything_through_and_logs_it(self):
        direct = subprocess.run([TCHESS], input=XBOARD, capture_output=True, timeout=60)
        relay = self.start(TCHESS)
        out, err = relay.communicate(XBOARD, timeout=60)
        self.assertEqual(relay.returncode, 0)
        self.assertEqual(out, direct.stdout)
        self.assertEqual(err, direct.stderr)
        lines = parse(self.log())
        times = [s for s, _, _ in lines]
        self.assertEqual(times, sorted(times))
        self.assertEqual([t for _, tag, t in lines if tag == ">"], XBOARD.decode().splitlines())
        self.assertEqual([t for _, tag, t in lines if tag == "<"], out.decode().splitlines())
        events = [t for _, tag, t in lines if tag == "engine"]
        self.assertTrue(events[0].startswith("start pid "), events)
        self.assertIn("stdout closed", events)
        self.assertEqual(events[-1], "exit 0")

    def test_a_game_is_read_back_by_the_tools(self):
        relay = self.start(TCHESS)
        relay.stdin.write(b"xboard\nprotover 2\nnew\nsd 2\ntime 4000\notim 4000\ne2e4\n")
        relay.stdin.flush()
        reply = None
        for line in relay.stdout:
            if line.startswith(b"move "):
                reply = line.split()[1].decode()
                break
        self.assertIsNotNone(reply)
        relay.communicate(b"quit\n", timeout=60)
        self.assertEqual(humanplay.moves(self.log()), ["e2e4", reply])
        report = subprocess.run([sys.executable, os.path.join(SRC, "tools", "logs", "overruns.py"),
                                 self.logs], capture_output=True, text=True, timeout=60)
        self.assertEqual(report.returncode, 0, report.stdout + report.stderr)
        self.assertIn("tchess in xboard mode: 1 games, 1 moves, from 1 logs", report.stdout)
        self.assertIn("allotment  1 s:    1 moves", report.stdout)

    def test_ends_with_the_engine_status(self):
        cases = [(["sh", "-c", "exit 3"], 3, "exit 3"),
                 (["sh", "-c", "kill -TERM $$"], 128 + signal.SIGTERM, "exit signal 15"),
                 ([os.path.join(self.logs, "missing")], 127, "not started")]
        for command, status, event in cases:
            with self.subTest(command=command):
                for old in glob.glob(os.path.join(self.logs, "*")):
                    os.remove(old)
                relay = self.start(*command)
                _, err = relay.communicate(b"", timeout=60)
                self.assertEqual(relay.returncode, status, err)
                last = parse(self.log())[-1]
                self.assertEqual(last[1], "engine")
                self.assertTrue(last[2].startswith(event), last)

    def test_interrupt_reaches_the_engine_and_spares_the_relay(self):
        # xboard interrupts its engine after every move; tchess ignores the signal.
        # Only once tchess has answered has it set its handler: a signal
        # sooner would meet the default action (a start under the
        # sanitizers can be that slow).
        relay = self.start(TCHESS)
        relay.stdin.write(b"xboard\nping 6\n")
        relay.stdin.flush()
        for line in relay.stdout:
            if line.startswith(b"pong 6"):
                break
        relay.send_signal(signal.SIGINT)
        self.waitfor("signal 2 passed on")
        out, _ = relay.communicate(b"ping 7\nquit\n", timeout=60)
        self.assertEqual(relay.returncode, 0)
        self.assertIn(b"pong 7", out)

    def test_terminate_is_passed_on(self):
        relay = self.start("sleep", "600")
        self.waitfor("start pid")
        relay.send_signal(signal.SIGTERM)
        relay.communicate(timeout=60)
        self.assertEqual(relay.returncode, 128 + signal.SIGTERM)
        self.assertEqual(parse(self.log())[-1][2], "exit signal 15")

    def test_an_engine_that_outlives_its_input_is_noted(self):
        relay = self.start("sleep", "600")
        relay.stdin.close()
        self.waitfor("stdin closed")
        self.waitfor("still running")
        relay.terminate()
        relay.wait(60)
        relay.stdout.close()
        relay.stderr.close()

    def test_help(self):
        run = subprocess.run([sys.executable, RELAY, "--help"], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0)
        self.assertIn("enginelog.py TAG COMMAND", run.stdout)
        run = subprocess.run([sys.executable, RELAY, "tchess"], capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertEqual(run.stdout, "")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
