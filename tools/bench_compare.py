#!/usr/bin/env python3
"""Runs the benchmarks of two builds alternately and prints the ratio table (tools/bench-compare)."""
import difflib
import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import time

work, rounds, src = sys.argv[1], int(sys.argv[2]), sys.argv[3]
# BENCH_COMPARE_ROWS: a regular expression of the row labels to run (default all; "^$" runs none);
# BENCH_COMPARE_WHOLE=0 leaves out the whole runs.
only_rows = os.environ.get("BENCH_COMPARE_ROWS", "")
sides = {"base": os.path.join(work, "base-build"), "new": os.path.join(work, "new-build")}

# (program, filter, label, counter shown besides the time)
rows = [
    ("bench_pilehead", "BM_PileheadSoftClay$", "PILEHEAD soft clay, n = 100", "lateral_iterations_per_call"),
    ("bench_pilehead", "BM_PileheadSand$", "PILEHEAD sand, n = 100", "lateral_iterations_per_call"),
    ("bench_pilehead", "BM_PileheadElastic$", "PILEHEAD elastic", "lateral_iterations_per_call"),
    ("bench_pilehead", "BM_PilektanSoftClay$", "PILEKTAN soft clay", None),
    ("bench_pilehead", "BM_PilektanSand$", "PILEKTAN sand", None),
    ("bench_pilehead", "BM_PlaneRowSoftClay$", "plane pile row soft clay, per lateral iteration", "per_lateral_iteration"),
    ("bench_pilehead", "BM_PlaneRowSand$", "plane pile row sand, per lateral iteration", "per_lateral_iteration"),
    ("bench_pilehead", "BM_PlaneRowElastic$", "plane pile row elastic, per lateral iteration", "per_lateral_iteration"),
    ("bench_pilehead", "BM_PileheadGeneratedCurve$", "PILEHEAD on a generated L-S curve", "lateral_iterations_per_call"),
    ("bench_pilehead", "BM_PileheadDistributed$", "PILEHEAD, axial force distributed", "lateral_iterations_per_call"),
    ("bench_pilehead", "BM_PilektanGeneratedCurve$", "PILEKTAN on a generated L-S curve", None),
    ("bench_pilehead", "BM_PilektanDistributed$", "PILEKTAN, axial force distributed", None),
    ("bench_pysoil", "BM_PysoilThreeLayers$", "PYSOIL three layers, full, per node", "per_node_ns"),
    ("bench_pysoil", "BM_PysoilKept/1$", "PYSOIL later iterations, soft clay, per node", "per_node_ns"),
    ("bench_pysoil", "BM_PysoilKept/4$", "PYSOIL later iterations, sand, per node", "per_node_ns"),
    ("bench_pysoil", "BM_PysoilKept/12$", "PYSOIL later iterations, elastic, per node", "per_node_ns"),
    ("bench_caseloop", "run_case/100/1/0$", "case loop, 100 piles, 1 thread (serial share)", "serial_share"),
    ("bench_caseloop", "run_case/100/0/0$", "case loop, 100 piles, automatic threads", None),
    ("bench_results_writer", "write_case/1/", "results writer, 1 thread (MB/s)", "MB_per_s"),
    ("bench_results_writer", "write_case/0/", "results writer, automatic threads (MB/s)", "MB_per_s"),
]


def run(side, prog, filt, real):
    exe = os.path.join(sides[side], "bench", prog)
    out = subprocess.run([exe, "--benchmark_filter=" + filt, "--benchmark_format=json",
                          "--benchmark_min_time=0.3"], capture_output=True, text=True, check=True).stdout
    # A filter that matches nothing prints no JSON at all.
    found = [x for x in (json.loads(out)["benchmarks"] if out.strip() else [])
             if x.get("run_type", "iteration") == "iteration"]
    if not found:
        return None, None  # a benchmark the side does not have
    b = found[0]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    # One thread: the CPU time of the thread, steadier than the wall on a shared machine.
    return b["real_time" if real else "cpu_time"] * scale, b


def fmt_time(t):
    for unit, f in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6), ("ns", 1e-9)):
        if t >= f:
            return "%.3g %s" % (t / f, unit)
    return "%.3g ns" % (t / 1e-9)


print("Times: CPU time of the thread for one-thread rows, wall time for automatic threads; medians of %d "
      "alternating runs." % rounds)
print()
print("| benchmark | base | new | base/new | %s |" % "counter base -> new")
print("|---|---|---|---|---|")
unmatched = []
for prog, filt, label, counter in rows:
    if not re.search(only_rows, label):
        continue
    times = {"base": [], "new": []}
    last = {}
    for _ in range(rounds):
        for side in ("base", "new"):
            t, b = run(side, prog, filt, "automatic" in label)
            if t is not None:
                times[side].append(t)
                last[side] = b
    if not times["base"] and not times["new"]:
        # A filter that matches on neither side is a broken row, not a missing benchmark.
        unmatched.append("%s (%s %s)" % (label, prog, filt))
    if not times["base"] or not times["new"]:
        print("| %s | %s | %s | | |" % (label, "n/a" if not times["base"] else fmt_time(statistics.median(times["base"])),
                                       "n/a" if not times["new"] else fmt_time(statistics.median(times["new"]))))
        continue
    tb, tn = statistics.median(times["base"]), statistics.median(times["new"])
    extra = ""
    if counter:
        extra = "%.4g -> %.4g" % (last["base"].get(counter, float("nan")), last["new"].get(counter, float("nan")))
    if counter == "MB_per_s":
        extra += " MB/s"
    print("| %s | %s | %s | %.2f | %s |" % (label, fmt_time(tb), fmt_time(tn), tb / tn, extra), flush=True)


