"""One chess program over its pipes, a command at a time, for the tests that
drive the real binary (and Debian's stockfish as referee) from Python."""
import subprocess


class Engine:
    def __init__(self, argv):
        self.p = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True, bufsize=1)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def until(self, prefix):
        """The lines up to and with the first that starts with prefix."""
        out = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise AssertionError("ended before %r; said %r" % (prefix, out[-5:]))
            out.append(line.rstrip("\n"))
            if line.startswith(prefix):
                return out

    def close(self):
        """Quits and waits; a program that quits with an error fails the test."""
        try:
            self.send("quit")
        except BrokenPipeError:
            pass
        self.p.communicate(timeout=30)
        assert self.p.returncode == 0, self.p.returncode
        return self.p.returncode


def legalmoves(engine, position):
    """The legal moves after a UCI "position" command's argument, as stockfish's
    "go perft 1" lists them."""
    engine.send("position " + position)
    engine.send("go perft 1")
    out = engine.until("Nodes searched")
    return {l.split(":")[0] for l in out if ":" in l and "Nodes" not in l}
