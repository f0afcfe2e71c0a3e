#!/usr/bin/env bash
# Makes the seed corpus of the FEN target again from the test suite: every
# string literal in tests/ and tools/ that looks like a board field, the
# malformed ones included. Each file is named by the hash of its text, so
# running it twice adds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz/corpus/fen
mkdir -p "$out"
grep -rhoE '"[^"]*"' tests tools |
  grep -E '^"[pnbrqkPNBRQK1-8]*(/[pnbrqkPNBRQK1-9]*){5,}' |
  sed -e 's/^"//' -e 's/"$//' | sort -u |
  while IFS= read -r fen; do
    name=$(printf '%s' "$fen" | sha1sum | cut -c1-40)
    printf '%s' "$fen" >"$out/$name"
  done
ls "$out" | wc -l
