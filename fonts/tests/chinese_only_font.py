#!/usr/bin/env python3
"""Copies a TrueType font (.ttf or .ttc) with its OS/2 table declaring the
Chinese code pages only: the bits of 932 (17), 949 (19) and 1361 (21) in
ulCodePageRange1 are cleared, 936 (18) and 950 (20) kept. GDI's font mapper
passes such a face over for a Shift-JIS font, as it does many Chinese faces
that players have. Usage: chinese_only_font.py SRC DST"""

import struct
import sys

CLEARED_BITS = (1 << 17) | (1 << 19) | (1 << 21)
CODE_PAGE_RANGE1 = 78  # offset of ulCodePageRange1 in the OS/2 table


def table_checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def face_offsets(font):
    if font[:4] == b"ttcf":
        count = struct.unpack_from(">I", font, 8)[0]
        return list(struct.unpack_from(f">{count}I", font, 12))
    return [0]


def main(src, dst):
    font = bytearray(open(src, "rb").read())
    patched = set()
    for face in face_offsets(font):
        tables = struct.unpack_from(">H", font, face + 4)[0]
        for i in range(tables):
            record = face + 12 + 16 * i
            tag, _, offset, length = struct.unpack_from(">4sIII", font, record)
            if tag != b"OS/2":
                continue
            if offset not in patched:
                pages = struct.unpack_from(">I", font, offset + CODE_PAGE_RANGE1)[0]
                struct.pack_into(">I", font, offset + CODE_PAGE_RANGE1, pages & ~CLEARED_BITS)
                patched.add(offset)
            checksum = table_checksum(bytes(font[offset:offset + length]))
            struct.pack_into(">I", font, record + 4, checksum)
    if not patched:
        sys.exit(f"{src}: no OS/2 table")
    with open(dst, "wb") as out:
        out.write(font)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
