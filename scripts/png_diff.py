#!/usr/bin/env python3
"""Compares PNG pictures pixel by pixel: each pair of files, or every PNG of
one folder against the one of the same name in another. Prints each pair's
differing pixels (and the largest channel difference) and exits 1 when any
pair differs or cannot be read. Reads 8-bit greyscale, RGB, RGBA and palette
PNGs without interlacing (what the game and pngquant write), with the
standard library only.
usage: scripts/png_diff.py A.png B.png | DIR_A DIR_B"""
import os
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from pngread import read_rgba  # noqa: E402


def compare(a, b):
    try:
        wa, ha, pa = read_rgba(a)
        wb, hb, pb = read_rgba(b)
    except (OSError, ValueError, KeyError, zlib.error) as problem:
        print("%s: cannot compare: %s" % (b, problem))
        return False
    if (wa, ha) != (wb, hb):
        print("%s: %dx%d against %dx%d" % (b, wb, hb, wa, ha))
        return False
    differing = [max(abs(x - y) for x, y in zip(p, q)) for p, q in zip(pa, pb) if p != q]
    if differing:
        print("%s: %d of %d pixels differ, by up to %d" % (b, len(differing), wa * ha, max(differing)))
        return False
    print("%s: the same" % b)
    return True


def main(args):
    if len(args) != 2:
        print(__doc__.split("usage: ")[1], file=sys.stderr)
        return 2
    a, b = args
    if os.path.isdir(a):
        names = sorted(n for n in os.listdir(a) if n.endswith(".png"))
        results = [compare(os.path.join(a, n), os.path.join(b, n)) for n in names]
    else:
        results = [compare(a, b)]
    return 0 if results and all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
