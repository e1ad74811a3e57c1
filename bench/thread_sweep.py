#!/usr/bin/env python3
"""Wall time of a heavy workload through the host at 1, 2, 4 and 8 threads, on an idle machine
and beside busy processes, as medians of alternating runs and ratios over 1 thread.

  bench/thread_sweep.py HOST WORKLOAD [--rounds R] [--busy B] [--threads 1,2,4,8] [--base HOST]

HOST is a built `pilecap`; WORKLOAD a name of bench/workloads.py (W1, W3, W4). --busy B runs B
processes that spin on a processor each beside every run (0 for the idle machine only; default 4
gives both tables). --base HOST times a second host in the same rounds (before/after a change).
Every run's report files must be identical, timing lines masked, whatever the thread count and
host; the script says so or names the first file that differs.
"""
import argparse
import multiprocessing
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import workloads  # noqa: E402

TIMING = re.compile(rb"^ *(Date:|Path to file locations|Execution Time|Number Processors|Serial processing|"
                    rb"Paral\. processing|Print\. processing)|proc\.\)")


def spin():
    while True:
        pass


def run_once(host, workload, threads, work):
    d = tempfile.mkdtemp(dir=work)
    name = workload.lower()
    with open(os.path.join(d, name + ".inp"), "w") as f:
        f.write(workloads.WORKLOADS[workload](threads))
    start = time.monotonic()
    done = subprocess.run([host, "run", name + ".inp"], cwd=d, capture_output=True, check=False)
    wall = time.monotonic() - start
    if done.returncode != 0:
        sys.exit("%s at %d threads ended with status %d:\n%s" %
                 (workload, threads, done.returncode, done.stderr.decode(errors="replace")[-2000:]))
    files = {}
    for fn in sorted(os.listdir(d)):
        if fn.endswith(".inp"):
            continue
        with open(os.path.join(d, fn), "rb") as f:
            files[fn] = [l for l in f.read().split(b"\n") if not TIMING.search(l)]
    shutil.rmtree(d)
    return wall, files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("host")
    ap.add_argument("workload", choices=sorted(workloads.WORKLOADS))
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--busy", type=int, default=4)
    ap.add_argument("--threads", default="1,2,4,8")
    ap.add_argument("--base")
    a = ap.parse_args()
    hosts = {"new": os.path.abspath(a.host)}
    if a.base:
        hosts["base"] = os.path.abspath(a.base)
    counts = [int(t) for t in a.threads.split(",")]
    work = tempfile.mkdtemp(prefix="pilecap_sweep_")
    reference = None
    same = True
    for busy in sorted({0, a.busy}):
        spinners = [multiprocessing.Process(target=spin, daemon=True) for _ in range(busy)]
        for p in spinners:
            p.start()
        times = {(h, t): [] for h in hosts for t in counts}
        try:
            for _ in range(a.rounds):
                for t in counts:
                    for h, exe in hosts.items():
                        wall, files = run_once(exe, a.workload, t, work)
                        times[(h, t)].append(wall)
                        if reference is None:
                            reference = files
                        elif files != reference:
                            bad = next(k for k in sorted(set(files) | set(reference))
                                       if files.get(k) != reference.get(k))
                            print("differs: %s (%s, %d threads)" % (bad, h, t))
                            same = False
        finally:
            for p in spinners:
                p.terminate()
        print("\n%s, %d busy processes beside it, medians of %d rounds" % (a.workload, busy, a.rounds))
        print("| threads | " + " | ".join("%s wall | %s 1/n" % (h, h) for h in hosts) + " |")
        print("|---|" + "---|---|" * len(hosts))
        for t in counts:
            cells = []
            for h in hosts:
                m, m1 = statistics.median(times[(h, t)]), statistics.median(times[(h, counts[0])])
                cells.append("%.2f s | %.2f" % (m, m1 / m))
            print("| %d | %s |" % (t, " | ".join(cells)), flush=True)
        if "base" in hosts:
            for t in counts:
                print("%d threads, base/new: %.2f" % (t, statistics.median(times[("base", t)]) /
                                                      statistics.median(times[("new", t)])))
    shutil.rmtree(work, ignore_errors=True)
    print("\nreport files identical for every thread count and host (timing lines masked): %s" %
          ("yes" if same else "NO"))
    sys.exit(0 if same else 1)


if __name__ == "__main__":
    main()
