"""What the release checks read from a Windows program or DLL: its sections
and its version resource. Only the parts of the PE format they need."""

import struct


class PeFile:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        d = self.data
        if d[:2] != b"MZ":
            raise ValueError(f"{path}: not a Windows program")
        pe = struct.unpack_from("<I", d, 0x3C)[0]
        if d[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{path}: no PE header")
        (self.machine, count, self.timestamp, symbols, nsymbols, opt_size, _) = struct.unpack_from(
            "<HHIIIHH", d, pe + 4)
        opt = pe + 24
        magic = struct.unpack_from("<H", d, opt)[0]
        directories = opt + (96 if magic == 0x10B else 112)
        self.resource_rva, self.resource_size = struct.unpack_from("<II", d, directories + 2 * 8)
        strings = symbols + nsymbols * 18
        self.sections = []  # (name, virtual address, virtual size, raw offset, raw size)
        table = opt + opt_size
        for i in range(count):
            raw = struct.unpack_from("<8sIIII", d, table + 40 * i)
            name = raw[0].rstrip(b"\0").decode("ascii", "replace")
            if name.startswith("/") and symbols:
                at = strings + int(name[1:])
                name = d[at:d.index(b"\0", at)].decode("ascii", "replace")
            self.sections.append((name, raw[2], raw[1], raw[4], raw[3]))

    def offset(self, rva):
        for _, va, vsize, raw, rsize in self.sections:
            if va <= rva < va + max(vsize, rsize):
                return raw + rva - va
        raise ValueError(f"address {rva:#x} is in no section")

    def version_strings(self):
        """The StringFileInfo of the first version resource, {} without one."""
        if not self.resource_rva:
            return {}
        base = self.offset(self.resource_rva)
        d = self.data

        def entries(directory):
            named, ids = struct.unpack_from("<HH", d, base + directory + 12)
            for i in range(named + ids):
                yield struct.unpack_from("<II", d, base + directory + 16 + 8 * i)

        for ident, target in entries(0):
            if ident != 16:  # RT_VERSION
                continue
            level = target
            while level & 0x80000000:
                level = next(entries(level & 0x7FFFFFFF))[1]
            rva, size = struct.unpack_from("<II", d, base + level)
            at = self.offset(rva)
            return version_block_strings(d[at:at + size])
        return {}


def version_block_strings(blob):
    """Key -> value of every String in a VS_VERSIONINFO block."""
    found = {}

    def node(at, depth):
        length, value_length, kind = struct.unpack_from("<HHH", blob, at)
        end = at + length
        key_end = at + 6
        while blob[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = blob[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_bytes = value_length * 2 if kind == 1 else value_length
        # StringFileInfo > table (040904b0) > String: depth 3 holds the text.
        if depth == 3:
            found[key] = blob[value_at:value_at + value_bytes].decode("utf-16-le").rstrip("\0")
        child = (value_at + value_bytes + 3) & ~3
        while child < end:
            child_length = struct.unpack_from("<H", blob, child)[0]
            if child_length == 0:
                break
            node(child, depth + 1)
            child = (child + child_length + 3) & ~3

    node(0, 0)
    return found
