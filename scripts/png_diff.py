#!/usr/bin/env python3
"""Compares PNG pictures pixel by pixel: each pair of files, or every PNG of
one folder against the one of the same name in another. Prints each pair's
differing pixels (and the largest channel difference) and exits 1 when any
pair differs or cannot be read. Reads 8-bit greyscale, RGB, RGBA and palette
PNGs without interlacing (what the game and pngquant write), with the
standard library only.
usage: scripts/png_diff.py A.png B.png | DIR_A DIR_B"""
import os
import struct
import sys
import zlib


def unfilter(raw, width, height, channels):
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[i]
        row = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = row[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError("unknown row filter %d" % kind)
        rows.append(row)
        prev = row
    return rows


def read_rgba(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, palette, alpha = 8, b"", None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
    if depth != 8 or interlace:
        raise ValueError("only 8-bit PNGs without interlacing")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color]
    rows = unfilter(zlib.decompress(idat), width, height, channels)
    pixels = []
    for row in rows:
        for x in range(width):
            p = row[x * channels:(x + 1) * channels]
            if color == 3:
                k = p[0]
                pixels.append((palette[3 * k], palette[3 * k + 1], palette[3 * k + 2], alpha[k] if k < len(alpha) else 255))
            elif color == 0:
                pixels.append((p[0], p[0], p[0], 255))
            elif color == 4:
                pixels.append((p[0], p[0], p[0], p[1]))
            elif color == 2:
                pixels.append((p[0], p[1], p[2], 255))
            else:
                pixels.append(tuple(p))
    return width, height, pixels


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
