"""Reads PNG pictures with the standard library only: 8-bit greyscale, RGB,
RGBA and palette PNGs without interlacing (what the game, its tools and
pngquant write), as rows of RGBA pixels. Shared by scripts/png_diff.py and
tools/web/icons.py."""
import struct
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
