#!/usr/bin/env python3
"""linked_libraries.py MAP...: what of whom each shipped file contains, read
from its link map (linkmap/NAME.map in the build folder): every archive
member and object file the linker took in, sorted into the licences that
cover them. THIRD-PARTY-NOTICES.txt has one part per licence found here.

Prints, per map, each licence with the archives it covers."""

import os
import re
import sys

# Members of libmingwex.a from the gdtoa library and the printf family built
# on it (Lucent's and David M. Gay's terms).
GDTOA = re.compile(r"^(lib\w+-)?(gdtoa|gethex|gmisc|hd_init|hexnan|misc|smisc|strtod[a-z]*|strtof|"
                   r"strtopx|sum|ulp|dmisc|dtoa|g_[a-z_]+|g__fmt|qnan|mingw_pformat|mingw_[a-z]*printf)\.o$")

# The parts of THIRD-PARTY-NOTICES.txt, each opened by this heading line.
HEADINGS = {
    "gcc": "GCC runtime libraries (libstdc++, libgcc)",
    "mingw": "MinGW-w64 runtime",
    "gdtoa": "gdtoa (in the MinGW-w64 runtime's number formatting)",
    "winpthreads": "winpthreads (MinGW-w64's threads library)",
    "freetype": "FreeType",
}


def licence_of(archive, member):
    """The licence of one input of the link; None for the project's own
    code, "unknown" for anything not sorted here."""
    name = os.path.basename(archive)
    if "/build/" in archive or name.startswith("libtf_") or archive.endswith(".obj") \
            or name.endswith(".obj"):
        return None
    if name in ("libstdc++.a", "libsupc++.a", "libgcc.a", "libgcc_eh.a", "crtbegin.o", "crtend.o"):
        return "gcc"
    if name in ("libwinpthread.a", "libpthread.a"):
        return "winpthreads"
    if "freetype" in name:
        return "freetype"
    if name == "libmingwex.a" and member and GDTOA.match(member):
        return "gdtoa"
    if name in ("crt2.o", "dllcrt2.o", "crt1.o", "dllcrt1.o", "libmingw32.a", "libmingwex.a",
                "libmoldname.a") or re.fullmatch(r"lib\w+\.a", name) and "/mingw32/lib/" in archive \
            or "-w64-mingw32/lib/" in archive:
        return "mingw"
    return "unknown"


INPUT = re.compile(r"^(?:LOAD )?(/\S+?\.(?:a|o|obj))(?:\((.+?)\))?\s*$")
MEMBER = re.compile(r"^(/\S+?\.a)\((.+?)\)\s*$")


def linked(map_path):
    """{licence: set of 'archive(member)' or object file} of one link map."""
    found = {}
    with open(map_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = MEMBER.match(line) or INPUT.match(line)
            if not m:
                continue
            archive, member = m.group(1), m.group(2) if m.lastindex and m.lastindex >= 2 else None
            if archive.endswith(".a") and not member:
                continue  # a LOAD line of an archive: its members are listed apart
            licence = licence_of(archive, member)
            if licence:
                label = os.path.basename(archive) + (f"({member})" if member else "")
                found.setdefault(licence, set()).add(label)
    return found


def main():
    for path in sys.argv[1:]:
        print(os.path.basename(path))
        for licence, inputs in sorted(linked(path).items()):
            archives = sorted({i.split("(")[0] for i in inputs})
            print(f"  {licence}: {len(inputs)} inputs from {', '.join(archives)}")


if __name__ == "__main__":
    main()
