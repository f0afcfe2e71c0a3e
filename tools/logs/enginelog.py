#!/usr/bin/env python3
"""A logging relay: runs an engine behind a front end and logs every line between them.

    tools/logs/enginelog.py TAG COMMAND [ARGUMENT...]

The front end starts the relay instead of the engine; the relay starts COMMAND with the
ARGUMENTs and passes standard input, output and error through unchanged, byte for byte and
at once (nothing waits for a line to end). Every line is also written to the log
$ENGLOGDIR/TAG-YYYYMMDD-HHMMSS-PID.log (ENGLOGDIR: the current folder when unset), one line
per line of traffic, flushed as it comes:

    SECONDS TAG TEXT

SECONDS counts from the relay's start, to the millisecond; TAG is ">" for the front end
to the engine, "<" for the engine to the front end, "!" for the engine's standard error, and
"engine" for what happened to the engine: "engine start", "engine stdin closed" (the front
end closed its side), "engine still running" (two seconds after that), "engine stdout
closed" and "engine exit STATUS" (or "engine exit signal N"). tools/logs/overruns.py and
tools/frontends/humanplay.py read these logs.

The relay ends with the engine and with its exit status (128 + N after signal N). The
interrupt, terminate and hang-up signals are passed on to the engine and do not end the
relay itself: xboard interrupts its engines after every move, and the engine decides what a
signal means. A front end usually starts one command without a shell, so put the relay in a
small wrapper script:

    #!/bin/sh
    ENGLOGDIR=/tmp/logs exec python3 /path/to/tools/logs/enginelog.py tchess /path/to/tchess "$@"

Needs only python3.
"""
import os
import signal
import subprocess
import sys
import threading
import time


class Log:
    def __init__(self, folder, tag):
        os.makedirs(folder, exist_ok=True)
        name = "%s-%s-%d.log" % (tag, time.strftime("%Y%m%d-%H%M%S"), os.getpid())
        self.f = open(os.path.join(folder, name), "w", encoding="latin-1", buffering=1)
        self.t0 = time.monotonic()
        self.lock = threading.Lock()

    def line(self, tag, text):
        with self.lock:
            self.f.write("%10.3f %s %s\n" % (time.monotonic() - self.t0, tag, text))
            self.f.flush()


def writeall(fd, data):
    while data:
        data = data[os.write(fd, data):]


def pump(src, dst, log, tag, after):
    """Copies src to dst as it arrives and logs it line by line; calls after() at src's end.
    Once dst fails (its reader has gone) the copy goes on into the log alone, so that the
    writer is never blocked."""
    pending = b""
    while True:
        try:
            data = os.read(src, 65536)
        except OSError:
            data = b""
        if not data:
            break
        if dst is not None:
            try:
                writeall(dst, data)
            except OSError:
                log.line("engine", {">": "stdin no longer read", "<": "output no longer read",
                                    "!": "error output no longer read"}[tag])
                dst = None
        pending += data
        *lines, pending = pending.split(b"\n")
        for raw in lines:
            log.line(tag, raw.rstrip(b"\r").decode("latin-1"))
    if pending:
        log.line(tag, pending.rstrip(b"\r").decode("latin-1"))
    after()


def main(argv):
    if len(argv) < 2 or argv[0] in ("-h", "--help"):
        out = sys.stdout if argv[:1] in (["-h"], ["--help"]) else sys.stderr
        out.write(__doc__.lstrip("\n"))
        return 0 if out is sys.stdout else 2
    tag, command = argv[0], argv[1:]
    log = Log(os.environ.get("ENGLOGDIR", "."), tag)
    engine = None

    # In place before the engine starts, so that no signal meant for it ends the relay.
    def passon(sig, _frame):
        log.line("engine", "signal %d passed on" % sig)
        try:
            if engine is not None:
                engine.send_signal(sig)
        except OSError:
            pass
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, passon)
    try:
        engine = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, bufsize=0)
    except OSError as e:
        log.line("engine", "not started: %s" % e)
        sys.stderr.write("enginelog: cannot start %s: %s\n" % (command[0], e))
        return 127
    log.line("engine", "start pid %d: %s" % (engine.pid, " ".join(command)))

    def inputclosed():
        log.line("engine", "stdin closed")
        try:
            engine.stdin.close()
        except OSError:
            pass
        # An engine that outlives its input by seconds keeps a front end waiting.
        try:
            engine.wait(2)
        except subprocess.TimeoutExpired:
            log.line("engine", "still running 2 s after its input closed")

    threads = [
        threading.Thread(target=pump, daemon=True,
                         args=(sys.stdin.fileno(), engine.stdin.fileno(), log, ">", inputclosed)),
        threading.Thread(target=pump, args=(engine.stdout.fileno(), sys.stdout.fileno(), log, "<",
                                            lambda: log.line("engine", "stdout closed"))),
        threading.Thread(target=pump, args=(engine.stderr.fileno(), sys.stderr.fileno(), log, "!",
                                            lambda: None)),
    ]
    for t in threads:
        t.start()
    while True:
        try:
            status = engine.wait()
            break
        except InterruptedError:
            continue
    for t in threads[1:]:
        t.join()
    log.line("engine", "exit signal %d" % -status if status < 0 else "exit %d" % status)
    return 128 - status if status < 0 else status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
