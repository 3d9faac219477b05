#!/usr/bin/env python3
"""Copies a TrueType file with one word of its family names replaced by
another of the same length, so the copy's face is unknown to the system and
only a private registration can make it selectable.

usage: rename_font_family.py SOURCE DEST OLD NEW
"""
import struct
import sys

# Family, unique id, full name, PostScript name, typographic family and style.
NAME_IDS = {1, 3, 4, 6, 16, 17}


def main():
    source, dest, old, new = sys.argv[1:5]
    if len(old) != len(new):
        sys.exit("OLD and NEW must have the same length")
    data = bytearray(open(source, "rb").read())
    tables = struct.unpack_from(">H", data, 4)[0]
    for i in range(tables):
        tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        if tag != b"name":
            continue
        count, strings = struct.unpack_from(">HH", data, offset + 2)
        for r in range(count):
            _, _, _, name_id, size, start = struct.unpack_from(">6H", data, offset + 6 + 12 * r)
            if name_id not in NAME_IDS:
                continue
            at = offset + strings + start
            text = bytes(data[at:at + size])
            # Windows and Unicode strings are UTF-16BE, Mac ones single bytes.
            for encoding in ("utf-16-be", "latin-1"):
                text = text.replace(old.encode(encoding), new.encode(encoding))
            data[at:at + size] = text
        open(dest, "wb").write(data)
        return
    sys.exit(f"{source}: no name table")


if __name__ == "__main__":
    main()
