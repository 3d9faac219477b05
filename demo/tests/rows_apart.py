#!/usr/bin/env python3
"""rows_apart.py PICTURE.png...: fails when a picture of the demo has a pixel
row holding both the ink of a text line (dark blue) and the ink of a caption
(red): a caption drawn over the line above it. Reads the PNG files that
demo/bmp_to_png.py writes (8-bit RGB, every row unfiltered)."""

import struct
import sys
import zlib


def rows_of(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, width, idat = 8, 0, b""
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, _, depth, colour = struct.unpack_from(">IIBB", body)
            if (depth, colour) != (8, 2):
                sys.exit(f"{path}: not 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + width * 3
    rows = []
    for y in range(len(raw) // stride):
        row = raw[y * stride:(y + 1) * stride]
        if row[0] != 0:
            sys.exit(f"{path}: row {y} is filtered")
        rows.append(row[1:])
    return rows


def text_ink(r, g, b):  # the lines: RGB(20, 20, 60) and its blends into white
    return r < 100 and g < 100 and b >= r


def caption_ink(r, g, b):  # the captions: RGB(140, 60, 60) and its blends
    return r >= 120 and r - g >= 50


def main():
    failed = False
    for path in sys.argv[1:]:
        for y, row in enumerate(rows_of(path)):
            pixels = [tuple(row[x:x + 3]) for x in range(0, len(row), 3)]
            if any(text_ink(*p) for p in pixels) and any(caption_ink(*p) for p in pixels):
                print(f"FAIL: {path}: row {y} holds a text line and a caption: they overlap")
                failed = True
                break
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
