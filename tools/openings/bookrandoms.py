#!/usr/bin/env python3
"""The 781 random numbers of the Polyglot book key, as a C++ header.

    tools/openings/bookrandoms.py [HTML] > book/randoms.h      write the header
    tools/openings/bookrandoms.py --check [HTML] book/randoms.h  compare (exit 1 on a difference)

HTML is the description of the book format that Debian's polyglot package
installs (default /usr/share/doc/polyglot/book_format.html, from
`apt-get install polyglot`). The numbers are taken from its Random64
declaration in the order written, and must be exactly 781 of them.
A usage error or a missing file exits with status 2.
"""
import re
import sys

DEFAULT = "/usr/share/doc/polyglot/book_format.html"


def numbers(path):
    with open(path, encoding="latin-1") as f:
        text = f.read()
    start = text.find("Random64[781]")
    if start < 0:
        sys.exit("bookrandoms: %s has no Random64 declaration" % path)
    end = text.find("};", start)
    found = re.findall(r"U64\(0x([0-9A-Fa-f]{16})\)", text[start:end])
    if len(found) != 781:
        sys.exit("bookrandoms: %s declares %d numbers, not 781" % (path, len(found)))
    return [int(h, 16) for h in found]


def header(values):
    lines = [
        "// The 781 random numbers of the Polyglot book key, in the order of the",
        "// format's description: 768 for a piece on a square (64 per kind of",
        "// piece, 8 per rank), 4 for the castling rights, 8 for the file of an",
        "// en-passant capture and 1 for White to move. Written by",
        "// tools/openings/bookrandoms.py from that description; do not edit by hand.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        "namespace tchess::polyglot {",
        "",
        "constexpr uint64_t randoms[781] = {",
    ]
    for i in range(0, len(values), 4):
        row = ", ".join("0x%016XULL" % v for v in values[i:i + 4])
        lines.append("    " + row + ",")
    lines += ["};", "", "} // namespace tchess::polyglot", ""]
    return "\n".join(lines)


def main(argv):
    if argv[:1] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return 0
    check = argv[:1] == ["--check"]
    if check:
        argv = argv[1:]
        if len(argv) not in (1, 2):
            print(__doc__.strip(), file=sys.stderr)
            return 2
        html = argv[0] if len(argv) == 2 else DEFAULT
        target = argv[-1]
    else:
        if len(argv) > 1:
            print(__doc__.strip(), file=sys.stderr)
            return 2
        html = argv[0] if argv else DEFAULT
    try:
        text = header(numbers(html))
        if not check:
            sys.stdout.write(text)
            return 0
        with open(target) as f:
            ours = f.read()
    except OSError as e:
        print("bookrandoms: %s" % e, file=sys.stderr)
        return 2
    if ours != text:
        print("bookrandoms: %s differs from the numbers of %s" % (target, html))
        return 1
    print("bookrandoms: %s holds the 781 numbers of %s" % (target, html))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
