#!/usr/bin/env python3
"""make_release.py ROOT OUT: the release a translation group hands to players.

Writes OUT/typeferry-VERSION/ and OUT/typeferry-VERSION.zip from the tree ROOT:
  x86/, x64/      the files the win32 and win64 builds list in shipped.txt,
                  taken from dist/ (stripped, as the end-to-end cases ran them)
  README.md, README.zh-CN.md and every docs/**/*.md but the developer pages,
  examples/hook.ini, LICENSE, THIRD-PARTY-NOTICES.txt,
  SHA256SUMS       one line per file above, "HASH  PATH", sorted.
VERSION is the first line of ROOT/VERSION. The zip holds the same files under
typeferry-VERSION/, sorted, each with the same time and mode, so two builds of
one commit give the same bytes.

--build-x86 DIR and --build-x64 DIR name other build folders (default
ROOT/build/win32 and ROOT/build/win64), --dist DIR another dist folder."""

import argparse
import hashlib
import os
import shutil
import sys
import zipfile

ARCHES = (("x86", "win32"), ("x64", "win64"))
# Pages for the project's developers, not for a translator or a player.
DEVELOPER_PAGES = {"docs/developer-notes.md", "docs/hookkit.md"}
TOP_FILES = ("README.md", "README.zh-CN.md", "examples/hook.ini", "LICENSE", "THIRD-PARTY-NOTICES.txt")
ZIP_TIME = (2026, 1, 1, 0, 0, 0)


def version_of(root):
    with open(os.path.join(root, "VERSION"), encoding="ascii") as f:
        return f.readline().strip()


def guide_pages(root):
    """docs/**/*.md as found in the tree now, without the developer pages."""
    pages = []
    for top, dirs, files in os.walk(os.path.join(root, "docs")):
        dirs.sort()
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")
            if name.endswith(".md") and rel not in DEVELOPER_PAGES:
                pages.append(rel)
    return pages


def shipped_list(build):
    path = os.path.join(build, "shipped.txt")
    with open(path, encoding="utf-8") as f:
        names = [line.strip() for line in f if line.strip()]
    if not names:
        sys.exit(f"make_release: {path} lists no file")
    return names


def release_files(root, dist, builds):
    """(path in the release, source file), in the release's order."""
    files = []
    for arch, _ in ARCHES:
        for name in shipped_list(builds[arch]):
            files.append((f"{arch}/{name}", os.path.join(dist, arch, name)))
    for rel in list(TOP_FILES) + guide_pages(root):
        files.append((rel, os.path.join(root, rel)))
    return sorted(files)


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def write_zip(folder, top, zip_path):
    names = []
    for base, dirs, files in os.walk(folder):
        for name in files:
            names.append(os.path.relpath(os.path.join(base, name), folder).replace(os.sep, "/"))
    partial = zip_path + ".partial"
    with zipfile.ZipFile(partial, "w") as z:
        for name in sorted(names):
            info = zipfile.ZipInfo(f"{top}/{name}", date_time=ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            with open(os.path.join(folder, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(partial, zip_path)


def parse_arguments(description):
    """ROOT OUT [--dist D] [--build-x86 B] [--build-x64 B]: shared by the
    release and its check. Gives root, dist, the build folders, the top
    folder's name and the release folder."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("root")
    parser.add_argument("out")
    parser.add_argument("--dist")
    parser.add_argument("--build-x86")
    parser.add_argument("--build-x64")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    dist = args.dist or os.path.join(root, "dist")
    builds = {"x86": args.build_x86 or os.path.join(root, "build", "win32"),
              "x64": args.build_x64 or os.path.join(root, "build", "win64")}
    top = f"typeferry-{version_of(root)}"
    return root, dist, builds, top, os.path.join(args.out, top)


def main():
    root, dist, builds, top, folder = parse_arguments(__doc__.splitlines()[0])
    zip_path = folder + ".zip"

    files = release_files(root, dist, builds)
    missing = [src for _, src in files if not os.path.isfile(src)]
    if missing:
        sys.exit("make_release: missing " + ", ".join(missing))
    shutil.rmtree(folder, ignore_errors=True)
    if os.path.exists(zip_path):
        os.remove(zip_path)
    sums = []
    for rel, src in files:
        dest = os.path.join(folder, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copyfile(src, dest)
        os.chmod(dest, 0o644)
        sums.append(f"{sha256(dest)}  {rel}\n")
    with open(os.path.join(folder, "SHA256SUMS"), "w", encoding="ascii", newline="\n") as f:
        f.writelines(sums)
    write_zip(folder, top, zip_path)
    print(f"{zip_path}  sha256 {sha256(zip_path)}")


if __name__ == "__main__":
    main()