# Whole runs through the host: a 100-pile group, sand over soft clay, one case (the group of
# bench/workloads.py).
sys.path.insert(0, os.path.join(src, "bench"))
import workloads  # noqa: E402


def group_input(threads):
    return workloads.group100("100-PILE GROUP, SAND OVER SOFT CLAY\nONE CASE\n",
                              "1 0 0 0 0\n" + workloads.case(threads, "LATERAL", 0, "8.0E6 2.0E6 0. 1.0E6 0. 0."),
                              "0 0 0 0 0\n")


def whole_run(side, threads):
    d = os.path.join(work, "run-%s-%d" % (side, threads))
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    with open(os.path.join(d, "group100.inp"), "w") as f:
        f.write(group_input(threads))
    host = os.path.join(sides[side], "pilecap")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run([host, "run", "group100.inp"], cwd=d, capture_output=True, check=False)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        # A refused or failed run measures nothing: stop rather than print its time.
        sys.exit("whole run (%s, %d threads) ended with status %d:\n%s" %
                 (side, threads, done.returncode, done.stderr.decode(errors="replace")))
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu, d


def masked(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    keys = (b"Date:", b"Path to file", b"Execution Time", b"Number Processors", b"Serial processing",
            b"Paral. processing", b"Print. processing")
    return [l for l in lines if not any(k in l for k in keys)]


def only_additions(old_lines, new_lines):
    """True when new_lines is old_lines with lines inserted and none changed or removed."""
    ops = difflib.SequenceMatcher(None, old_lines, new_lines, autojunk=False).get_opcodes()
    return all(tag in ("equal", "insert") for tag, *_ in ops)


if unmatched:
    print("no benchmark matched on either side: " + "; ".join(unmatched), file=sys.stderr)
if os.environ.get("BENCH_COMPARE_WHOLE", "1") == "0":
    sys.exit(1 if unmatched else 0)
print()
print("Whole runs: the wall time of `pilecap run` and, on one thread, the CPU time of the process; medians of "
      "%d alternating runs." % rounds)
print()
print("| whole run, 100 piles | base | new | base/new |")
print("|---|---|---|---|")
res = {}
for threads in (1, 8):
    wall = {"base": [], "new": []}
    cpu = {"base": [], "new": []}
    for _ in range(rounds):
        for side in ("base", "new"):
            w, c, d = whole_run(side, threads)
            wall[side].append(w)
            cpu[side].append(c)
            res[(side, threads)] = d
    tb, tn = statistics.median(wall["base"]), statistics.median(wall["new"])
    print("| %d thread(s), wall | %.3g s | %.3g s | %.2f |" % (threads, tb, tn, tb / tn), flush=True)
    if threads == 1:
        cb, cn = statistics.median(cpu["base"]), statistics.median(cpu["new"])
        print("| 1 thread, CPU | %.3g s | %.3g s | %.2f |" % (cb, cn, cb / cn), flush=True)
    res[("t", threads)] = (tb, tn)
print()
print("new, 1 thread / 8 threads (wall): %.2f" % (res[("t", 1)][1] / res[("t", 8)][1]))
print("base, 1 thread / 8 threads (wall): %.2f" % (res[("t", 1)][0] / res[("t", 8)][0]))
same = True
for name in sorted(os.listdir(res[("base", 1)])):
    if name.endswith(".inp"):
        continue
    ref = masked(os.path.join(res[("base", 1)], name))
    for key in (("new", 1), ("base", 8), ("new", 8)):
        other = masked(os.path.join(res[key], name))
        if ref == other:
            continue
        if key[0] == "new" and only_additions(ref, other):
            # Tables that later work added to a report (the base commit does not write them): every
            # line the base writes is still there, unchanged and in order.
            print("%s (%s, %d threads): lines added since the base, none changed" % (name, key[0], key[1]))
            continue
        print("differs: %s (%s, %d threads)" % (name, key[0], key[1]))
        same = False
for name in sorted(os.listdir(res[("new", 1)])):
    if not name.endswith(".inp") and masked(os.path.join(res[("new", 1)], name)) != \
            masked(os.path.join(res[("new", 8)], name)):
        print("differs between 1 and 8 threads: %s (new)" % name)
        same = False
print("report files of the whole runs identical (timing lines masked): %s" % ("yes" if same else "NO"))
if unmatched or not same:
    sys.exit(1)
