#!/usr/bin/env python3
"""Structured mutation campaign over the engine, through the host.

Each mutant is a seed input (tools/fuzz/seeds.txt) with one to three structured
changes: a value replaced by an extreme or malformed one, a line deleted, duplicated,
swapped or blanked, blank lines inserted, the file cut short. Every mutant runs as
`pilecap run DIR/t.inp` in a fresh directory under a time limit. A finding is a run
that hangs (runs past --slow seconds), dies on a signal, prints a sanitizer report, ends
with status 99, or ends with status 0 while an output file holds NaN or Infinity; it is
kept under the output directory with the host's output. Use a sanitizer build
(tools/test --sanitize builds build-sanitize/pilecap) to catch memory errors. With
--minutes the campaign runs for that long instead of --count mutants; --jobs runs
mutants side by side. The closing line counts runs and each kind of finding.

  tools/fuzz/mutate.py [--count N | --minutes M] [--jobs J] [--seed S] [--host PATH]
                       [--timeout SEC] [--slow SEC] [--out DIR]
"""
import argparse
import collections
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

EXTREMES = [
    "0", "-1", "1", "2", "100", "2147483647", "-2147483648", "2147483648", "1.0E308", "-1.0E308",
    "1.0E150", "-1.0E150", "9.0E149", "1.0E-308", "4.9E-324", "NaN", "Inf", "-Infinity", "1e400",
    "", ",", "/", "3*", "0*1", "2*", "1.5", "-0.0", "abc", "1.0D", "+", ".", ";", "'", "''",
    "\x00", "\x01", "\x1b[2J", "\xff", "1\x005",
]


def seeds():
    with open(os.path.join(ROOT, "tools", "fuzz", "seeds.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                with open(os.path.join(ROOT, line), "rb") as s:
                    yield line, s.read().decode("latin-1")


def replace_value(lines, rnd):
    spots = [(i, j) for i, l in enumerate(lines) for j, t in enumerate(l.split()) if t]
    if not spots:
        return
    i, j = rnd.choice(spots)
    tokens = lines[i].split()
    tokens[j] = rnd.choice(EXTREMES)
    lines[i] = " ".join(tokens)


def mutate(text, rnd):
    lines = text.split("\n")
    for _ in range(rnd.randint(1, 3)):
        kind = rnd.randrange(8)
        if not lines:
            lines = [""]
        i = rnd.randrange(len(lines))
        if kind <= 2:
            replace_value(lines, rnd)
        elif kind == 3:
            del lines[i]
        elif kind == 4:
            lines.insert(i, lines[i])
        elif kind == 5:
            j = rnd.randrange(len(lines))
            lines[i], lines[j] = lines[j], lines[i]
        elif kind == 6:
            lines[i:i] = [""] * rnd.choice([1, 2, 50])
        else:
            lines = lines[:i]
    return "\n".join(lines)


# A number that is not one, as the field writers print it (NaN, Infinity, Inf, with a sign).
NOT_A_NUMBER = re.compile(rb"(?<![A-Za-z])[-+]?(NaN|nan|Infinity|INFINITY|Inf|inf)(?![A-Za-z])")


def not_a_number_in_outputs(d):
    """The first output file of a run directory that prints NaN or Infinity (the input aside)."""
    for name in sorted(os.listdir(d)):
        if name in ("t.inp", "Names.dat"):
            continue
        path = os.path.join(d, name)
        if not os.path.isfile(path) or os.path.islink(path):
            continue
        with open(path, "rb") as f:
            if NOT_A_NUMBER.search(f.read(64 << 20)):
                return name
    return None


def run_one(host, text, timeout, slow):
    """(finding or None, output, seconds)."""
    d = tempfile.mkdtemp(prefix="pilecap-mut-")
    try:
        path = os.path.join(d, "t.inp")
        with open(path, "wb") as f:
            f.write(text.encode("latin-1"))
        start = time.monotonic()
        try:
            p = subprocess.run([host, "run", path], capture_output=True, timeout=timeout,
                               env=dict(os.environ, OMP_NUM_THREADS="2"))
        except subprocess.TimeoutExpired:
            return "hang", b"", time.monotonic() - start
        seconds = time.monotonic() - start
        out = p.stdout + p.stderr
        if p.returncode < 0:
            return "signal %d" % -p.returncode, out, seconds
        if b"AddressSanitizer" in out or b"LeakSanitizer" in out or b"runtime error:" in out:
            return "sanitizer", out, seconds
        if p.returncode == 99:
            return "status 99", out, seconds
        if seconds > slow:
            return "over %g s" % slow, out, seconds
        # A title or name typed as "NaN" is echoed as it is: only an input without such a
        # word can show a computed one.
        # The host exits 65 for status 0 with some members lacking their full results.
        if p.returncode in (0, 65) and not NOT_A_NUMBER.search(text.encode("latin-1")):
            bad = not_a_number_in_outputs(d)
            if bad:
                return "NaN or Infinity with status 0 (%s)" % bad, out, seconds
        return None, out, seconds
    finally:
        shutil.rmtree(d, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--minutes", type=float, default=0.0)
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--slow", type=float, default=30.0)
    ap.add_argument("--seed", type=int, default=1)
    default_host = os.path.join(ROOT, "build-sanitize", "pilecap")
    if not os.path.exists(default_host):
        default_host = os.path.join(ROOT, "build", "pilecap")
    ap.add_argument("--host", default=default_host)
    ap.add_argument("--timeout", type=float, default=60.0)
    ap.add_argument("--out", default=os.path.join(ROOT, "build-fuzz", "findings"))
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    pool = list(seeds())
    end = time.monotonic() + a.minutes * 60.0 if a.minutes > 0 else None
    kinds = collections.Counter()
    runs = 0

    def mutants():
        n = 0
        while (end is None and n < a.count) or (end is not None and time.monotonic() < end):
            name, text = rnd.choice(pool)
            yield n, name, mutate(text, rnd)
            n += 1

    def record(n, name, mutant, what, out):
        kinds[what.split(" (")[0]] += 1
        os.makedirs(a.out, exist_ok=True)
        stem = os.path.join(a.out, "%05d" % n)
        with open(stem + ".inp", "wb") as f:
            f.write(mutant.encode("latin-1"))
        with open(stem + ".txt", "wb") as f:
            f.write(("%s (from %s)\n" % (what, name)).encode() + out)
        print("finding %d: %s from %s -> %s.inp" % (n, what, name, stem), flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool_ex:
        pending = {}
        source = mutants()
        for item in source:
            pending[pool_ex.submit(run_one, a.host, item[2], a.timeout, a.slow)] = item
            if len(pending) < max(1, a.jobs):
                continue
            done, _ = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for fut in done:
                n, name, mutant = pending.pop(fut)
                what, out, _ = fut.result()
                runs += 1
                if what:
                    record(n, name, mutant, what, out)
        for fut in concurrent.futures.as_completed(pending):
            n, name, mutant = pending[fut]
            what, out, _ = fut.result()
            runs += 1
            if what:
                record(n, name, mutant, what, out)
    findings = sum(kinds.values())
    counts = ", ".join("%s %d" % (k, v) for k, v in sorted(kinds.items())) or "none"
    print("%d mutants, %d findings (%s)" % (runs, findings, counts))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
