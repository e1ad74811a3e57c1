#!/usr/bin/env python3
"""Compares every file of two run directories byte for byte, except the lines that carry the run's
date, time, path, processor count or timings.

  bench/compare_runs.py DIR_A DIR_B     exit 0 when every file matches, 1 otherwise
"""
import os
import sys

MASKED = (b"Date:", b"Path to file", b"Execution Time", b"Number Processors", b"Serial processing",
          b"Paral. processing", b"Print. processing")
SKIPPED = {"time.log", "run.log"}  # written by whoever ran the program, not by it


def lines(path):
    with open(path, "rb") as f:
        return [l for l in f.read().split(b"\n") if not any(k in l for k in MASKED)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    a, b = sys.argv[1:]
    names = sorted((set(os.listdir(a)) | set(os.listdir(b))) - SKIPPED)
    bad = 0
    for n in names:
        pa, pb = os.path.join(a, n), os.path.join(b, n)
        if not (os.path.isfile(pa) and os.path.isfile(pb)):
            print("only in one directory: %s" % n)
            bad += 1
        elif lines(pa) != lines(pb):
            print("differs: %s" % n)
            bad += 1
    print("%d files compared, %d differ" % (len(names), bad))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
