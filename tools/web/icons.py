"""Square app icons from one of the game's own pictures: reads an 8-bit RGB or
RGBA PNG and writes it resampled to each size asked for (bilinear, on
premultiplied alpha so transparent edges do not darken).

Usage: icons.py SOURCE.png OUT_PREFIX SIZE...   writes OUT_PREFIX-SIZE.png
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from pngread import read_rgba  # noqa: E402


def read_png(path):
    """The picture as premultiplied RGBA floats, row by row."""
    try:
        width, height, rgba = read_rgba(path)
    except (ValueError, KeyError) as problem:
        raise ValueError(f'{path}: {problem}') from problem
    pixels = []
    for r, g, b, a in rgba:
        alpha = a / 255
        pixels.append((r * alpha, g * alpha, b * alpha, a))
    return width, height, pixels


def resample(width, height, pixels, size):
    out = bytearray()
    for y in range(size):
        out.append(0)  # filter: none
        sy = min(max((y + 0.5) * height / size - 0.5, 0), height - 1)
        y0 = int(sy)
        y1, fy = min(y0 + 1, height - 1), sy - y0
        for x in range(size):
            sx = min(max((x + 0.5) * width / size - 0.5, 0), width - 1)
            x0 = int(sx)
            x1, fx = min(x0 + 1, width - 1), sx - x0
            a, b = pixels[y0 * width + x0], pixels[y0 * width + x1]
            c, d = pixels[y1 * width + x0], pixels[y1 * width + x1]
            mixed = [(a[i] * (1 - fx) + b[i] * fx) * (1 - fy) + (c[i] * (1 - fx) + d[i] * fx) * fy for i in range(4)]
            alpha = mixed[3]
            scale = 255 / alpha if alpha > 0 else 0
            out += bytes(min(255, round(v * scale)) for v in mixed[:3]) + bytes([min(255, round(alpha))])
    return bytes(out)


def write_png(path, size, raw):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) +
                  chunk(b'IEND', b''))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    source, prefix, sizes = sys.argv[1], sys.argv[2], [int(size) for size in sys.argv[3:]]
    width, height, pixels = read_png(source)
    for size in sizes:
        write_png(f'{prefix}-{size}.png', size, resample(width, height, pixels, size))


if __name__ == '__main__':
    main()
