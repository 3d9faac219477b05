#!/usr/bin/env python3
"""bmp_to_png.py BEFORE.bmp AFTER.bmp OUTDIR [--stacked]: writes before.png,
after.png and before-after.png (the two side by side, or with --stacked the
"after" one below) from the demo's 24-bit BMP files. Standard library only."""

import os
import struct
import sys
import zlib


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        sys.exit(f"{path}: {bits}-bit BMP, expected 24-bit")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        start = offset + y * stride
        bgr = data[start:start + width * 3]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    if height > 0:  # bottom-up
        rows.reverse()
    return width, rows


def write_png(path, width, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def stacked(before_w, before, after_w, after, gap, grey):
    width = max(before_w, after_w)
    rows = [row + grey * (width - before_w) for row in before]
    rows += [grey * width] * gap
    rows += [row + grey * (width - after_w) for row in after]
    return width, rows


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[4:] not in ([], ["--stacked"]):
        sys.exit(__doc__)
    before_w, before = read_bmp(sys.argv[1])
    after_w, after = read_bmp(sys.argv[2])
    out = sys.argv[3]
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "before.png"), before_w, before)
    write_png(os.path.join(out, "after.png"), after_w, after)
    gap = 12
    grey = bytes([200, 200, 200])
    if sys.argv[4:] == ["--stacked"]:
        width, rows = stacked(before_w, before, after_w, after, gap, grey)
        write_png(os.path.join(out, "before-after.png"), width, rows)
        print(f"demo: wrote {out}/before.png, after.png and before-after.png")
        return
    height = max(len(before), len(after))
    rows = []
    for y in range(height):
        left = before[y] if y < len(before) else grey * before_w
        right = after[y] if y < len(after) else grey * after_w
        rows.append(left + grey * gap + right)
    write_png(os.path.join(out, "before-after.png"), before_w + gap + after_w, rows)
    print(f"demo: wrote {out}/before.png, after.png and before-after.png")


if __name__ == "__main__":
    main()
