"""Square app icons from one of the game's own pictures: reads an 8-bit RGB or
RGBA PNG and writes it resampled to each size asked for (bilinear, on
premultiplied alpha so transparent edges do not darken).

Usage: icons.py SOURCE.png OUT_PREFIX SIZE...   writes OUT_PREFIX-SIZE.png
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG')
    at, idat, header = 8, b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f'{path}: only 8-bit RGB/RGBA, not interlaced (depth {depth}, colour type {colour})')
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(row)
        previous = row
    pixels = []  # premultiplied RGBA floats, row by row
    for row in rows:
        for x in range(width):
            p = row[x * channels:(x + 1) * channels]
            a = p[3] / 255 if channels == 4 else 1.0
            pixels.append((p[0] * a, p[1] * a, p[2] * a, a * 255))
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
