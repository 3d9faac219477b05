#!/usr/bin/env python3
"""check_floors.py ROOT: fails when a folder includes or links one on a higher
floor, or a feature includes another feature.

Floors, lowest first:
  bottom    core/, encoding/, settings/, hookkit/   know no feature
  features  fonts/, window/, relaunch/, playtime/, survey/, text/, proxy/   know the bottom,
            not each other
  top       startup/ (the library entry), tools/    know what they need below
Test programs outside these folders (tests/, demo/) may use any of them.

--self-test runs it on a small tree with one wrong include and one wrong link."""

import os
import re
import sys
import tempfile

FLOORS = {"core": 0, "encoding": 0, "settings": 0, "hookkit": 0,
          "fonts": 1, "window": 1, "relaunch": 1, "playtime": 1, "survey": 1, "text": 1, "proxy": 1,
          "startup": 2, "tools": 2}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')
LINK = re.compile(r"target_link_libraries\(\s*(\S+)([^)]*)\)", re.S)
SKIP = {"build", "dist", ".git"}


def allowed(user, used):
    """May a file of folder `user` use folder `used`?"""
    if user == used or user not in FLOORS:
        return True
    if used not in FLOORS:
        return False
    a, b = FLOORS[user], FLOORS[used]
    return b < a or (a == 0 and b == 0)


def folder_of_target(name):
    """tf_fonts, tf_fonts_win -> fonts; TYPEFERRY -> startup; others: None."""
    if name == "TYPEFERRY":
        return "startup"
    m = re.match(r"tf_([a-z]+)", name)
    return m.group(1) if m and m.group(1) in FLOORS else None


def problems(root):
    found = []
    for top, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIP and not (top == root and d.startswith("."))]
        rel = os.path.relpath(top, root)
        folder = rel.split(os.sep)[0] if rel != "." else ""
        for name in sorted(files):
            path = os.path.join(top, name)
            shown = os.path.relpath(path, root)
            if name.endswith((".h", ".cpp", ".c")):
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and not allowed(folder, m.group(1)):
                            found.append(f"{shown}:{number}: {folder}/ includes {m.group(1)}/")
            elif name == "CMakeLists.txt":
                text = open(path, encoding="utf-8").read()
                for m in LINK.finditer(text):
                    user = folder_of_target(m.group(1))
                    if user is None:
                        continue
                    for lib in m.group(2).split():
                        used = folder_of_target(lib)
                        if used and not allowed(user, used):
                            found.append(f"{shown}: {m.group(1)} links {lib}")
    return found


def self_test():
    with tempfile.TemporaryDirectory() as root:
        def write(rel, text):
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        write("core/log.h", "#pragma once\n")
        write("settings/hook_ini.cpp", '#include "core/log.h"\n#include "encoding/code_pages.h"\n'
              '#include "settings/hook_ini.h"\n')
        write("encoding/shift_jis.cpp", '#include "encoding/unicode.h"\n#include "text/tunnel_decoder.h"\n')
        write("fonts/hooks.cpp", '#include "settings/hook_ini.h"\n#include "startup/plan.h"\n')
        write("window/title.cpp", '#include "fonts/hooks.h"\n')
        write("startup/plan.cpp", '#include "fonts/hooks.h"\n#include "window/title.h"\n')
        write("tests/game.cpp", '#include "startup/plan.h"\n')
        write("fonts/CMakeLists.txt", "target_link_libraries(tf_fonts PUBLIC tf_settings tf_startup)\n")
        got = problems(root)
        want = ["encoding/shift_jis.cpp:2: encoding/ includes text/",
                "fonts/CMakeLists.txt: tf_fonts links tf_startup",
                "fonts/hooks.cpp:2: fonts/ includes startup/",
                "window/title.cpp:1: window/ includes fonts/"]
        if sorted(got) != want:
            print("self-test failed:", got)
            return 1
    print("self-test passed")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    found = problems(sys.argv[1])
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} uses of a higher floor or of another feature")
        return 1
    print("floors: every include and link goes down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
