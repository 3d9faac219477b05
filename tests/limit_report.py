#!/usr/bin/env python3
"""Which time limits were in force in a test run, printed at the end of `make test`.

  limit_report.py BUILD [--since FILE]

Reads the records tests/limit.sh left in the native build folder BUILD
(records older than FILE are from an earlier run and left out) and prints,
per group of tests, the limits, how slow the machine was while they ran and
how close the closest came to its limit, then every test stopped by its
limit. A test stopped after its limit times a high slowness hung (or needs
more than its limit even on an idle machine); one that failed without being
stopped did not fail for lack of time.
"""

import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "e2e"))
import e2e  # noqa: E402  (the case format: whether a case expects to be stopped)

MOST_SLOWNESS = 50  # tests/limit.sh


def read_record(path):
    with open(path) as f:
        fields = dict(item.split("=", 1) for item in f.read().split())
    return {"limit": int(fields["limit"]), "ran": int(fields["ran"]),
            "slowness": float(fields["slowness"]), "most": float(fields["most"]),
            "stopped": fields["stopped"] == "yes"}


def expects_stop(case_folder):
    case = os.path.join(case_folder, "case.case")
    return os.path.isfile(case) and e2e.parse_case(case)["exit"] == 124


def records(build, since):
    """(group, name, record, stop expected) for every record of this run; the
    group is None for a test of its own."""
    found = []
    patterns = [("e2e.x64 cases under wine64", "e2e.x64.", "e2e/x64/*/limit.txt"),
                ("e2e.x86 cases in the test VM", "e2e.x86.", "e2e/x86/batch/*/limit.txt")]
    for group, prefix, pattern in patterns:
        for path in glob.glob(os.path.join(build, pattern)):
            folder = os.path.dirname(path)
            found.append((group, prefix + os.path.basename(folder), path, expects_stop(folder)))
    vm = os.path.join(build, "e2e/x86/.vm/limit.txt")
    if os.path.isfile(vm):
        found.append((None, "e2e.x86.vm.batch (the VM, timed on the host)", vm, False))
    for path in glob.glob(os.path.join(build, "limits/*.txt")):
        found.append((None, os.path.basename(path)[:-len(".txt")], path, False))
    fresh = []
    for group, name, path, expected in found:
        if since is None or os.path.getmtime(path) >= since:
            fresh.append((group, name, read_record(path), expected))
    return fresh


def span(values, form):
    low, high = min(values), max(values)
    return form.format(low) if low == high else form.format(low) + "-" + form.format(high)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--since", help="leave out records older than this file")
    parser.add_argument("--ctest-timeout", type=int,
                        help="CTest's --timeout, for the tests without a limit of their own")
    a = parser.parse_args()
    since = os.path.getmtime(a.since) if a.since and os.path.exists(a.since) else None
    found = records(a.build, since)

    print()
    print("Time limits in force (tests/limit.sh): seconds of an idle machine, each stretched by the")
    print(f"slowness measured while the test ran (1: idle; {MOST_SLOWNESS} at the most).")
    if not found:
        print("  no test under a limit ran")
    groups = {}
    for group, name, record, expected in found:
        groups.setdefault(group, []).append((name, record, expected))
    for group in sorted(g for g in groups if g):
        items = groups[group]
        print(f"  {group} ({len(items)}): limits {span([r['limit'] for _, r, _ in items], '{}')} s;"
              f" slowness {span([r['slowness'] for _, r, _ in items], '{:.2f}')}, probes up to"
              f" {max(r['most'] for _, r, _ in items):.2f}")
        # The share of its limit each used, in idle-machine seconds.
        unstopped = [(name, r) for name, r, expected in items if not expected]
        if unstopped:
            name, r = max(unstopped, key=lambda i: i[1]["ran"] / i[1]["slowness"] / i[1]["limit"])
            print(f"    closest to its limit: {name}, {r['ran'] / r['slowness']:.0f} of"
                  f" {r['limit']} s ({r['ran']} s at slowness {r['slowness']:.2f})")
    for name, r, _ in sorted(groups.get(None, []), key=lambda item: item[0]):
        print(f"  {name}: limit {r['limit']} s; ran {r['ran']} s at slowness"
              f" {r['slowness']:.2f} (probes up to {r['most']:.2f})")
    stopped = [(name, r, expected) for _, name, r, expected in found if r["stopped"]]
    if not stopped:
        print("Stopped by their limit: none.")
    for name, r, expected in stopped:
        why = ("as the case expects (the self-test of the limit)" if expected else
               "it hung, or needs more than its limit even on an idle machine")
        print(f"Stopped by its limit: {name}, after {r['ran']} s at slowness {r['slowness']:.2f}"
              f" (limit {r['limit']} s): {why}")
    others = f"; other tests {a.ctest_timeout} s" if a.ctest_timeout else ""
    print(f"CTest: a TIMEOUT of {MOST_SLOWNESS} times the limit + 300 s on each test that runs one"
          f" (the x86 cases': on e2e.x86.vm.batch), a backstop only{others}.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
