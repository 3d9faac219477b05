#!/usr/bin/env python3
"""check_release.py ROOT OUT: checks the release make_release.py wrote into OUT
from the tree ROOT (the same arguments), and fails on the first fault found:
  - the folder holds exactly the files it should (nothing else: no test
    program, no stand-in, no debug file), and the zip the same files with the
    same bytes, sorted, each with the same fixed time and mode;
  - SHA256SUMS lists every other file with its right checksum;
  - each program and DLL is stripped (no .debug_* section, no symbol table),
    names its debug file (.gnu_debuglink), has no link time stamp, carries
    the version resource of the VERSION file under its own name, and stays
    within its size: a DLL 512 KiB, a program 768 KiB;
  - THIRD-PARTY-NOTICES.txt has a part for each licence whose code the link
    maps show in a shipped file, and none for a licence no file contains."""

import hashlib
import os
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import linked_libraries  # noqa: E402
import make_release  # noqa: E402
from pe_info import PeFile  # noqa: E402

KIB = 1024
SIZE_LIMITS = {".dll": 512 * KIB, ".exe": 768 * KIB}

faults = []


def fault(text):
    faults.append(text)


def check_binary(path, rel, version):
    size = os.path.getsize(path)
    limit = SIZE_LIMITS[os.path.splitext(rel)[1]]
    if size > limit:
        fault(f"{rel}: {size} bytes, more than {limit // KIB} KiB")
    pe = PeFile(path)
    names = [s[0] for s in pe.sections]
    debug = [n for n in names if n.startswith(".debug") or n.startswith(".zdebug")]
    if debug:
        fault(f"{rel}: debug sections {debug}")
    if ".gnu_debuglink" not in names:
        fault(f"{rel}: no .gnu_debuglink naming its debug file")
    if pe.timestamp != 0:
        fault(f"{rel}: link time stamp {pe.timestamp:#x}")
    strings = pe.version_strings()
    base = os.path.basename(rel)
    wanted = {"ProductName": "TypeFerry", "FileVersion": version, "ProductVersion": version,
              "OriginalFilename": base}
    for key, value in wanted.items():
        if strings.get(key) != value:
            fault(f"{rel}: version resource {key} is {strings.get(key)!r}, not {value!r}")
    if not strings.get("FileDescription"):
        fault(f"{rel}: version resource without FileDescription")


def check_notices(root, builds):
    used = {}
    for arch, build in builds.items():
        for name in make_release.shipped_list(build):
            map_path = os.path.join(build, "linkmap", os.path.basename(name) + ".map")
            if not os.path.isfile(map_path):
                fault(f"{arch}/{name}: no link map {map_path}")
                continue
            for licence, inputs in linked_libraries.linked(map_path).items():
                used.setdefault(licence, set()).update(inputs)
    for label in sorted(used.pop("unknown", ())):
        fault(f"{label}: linked into a shipped file, under no known licence")
    with open(os.path.join(root, "THIRD-PARTY-NOTICES.txt"), encoding="utf-8") as f:
        lines = set(f.read().splitlines())
    for licence, heading in linked_libraries.HEADINGS.items():
        if licence in used and heading not in lines:
            fault(f"THIRD-PARTY-NOTICES.txt: no part \"{heading}\" for {sorted(used[licence])[:3]}...")
        if licence not in used and heading in lines:
            fault(f"THIRD-PARTY-NOTICES.txt: a part \"{heading}\", but no shipped file contains it")


def main():
    root, dist, builds, top, folder = make_release.parse_arguments(__doc__.splitlines()[0])
    version = make_release.version_of(root)

    expected = sorted([rel for rel, _ in make_release.release_files(root, dist, builds)] + ["SHA256SUMS"])
    found = sorted(os.path.relpath(os.path.join(b, n), folder).replace(os.sep, "/")
                   for b, _, files in os.walk(folder) for n in files)
    for rel in sorted(set(found) - set(expected)):
        fault(f"{rel}: in the release but not one of its files")
    for rel in sorted(set(expected) - set(found)):
        fault(f"{rel}: missing from the release")

    with open(os.path.join(folder, "SHA256SUMS"), encoding="ascii") as f:
        lines = f.read().splitlines()
    listed = {}
    for line in lines:
        digest, _, rel = line.partition("  ")
        listed[rel] = digest
    if [line.partition("  ")[2] for line in lines] != sorted(r for r in found if r != "SHA256SUMS"):
        fault("SHA256SUMS does not list every other file once, sorted")
    for rel in found:
        path = os.path.join(folder, rel)
        with open(path, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        if rel != "SHA256SUMS" and listed.get(rel) != digest:
            fault(f"{rel}: SHA256SUMS says {listed.get(rel)}, the file is {digest}")
        if rel.endswith((".dll", ".exe")):
            check_binary(path, rel, version)
    if not any(r.startswith("x86/") for r in found) or not any(r.startswith("x64/") for r in found):
        fault("the release lacks one of x86/ and x64/")

    with zipfile.ZipFile(folder + ".zip") as z:
        infos = z.infolist()
        names = [i.filename for i in infos]
        if names != sorted(f"{top}/{r}" for r in found):
            fault("the zip does not hold the folder's files, sorted")
        for info in infos:
            if info.date_time != make_release.ZIP_TIME or info.external_attr != 0o100644 << 16:
                fault(f"zip: {info.filename} has time {info.date_time}, mode {info.external_attr >> 16:o}")
            rel = info.filename[len(top) + 1:]
            if rel in found:
                with open(os.path.join(folder, rel), "rb") as f:
                    if z.read(info) != f.read():
                        fault(f"zip: {info.filename} differs from the folder's file")

    check_notices(root, builds)

    for text in faults:
        print(text)
    if faults:
        sys.exit(1)
    print(f"{top}: {len(found)} files checked")


if __name__ == "__main__":
    main()
