#!/usr/bin/env python3
"""End-to-end cases: the stand-in game with TYPEFERRY.dll under Wine.

A case is a file tests/e2e/cases/<area>/<name>.case. Three steps, usable
separately so a batch can run somewhere else (the 32-bit VM) in between:

  prepare  CASE --arch A --out DIR   folder with game.exe, TYPEFERRY.dll,
                                     hook.ini, script.txt, inputs and run.sh
  execute  DIR                       runs DIR/run.sh (needs WINEPREFIX)
  check    DIR                       compares stdout, exit code and files

  run      CASE --arch A --out DIR   the three in a row (what CTest calls)
  prepare-batch --arch A --out BATCH [CASES...]   one folder per case plus
                                     BATCH/run-all.sh running them in turn
  check-batch BATCH                  checks every case folder of a batch
  check-case CASE --arch A --batch BATCH   checks one case of a batch that
                                     ran elsewhere (skipped if A is excluded)
  init-prefix PREFIX / kill-prefix PREFIX   the throwaway Wine prefix

Case file: blocks opened by a line "--- NAME [ARG] [noeol]"; lines before
the first block are comments. Block text is taken line by line, each line
ending with "\\n" ("noeol" drops the last one). \\xHH stands for byte HH in
every block except `script` (the game decodes its own tokens).

  program   linked (default: the system attaches the DLL before main),
            loadlib (the script loads it with `loadlibrary`), gui (linked,
            as a program without a console), proxy (importing winmm.dll and
            version.dll, without TYPEFERRY.dll: copy the proxies beside it) or
            wine NAME.exe: a program of Wine's own, copied from the Wine
            prefix beside the library when the case runs; the script is
            then the inspector's (tests/realprog), which starts it through
            typeferry-launch.exe and looks at it from outside;
            wine NAME.exe proxy: the same with typeferry-patch.exe and the
            proxy/ folder of the architecture instead of the launcher and
            TYPEFERRY.dll
  arch      architectures the case runs on (default: x86 x64)
  env       KEY=VALUE lines; LANG defaults to en_US.UTF-8, LC_ALL to LANG
  prefix    `own`: the run makes a Wine prefix of its own under the case's
            environment, in a temporary folder removed afterwards (Wine
            keeps the font list fontconfig shows when a prefix is made);
            making it is not counted in the case's limit, but the x86 VM
            batch's time grows with `timeout`: give such a case 120 or more
  hook.ini  the settings file beside the game (no block: no file)
  input N   a file N written beside the game before the run
  copy N    one line: file copied to N (folders made); {BIN} is the arch's e2e-bin folder,
            {SRC} tests/e2e, {DIST} the arch's dist folder
  args      extra command-line arguments after the script name (one line)
  script    the game's commands (see tests/e2e/game/game_main.cpp)
  stdout    expected standard output, byte for byte
  exit      expected exit code (default 0); 124 (stopped by its limit) also
            checks limit.txt: stopped after the limit times the slowness
            measured (at least its lowest, at most its highest probe and
            one probe interval)
  file N    expected content of file N after the run
  nofile N  file N must not exist after the run
  timeout   seconds of an idle machine before the run is stopped (default
            60): tests/limit.sh counts wall time divided by the slowness it
            measures meanwhile, so a busy machine only makes it later

In `stdout` and `file` blocks, {GAMEDIR} is the game's folder as Windows
reports it (written by the game to game-dir.txt).
{SYSTEMFACE} stands for a face name the system's font mapper chose, which
varies with the fonts a machine has: for cases that name a face some
machines lack and test something else.
"""

import argparse
import difflib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ARCHES = {"x64": ("win64", "x64"), "x86": ("win32", "x86")}
SKIP = 77
BLOCKS = {"program", "arch", "env", "hook.ini", "input", "copy", "args", "script",
          "stdout", "exit", "file", "nofile", "timeout", "prefix"}
NAMED = {"input", "copy", "file", "nofile"}


class CaseError(Exception):
    pass


