#!/usr/bin/env python3
"""How much a backlog of waiting lines slows a search down.

    tools/bench/backlogbench.py [--tchess build/tchess] [--lines 0,1000,4000] [--tries 3]

For each count N it sends, in one write, a fixed search and N lines that wait
for its end, and times the search from that write to the move:
  xboard  "sd 6", "go", then N "ping" lines -> "move ..." (every "pong" must
          follow the move, in order);
  uci     "go depth 6", then N "position" lines -> "bestmove ..." (an
          "isready" behind them must be answered, the last line after the
          bestmove).
The search's poll looks at each waiting line once, so the times should not
grow with N. It prints the median of --tries runs per count, in seconds. A
benchmark, not a test: it fails only when the program answers wrongly.
"""
import argparse
import os
import select
import statistics
import subprocess
import sys
import threading
import time


def run(path, script, done, timeout):
    """Sends the script in one write; the time to the first line for which
    done() holds, and every line the program wrote."""
    p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    fd = p.stdout.fileno()
    data = script.encode()
    start = time.monotonic()
    # Written from a second thread, so that a full pipe cannot stall the
    # reading here.
    # The input stays open until the search has ended: its end, like a
    # "quit", would end the search at once.
    answered = threading.Event()

    def write():
        try:
            p.stdin.write(data)
            p.stdin.flush()
            answered.wait(timeout)
            p.stdin.close()
        except BrokenPipeError:
            pass
    writer = threading.Thread(target=write)
    writer.start()
    buffer, lines, took = b"", [], None
    end = start + timeout
    while True:
        left = end - time.monotonic()
        if left <= 0:
            p.kill()
            raise TimeoutError("no answer within %.0f s" % timeout)
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        buffer += chunk
        while b"\n" in buffer:
            line, buffer = buffer.split(b"\n", 1)
            text = line.decode(errors="replace")
            lines.append(text)
            if took is None and done(text):
                took = time.monotonic() - start
                answered.set()
    answered.set()
    p.wait()
    writer.join()
    if took is None:
        raise RuntimeError("the search never ended")
    return took, lines


def xboard(path, count, timeout):
    script = "xboard\nprotover 2\nnew\nforce\nsd 6\ngo\n"
    script += "".join("ping %d\n" % i for i in range(count))
    took, lines = run(path, script, lambda l: l.startswith("move "), timeout)
    moved = next(i for i, l in enumerate(lines) if l.startswith("move "))
    pongs = [l for l in lines if l.startswith("pong ")]
    if pongs != ["pong %d" % i for i in range(count)]:
        raise RuntimeError("the pongs are not every ping's, in order")
    if any(l.startswith("pong ") for l in lines[:moved]):
        raise RuntimeError("a pong came before the move")
    return took


def uci(path, count, timeout):
    script = "uci\nposition startpos\ngo depth 6\n"
    script += "".join("position startpos moves e2e4\n" for _ in range(count))
    script += "isready\ngo depth 1\n"
    took, lines = run(path, script, lambda l: l.startswith("bestmove "), timeout)
    if lines.count("readyok") != 1 or sum(l.startswith("bestmove ") for l in lines) != 2:
        raise RuntimeError("not one readyok and two bestmoves")
    return took


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog=__doc__.split("\n\n", 1)[1])
    parser.add_argument("--tchess", default="build/tchess", help="the program (build/tchess)")
    parser.add_argument("--lines", default="0,1000,4000",
                        help="backlog sizes, comma-separated (0,1000,4000)")
    parser.add_argument("--tries", type=int, default=3, help="runs per size; the median is shown")
    parser.add_argument("--timeout", type=float, default=120, help="seconds before a run counts as hung")
    args = parser.parse_args()
    if not os.access(args.tchess, os.X_OK):
        sys.exit("backlogbench: no program at %s (build it, or give --tchess)" % args.tchess)
    counts = [int(n) for n in args.lines.split(",") if n.strip()]
    print("%-7s %7s %10s" % ("mode", "lines", "seconds"))
    for name, measure in (("xboard", xboard), ("uci", uci)):
        for n in counts:
            times = [measure(args.tchess, n, args.timeout) for _ in range(args.tries)]
            print("%-7s %7d %10.3f" % (name, n, statistics.median(times)), flush=True)


if __name__ == "__main__":
    main()
