#!/usr/bin/env python3
"""How fast tchess answers while it searches: the delay from "?" to its move
line, and from "quit" to the end of the process, in xboard mode, during a
search that would otherwise run for hours (sd 25). A benchmark, not a test.

    tools/bench/listenlatency.py [BINARY] [--tries N]

Each try waits a random 50 to 400 ms into the search before it sends the
line, so that the line meets the search anywhere in its tree. Prints the
median and the worst delay of each, in milliseconds.
"""
import argparse
import os
import random
import select
import statistics
import subprocess
import sys
import time


def start(binary):
    return subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, bufsize=0)


def send(p, text):
    p.stdin.write(text.encode())
    p.stdin.flush()


def readuntil(p, buf, marker, deadline):
    """Reads standard output until a line starting with `marker` is in it."""
    while True:
        for line in buf[0].split(b"\n")[:-1]:
            if line.startswith(marker):
                buf[0] = buf[0][buf[0].index(line) + len(line) + 1:]
                return True
        left = deadline - time.monotonic()
        if left <= 0:
            return False
        r, _, _ = select.select([p.stdout], [], [], left)
        if r:
            chunk = os.read(p.stdout.fileno(), 65536)
            if not chunk:
                return False
            buf[0] += chunk


def movenow(binary, tries):
    p = start(binary)
    buf = [b""]
    send(p, "xboard\nprotover 2\n")
    readuntil(p, buf, b"feature colors", time.monotonic() + 10)
    delays = []
    for _ in range(tries):
        send(p, "new\nforce\nsd 25\ngo\n")
        time.sleep(random.uniform(0.05, 0.4))
        t0 = time.monotonic()
        send(p, "?\n")
        if not readuntil(p, buf, b"move ", t0 + 10):
            sys.exit("no move after ?")
        delays.append((time.monotonic() - t0) * 1000)
    send(p, "quit\n")
    p.wait(10)
    return delays


def quitting(binary, tries):
    delays = []
    for _ in range(tries):
        p = start(binary)
        buf = [b""]
        send(p, "xboard\nprotover 2\n")
        readuntil(p, buf, b"feature colors", time.monotonic() + 10)
        send(p, "new\nforce\nsd 25\ngo\n")
        time.sleep(random.uniform(0.05, 0.4))
        t0 = time.monotonic()
        send(p, "quit\n")
        p.wait(10)
        delays.append((time.monotonic() - t0) * 1000)
        if p.returncode != 0:
            sys.exit("exit status %d after quit" % p.returncode)
    return delays


def report(name, delays):
    print("%-6s %d tries: median %.2f ms, worst %.2f ms" %
          (name, len(delays), statistics.median(delays), max(delays)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("binary", nargs="?", default=os.path.join(here, "..", "..", "build", "tchess"))
    ap.add_argument("--tries", type=int, default=100)
    a = ap.parse_args()
    report("?", movenow(a.binary, a.tries))
    report("quit", quitting(a.binary, a.tries))


if __name__ == "__main__":
    main()