def decode(text):
    """\\xHH escapes to bytes; everything else as UTF-8."""
    out = bytearray()
    i = 0
    raw = text.encode("utf-8")
    while i < len(raw):
        m = re.match(rb"\\x([0-9A-Fa-f]{2})", raw[i:i + 4])
        if m:
            out.append(int(m.group(1), 16))
            i += 4
        else:
            out.append(raw[i])
            i += 1
    return bytes(out)


def parse_case(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    blocks = []
    for number, line in enumerate(lines, 1):
        if line.startswith("--- "):
            words = line[4:].split()
            if not words or words[0] not in BLOCKS:
                raise CaseError(f"{path}:{number}: unknown block {line!r}")
            kind, rest = words[0], words[1:]
            name = None
            if kind in NAMED:
                if not rest:
                    raise CaseError(f"{path}:{number}: block {kind} needs a file name")
                name, rest = rest[0], rest[1:]
            if rest not in ([], ["noeol"]):
                raise CaseError(f"{path}:{number}: unexpected {' '.join(rest)!r}")
            blocks.append({"kind": kind, "name": name, "noeol": rest == ["noeol"], "lines": []})
        elif blocks:
            blocks[-1]["lines"].append(line)

    case = {"program": "linked", "arch": ["x86", "x64"], "env": {}, "hook.ini": None,
            "inputs": [], "copies": [], "args": "", "script": "", "stdout": b"", "exit": 0,
            "files": [], "nofiles": [], "timeout": 60, "own_prefix": False}
    seen = set()
    for b in blocks:
        text = "".join(line + "\n" for line in b["lines"])
        if b["noeol"] and text.endswith("\n"):
            text = text[:-1]
        kind = b["kind"]
        key = (kind, b["name"])
        if key in seen:
            raise CaseError(f"{path}: block {kind} {b['name'] or ''} given twice")
        seen.add(key)
        single = " ".join(b["lines"]).strip()
        if kind == "program":
            words = single.split()
            real = (len(words) == 2 or (len(words) == 3 and words[2] == "proxy")) and \
                words[0] == "wine" and words[1].lower().endswith(".exe")
            if single not in ("linked", "loadlib", "gui", "proxy") and not real:
                raise CaseError(f"{path}: program is linked, loadlib, gui, proxy,"
                                f" wine NAME.exe or wine NAME.exe proxy, not {single!r}")
            case["program"] = single
        elif kind == "arch":
            case["arch"] = single.split()
            if not set(case["arch"]) <= set(ARCHES):
                raise CaseError(f"{path}: arch must be among {sorted(ARCHES)}")
        elif kind == "env":
            for line in b["lines"]:
                if line.strip():
                    k, sep, v = line.partition("=")
                    if not sep:
                        raise CaseError(f"{path}: env line without '=': {line!r}")
                    case["env"][k.strip()] = v
        elif kind == "hook.ini":
            case["hook.ini"] = decode(text)
        elif kind == "input":
            case["inputs"].append((b["name"], decode(text)))
        elif kind == "copy":
            case["copies"].append((b["name"], single))
        elif kind == "args":
            case["args"] = single
        elif kind == "script":
            case["script"] = text
        elif kind == "stdout":
            case["stdout"] = decode(text)
        elif kind == "exit":
            case["exit"] = int(single)
        elif kind == "file":
            case["files"].append((b["name"], decode(text)))
        elif kind == "nofile":
            case["nofiles"].append(b["name"])
        elif kind == "timeout":
            case["timeout"] = int(single)
        elif kind == "prefix":
            if single != "own":
                raise CaseError(f"{path}: prefix is own, not {single!r}")
            case["own_prefix"] = True
    return case


def case_id(path):
    """<area>.<name> from .../cases/<area>/<name>.case"""
    area = os.path.basename(os.path.dirname(os.path.abspath(path)))
    return area + "." + os.path.splitext(os.path.basename(path))[0]


def arch_dirs(arch, build, dist):
    build_name, dist_name = ARCHES[arch]
    build = build or os.path.join(ROOT, "build", build_name)
    dist = os.path.join(dist or os.path.join(ROOT, "dist"), dist_name)
    return os.path.join(build, "e2e-bin"), dist


RUN_SH = """#!/bin/sh
# End-to-end case {cid} ({arch}). Runs the game once and leaves stdout.txt,
# stderr.txt and exit.txt in this folder, and limit.txt: how long it ran and
# how slow the machine was (limit.sh). Needs WINEPREFIX (a prefix made
# with `wineboot --init`); WINE picks the loader (default {wine}); XVFB_RUN
# wraps the run (default `xvfb-run -a -n {display}`; set it empty when
# DISPLAY already leads to a running X server).
cd "$(dirname "$0")" || exit 99
: "${{WINEPREFIX:?WINEPREFIX must name a prefix made with wineboot --init}}"
rm -f stdout.txt stderr.txt exit.txt game-dir.txt limit.txt pace.txt
{cleanup}export WINEPREFIX WINEDEBUG=-all
unset LANGUAGE LC_CTYPE LC_MESSAGES
export {env}
# The game's waits read the slowness limit.sh measures (Wine's Z: is /).
export TYPEFERRY_TEST_PACE="Z:$PWD/pace.txt"
WINE=${{WINE:-{wine}}}
XVFB_RUN=${{XVFB_RUN-xvfb-run -a -n {display}}}
{own_prefix}{fetch}bash limit.sh --pace pace.txt --record limit.txt {timeout} \\
  $XVFB_RUN "$WINE" {runner} script.txt{args} >stdout.txt 2>stderr.txt </dev/null
echo $? >exit.txt
{drop_prefix}"""


# A prefix of the case's own, made under its environment before the run.
OWN_PREFIX_SH = """# Every process of the prefix reads fontconfig, each from its own folder: a
# relative FONTCONFIG_PATH (the case folder) is made absolute.
if [ -n "${FONTCONFIG_PATH:-}" ]; then FONTCONFIG_PATH=$(cd "$FONTCONFIG_PATH" && pwd); fi
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/typeferry-prefix.XXXXXX") || exit 99
export WINEPREFIX
"$WINE" wineboot --init >/dev/null 2>&1
"""
DROP_PREFIX_SH = """"$WINE" wineboot --shutdown >/dev/null 2>&1
rm -rf "$WINEPREFIX"
"""


# A Wine program runs as a copy in the case folder, where the library finds
# hook.ini beside it; the copy is taken from the prefix the case runs in
# (Wine's programs of the case's architecture).
FETCH_SH = """for dir in windows/system32 windows "Program Files/Windows NT/Accessories"; do
  if [ -f "$WINEPREFIX/drive_c/$dir/{name}" ]; then cp "$WINEPREFIX/drive_c/$dir/{name}" .; break; fi
done
if [ ! -f {name} ]; then
  echo "{name} is not in the Wine prefix $WINEPREFIX" >stderr.txt; echo 98 >exit.txt; exit 0
fi
"""


def prepare(case_path, arch, out, build=None, dist=None):
    case = parse_case(case_path)
    cid = case_id(case_path)
    if arch not in case["arch"]:
        return None
    bin_dir, dist_dir = arch_dirs(arch, build, dist)
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(out)
    words = case["program"].split()
    wine_program = words[1] if words[0] == "wine" else None
    # A proxy case brings TypeFerry in a proxy, never as TYPEFERRY.dll.
    proxy = words[-1] == "proxy"
    if wine_program:
        runner = "inspector.exe"
        copies = [(os.path.join(bin_dir, runner), runner)]
        if proxy:
            copies.append((os.path.join(dist_dir, "typeferry-patch.exe"), "typeferry-patch.exe"))
            proxies = os.path.join(dist_dir, "proxy")
            if not os.path.isdir(proxies):
                raise CaseError(f"missing {proxies}: build the {ARCHES[arch][0]} configuration first")
            copies += [(os.path.join(proxies, n), os.path.join("proxy", n))
                       for n in sorted(os.listdir(proxies)) if n.endswith(".dll")]
        else:
            copies.append((os.path.join(dist_dir, "typeferry-launch.exe"), "typeferry-launch.exe"))
    else:
        runner = "game.exe"
        copies = [(os.path.join(bin_dir, "game_" + case["program"] + ".exe"), runner)]
    if not proxy:
        copies.append((os.path.join(dist_dir, "TYPEFERRY.dll"), "TYPEFERRY.dll"))
    copies.append((os.path.join(ROOT, "tests", "limit.sh"), "limit.sh"))
    for src, name in copies:
        if not os.path.isfile(src):
            raise CaseError(f"missing {src}: build the {ARCHES[arch][0]} configuration first")
        os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
        shutil.copy(src, os.path.join(out, name))
    shutil.copy(case_path, os.path.join(out, "case.case"))
    if case["hook.ini"] is not None:
        with open(os.path.join(out, "hook.ini"), "wb") as f:
            f.write(case["hook.ini"])
    for name, data in case["inputs"]:
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    for name, src in case["copies"]:
        src = src.replace("{BIN}", bin_dir).replace("{SRC}", HERE).replace("{DIST}", dist_dir)
        os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
        shutil.copy(src, os.path.join(out, name))
    with open(os.path.join(out, "script.txt"), "wb") as f:
        f.write(case["script"].encode("utf-8"))
    env = {"LANG": "en_US.UTF-8"}
    env.update(case["env"])
    env.setdefault("LC_ALL", env["LANG"])
    # Files the case expects to be absent or rewritten start absent on re-runs.
    stale = [n for n in case["nofiles"]] + [n for n, _ in case["files"]
                                             if n not in dict(case["inputs"])]
    cleanup = "rm -f " + " ".join(shlex.quote(n) for n in stale) + "\n" if stale else ""
    # A display number per case, so parallel runs rarely race for the same one.
    display = 100 + zlib.crc32(f"{cid}.{arch}".encode()) % 800
    script = RUN_SH.format(
        cid=cid, arch=arch, cleanup=cleanup,
        env=" ".join(f"{k}={shlex.quote(v)}" for k, v in sorted(env.items())),
        wine="/usr/lib/wine/wine64" if arch == "x64" else "wine",
        display=display, timeout=case["timeout"], runner=runner,
        own_prefix=OWN_PREFIX_SH if case["own_prefix"] else "",
        drop_prefix=DROP_PREFIX_SH if case["own_prefix"] else "",
        fetch=FETCH_SH.format(name=shlex.quote(wine_program)) if wine_program else "",
        args=(" " + case["args"]) if case["args"] else "")
    with open(os.path.join(out, "run.sh"), "w") as f:
        f.write(script)
    os.chmod(os.path.join(out, "run.sh"), 0o755)
    with open(os.path.join(out, "case.json"), "w") as f:
        json.dump({"id": cid, "arch": arch, "source": os.path.abspath(case_path)}, f)
    return out


def execute(folder):
    if not os.environ.get("WINEPREFIX"):
        raise CaseError("WINEPREFIX is not set (see init-prefix)")
    subprocess.run(["sh", os.path.join(folder, "run.sh")], check=False)


def show(data):
    """Bytes as readable lines: UTF-8 where valid, \\xHH elsewhere."""
    text = data.decode("utf-8", errors="backslashreplace").replace("\r", "\\r")
    return [line + "\n" for line in text.split("\n")]


# Stands for the face the system's font mapper picks for a face it may lack:
# it varies with the fonts a machine has (the host's Wine and the VM's differ).
SYSTEM_FACE = b"{SYSTEMFACE}"


def matches(expected, actual):
    """Whether the bytes match, each {SYSTEMFACE} standing for a face name
    (some text within one line)."""
    if SYSTEM_FACE not in expected:
        return expected == actual
    parts = [re.escape(part) for part in expected.split(SYSTEM_FACE)]
    return re.fullmatch(b"[^\n]+?".join(parts), actual, re.S) is not None


def compare(label, expected, actual):
    if matches(expected, actual):
        return []
    diff = difflib.unified_diff(show(expected), show(actual), f"expected {label}",
                                f"actual {label}")
    return ["".join(diff)]


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


# tests/limit.sh probes every PROBE_SECONDS; a stopped command gets KILL
# STOP_SECONDS after TERM, and Wine and xvfb-run need a moment more to end.
PROBE_SECONDS = 2
STOP_SECONDS = 5 + 3


def check_stop(record, limit):
    """Failure texts for a run that should have been stopped by its limit,
    from its limit.txt: stopped, and after the limit times the slowness
    measured, within one probe interval (the probe itself is at most 0.1 s
    of an idle machine)."""
    if record is None:
        return ["limit.txt: missing"]
    try:
        fields = dict(item.split("=", 1) for item in record.decode().split())
        ran, most, least = int(fields["ran"]), float(fields["most"]), float(fields["least"])
        stopped, recorded_limit = fields["stopped"], int(fields["limit"])
    except (KeyError, ValueError):
        return [f"limit.txt: not a record of tests/limit.sh: {record!r}"]
    failures = []
    if stopped != "yes" or recorded_limit != limit:
        failures.append(f"limit.txt: expected limit={limit} stopped=yes")
    # ran is whole seconds, cut down.
    if ran + 1 < limit * least:
        failures.append(f"stopped after {ran} s: before its limit {limit} times the least"
                        f" slowness {least}")
    latest = limit * most + PROBE_SECONDS + 0.1 * most + STOP_SECONDS
    if ran > latest:
        failures.append(f"stopped after {ran} s: after its limit {limit} times the most"
                        f" slowness {most} and a probe ({latest:.0f} s)")
    return [f + " (" + record.decode().strip() + ")" for f in failures]


def check(folder):
    """Returns a list of failure texts (empty: the case passed)."""
    case = parse_case(os.path.join(folder, "case.case"))
    exit_text = read(os.path.join(folder, "exit.txt"))
    if exit_text is None:
        return ["the case was not executed (no exit.txt)"]
    game_dir = read(os.path.join(folder, "game-dir.txt")) or b"<game-dir.txt missing>"

    def expand(data):
        return data.replace(b"{GAMEDIR}", game_dir)

    failures = []
    actual_exit = int(exit_text.strip() or b"-1")
    if actual_exit != case["exit"]:
        note = (" (stopped by its limit; limit.txt says how slow the machine was)"
                if actual_exit == 124 else "")
        failures.append(f"exit code: expected {case['exit']}, got {actual_exit}{note}")
    if case["exit"] == 124:
        failures += check_stop(read(os.path.join(folder, "limit.txt")), case["timeout"])
    failures += compare("stdout", expand(case["stdout"]),
                        read(os.path.join(folder, "stdout.txt")) or b"")
    for name, data in case["files"]:
        actual = read(os.path.join(folder, name))
        if actual is None:
            failures.append(f"file {name}: missing")
        else:
            failures += compare(name, expand(data), actual)
    for name in case["nofiles"]:
        if os.path.exists(os.path.join(folder, name)):
            failures.append(f"file {name}: exists but should not")
    if failures:
        limit = read(os.path.join(folder, "limit.txt"))
        if limit:
            failures.append("time (seconds; slowness 1 is an idle machine): " +
                            limit.decode().strip())
        stderr = read(os.path.join(folder, "stderr.txt")) or b""
        if stderr.strip():
            failures.append("stderr of the run:\n" + "".join(show(stderr)))
        pixels = read(os.path.join(folder, "first-pixels.txt"))
        if pixels:
            failures.append("first-pixels.txt (the stand-in engine's first differing pixels):\n" +
                            "".join(show(pixels)))
        program_out = read(os.path.join(folder, "program-out.txt"))
        if program_out:
            tail = [line for line in show(program_out) if line.strip()][-40:]
            failures.append("last lines of program-out.txt (the program's output):\n" +
                            "".join(tail))
    return failures


def report(folder, failures):
    cid = json.load(open(os.path.join(folder, "case.json")))["id"]
    if failures:
        print(f"FAIL {cid} ({folder})")
        for f in failures:
            print(f.rstrip("\n"))
    else:
        print(f"PASS {cid}")
    return not failures


def all_cases(cases_dir):
    found = []
    for area in sorted(os.listdir(cases_dir)):
        d = os.path.join(cases_dir, area)
        if os.path.isdir(d):
            found += [os.path.join(d, n) for n in sorted(os.listdir(d)) if n.endswith(".case")]
    return found


def wine_env(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    return env


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="step", required=True)
    for step in ("prepare", "run"):
        p = sub.add_parser(step)
        p.add_argument("case")
        p.add_argument("--arch", required=True, choices=sorted(ARCHES))
        p.add_argument("--out", required=True)
        p.add_argument("--build", help="Windows build folder (default build/win64 or win32)")
        p.add_argument("--dist", help="dist folder (default dist)")
    for step in ("execute", "check", "check-batch", "init-prefix", "kill-prefix"):
        sub.add_parser(step).add_argument("folder")
    p = sub.add_parser("check-case")
    p.add_argument("case")
    p.add_argument("--arch", required=True, choices=sorted(ARCHES))
    p.add_argument("--batch", required=True)
    p = sub.add_parser("prepare-batch")
    p.add_argument("cases", nargs="*", help="case files (default: every case)")
    p.add_argument("--arch", required=True, choices=sorted(ARCHES))
    p.add_argument("--out", required=True)
    p.add_argument("--build")
    p.add_argument("--dist")
    a = parser.parse_args()

    try:
        if a.step == "prepare":
            if prepare(a.case, a.arch, a.out, a.build, a.dist) is None:
                print(f"{case_id(a.case)} does not run on {a.arch}")
            return 0
        if a.step == "run":
            if prepare(a.case, a.arch, a.out, a.build, a.dist) is None:
                print(f"{case_id(a.case)} does not run on {a.arch}: skipped")
                return SKIP
            execute(a.out)
            return 0 if report(a.out, check(a.out)) else 1
        if a.step == "execute":
            execute(a.folder)
            return 0
        if a.step == "check":
            return 0 if report(a.folder, check(a.folder)) else 1
        if a.step == "prepare-batch":
            if os.path.exists(a.out):
                shutil.rmtree(a.out)
            os.makedirs(a.out)
            names = []
            for path in a.cases or all_cases(os.path.join(HERE, "cases")):
                cid = case_id(path)
                if prepare(path, a.arch, os.path.join(a.out, cid), a.build, a.dist):
                    names.append(cid)
            with open(os.path.join(a.out, "run-all.sh"), "w") as f:
                f.write("#!/bin/sh\n# Runs every case of this batch in turn (same variables as"
                        " each run.sh).\ncd \"$(dirname \"$0\")\" || exit 99\n")
                for cid in names:
                    f.write(f"echo {shlex.quote(cid)}; sh {shlex.quote(cid)}/run.sh\n")
            os.chmod(os.path.join(a.out, "run-all.sh"), 0o755)
            print(f"{len(names)} cases prepared in {a.out}")
            return 0
        if a.step == "check-case":
            if a.arch not in parse_case(a.case)["arch"]:
                print(f"{case_id(a.case)} does not run on {a.arch}: skipped")
                return SKIP
            folder = os.path.join(a.batch, case_id(a.case))
            if not os.path.isfile(os.path.join(folder, "case.json")):
                print(f"FAIL {case_id(a.case)}: not in the batch {a.batch} (prepared before"
                      " the case was added?)")
                return 1
            return 0 if report(folder, check(folder)) else 1
        if a.step == "check-batch":
            ok = True
            for name in sorted(os.listdir(a.folder)):
                d = os.path.join(a.folder, name)
                if os.path.isfile(os.path.join(d, "case.json")):
                    ok = report(d, check(d)) and ok
            return 0 if ok else 1
        if a.step == "init-prefix":
            shutil.rmtree(a.folder, ignore_errors=True)
            os.makedirs(os.path.dirname(os.path.abspath(a.folder)), exist_ok=True)
            env = wine_env(a.folder)
            subprocess.run(["/usr/lib/wine/wine64", "wineboot", "--init"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=env, check=False)
            return 0
        if a.step == "kill-prefix":
            subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=wine_env(a.folder), check=False)
            return 0
    except CaseError as e:
        print(f"e2e: {e}", file=sys.stderr)
        return 2
    return 2


if __name__ == "__main__":
    sys.exit(main())
