#!/usr/bin/env python3
"""W2 through two builds of the host, alternately, with the outputs compared file by file.

  bench/w2_compare.py --ref REF_HOST --new NEW_HOST [--divisions 40] [--threads 1,8] [--cases 1]
                      [--rounds 3] [--work DIR]

REF_HOST and NEW_HOST are `pilecap` executables (a build of the reference commit and of the working
tree). For every thread count, each round runs REF then NEW on the same input in fresh directories;
the table gives the median wall time, the largest resident set of each side, REF/NEW, and whether every
output file matched (bench/compare_runs.py rules: dates, paths and timings masked).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import compare_runs  # noqa: E402
import w2_input  # noqa: E402


def run(host, directory, text):
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    with open(os.path.join(directory, "w2.inp"), "w") as f:
        f.write(text)
    start = time.monotonic()
    proc = subprocess.Popen([host, "run", "w2.inp"], cwd=directory, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s in %s ended with status %d" % (host, directory, os.waitstatus_to_exitcode(status)))
    return wall, usage.ru_maxrss / 1024.0  # MiB


def same_outputs(a, b):
    bad = []
    for n in sorted(set(os.listdir(a)) | set(os.listdir(b))):
        pa, pb = os.path.join(a, n), os.path.join(b, n)
        if not (os.path.isfile(pa) and os.path.isfile(pb)) or compare_runs.lines(pa) != compare_runs.lines(pb):
            bad.append(n)
    return bad


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ref", required=True)
    ap.add_argument("--new", required=True)
    ap.add_argument("--divisions", type=int, default=40)
    ap.add_argument("--threads", default="1,8")
    ap.add_argument("--cases", type=int, default=1)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--work", default="/tmp/pilecap-w2-compare")
    a = ap.parse_args()
    print("W2 %d x %d divisions, %d case(s), %d rounds; load average before: %s" %
          (a.divisions, a.divisions, a.cases, a.rounds, " ".join("%.1f" % x for x in os.getloadavg())))
    print("| threads | ref wall | new wall | ref/new | ref peak MiB | new peak MiB | outputs |")
    print("|---|---|---|---|---|---|---|")
    for threads in [int(t) for t in a.threads.split(",")]:
        text = w2_input.w2_input(a.divisions, threads, a.cases)
        walls = {"ref": [], "new": []}
        peaks = {"ref": [], "new": []}
        dirs = {}
        for _ in range(a.rounds):
            for side, host in (("ref", a.ref), ("new", a.new)):
                d = os.path.join(a.work, "%s-%d-%d" % (side, a.divisions, threads))
                w, p = run(os.path.abspath(host), d, text)
                walls[side].append(w)
                peaks[side].append(p)
                dirs[side] = d
        bad = same_outputs(dirs["ref"], dirs["new"])
        tr, tn = statistics.median(walls["ref"]), statistics.median(walls["new"])
        print("| %d | %.2f s | %.2f s | %.2f | %.0f | %.0f | %s |" %
              (threads, tr, tn, tr / tn, max(peaks["ref"]), max(peaks["new"]),
               "identical" if not bad else "DIFFER: " + " ".join(bad)), flush=True)
    print("load average after: %s" % " ".join("%.1f" % x for x in os.getloadavg()))


if __name__ == "__main__":
    main()
