"""A live tchess process: lines to its standard input, its standard output
read line by line by a thread, so that a wait can time out; its standard
error kept whole, since the program writes nothing there (a sanitizer
report is the usual reason it would)."""
import os
import queue
import subprocess
import threading
import time


class Engine:
    def __init__(self, binary, args=()):
        env = dict(os.environ)
        # A sanitizer's report must end the process and be seen.
        env.setdefault("ASAN_OPTIONS", "abort_on_error=0:exitcode=99")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1:exitcode=99")
        self.p = subprocess.Popen([binary, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, env=env, bufsize=0)
        self.lines = queue.Queue()
        self.transcript = []  # ("<", line) sent, (">", line) received
        self.errtext = []
        self.closed = False
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._readerr, daemon=True).start()

    def _read(self):
        for raw in iter(self.p.stdout.readline, b""):
            self.lines.put(raw.decode(errors="replace").rstrip("\n"))
        self.lines.put(None)

    def _readerr(self):
        for raw in iter(self.p.stderr.readline, b""):
            self.errtext.append(raw.decode(errors="replace"))

    def send(self, line):
        self.transcript.append(("<", line))
        try:
            self.p.stdin.write((line + "\n").encode())
            self.p.stdin.flush()
        except (BrokenPipeError, OSError):
            self.closed = True

    def next(self, deadline):
        """The next line; None at the end of output; TimeoutError at the
        deadline (time.monotonic())."""
        left = deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError
        try:
            line = self.lines.get(timeout=left)
        except queue.Empty:
            raise TimeoutError from None
        if line is not None:
            self.transcript.append((">", line))
        return line

    def close(self, timeout):
        """Closes its input; its exit status, or None when it did not end."""
        try:
            self.p.stdin.close()
        except OSError:
            pass
        try:
            return self.p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()
            return None

    def wait(self, timeout):
        try:
            return self.p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stderr(self):
        # The reader thread finishes once the process has gone.
        time.sleep(0.05)
        return "".join(self.errtext)
