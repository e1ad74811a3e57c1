#!/usr/bin/env python3
"""Writes the W2 input: a 40 x 40 x 4 ft flexible mat on 81 vertical 16-in pipes, 60 ft long, on a 4 ft grid
(every head on a corner node of the plate mesh), with the soil, curves and section of examples/flexible_cap.

Cases: vertical 6,480 kips; the same plus 810 kips along Y; the same plus 20,000 kip-ft about Y.

  bench/w2_input.py [--divisions N] [--threads T] [--cases C] [OUTPUT]

N divisions along Y and Z (20, 40 or 80 give plate nodes every 2, 1 or 0.5 ft; any multiple of 10 puts the
heads on nodes), T the thread count of every case (0 = automatic), C the number of cases written (1 to 3, the
first C). Without OUTPUT the input goes to standard output.
"""
import argparse
import sys

CASES = [
    ("VERTICAL 6480 KIPS", "6480000. 0. 0. 0. 0. 0. 0. 0. 0.   Fx down (lb)"),
    ("VERTICAL 6480 KIPS, LATERAL 810 KIPS ALONG Y", "6480000. 810000. 0. 0. 0. 0. 0. 0. 0.   Fx, Fy (lb)"),
    ("VERTICAL 6480 KIPS, 20000 KIP-FT ABOUT Y", "6480000. 0. 0. 0. 2.4E8 0. 0. 0. 0.   Fx (lb), My (lb-in)"),
]

TAIL = """PILE PROPERTIES
1
1 1
60 60.0 1                   60 increments (1 ft), 60 ft along the pile, driven
0.0 60.0 1
CROSS SECTIONS
1
0 0 0 0
'PIPE 16X0.5'
16. 15. 0. 0. 0. 0. 0. 0.   outside and inside diameter (in)
11.2E6 24.35 731.9 731.9 0. 1.64E10 0. 0. 29.0E6 0. 0    G (psi), area (in2), Iz, Iy (in4), GJ (lb-in2), E (psi)
0 0 0.5 0 0
'NONE'
SOIL LAYERS
2
1 4                         loose to medium dense sand (Reese)
0.0 20.0
2 4
55. 0. 32. 40.              submerged unit weight (pcf), friction angle (deg), subgrade modulus (pci)
55. 0. 32. 40.
2 1                         soft clay (Matlock)
20.0 75.0
2 7
45. 500. 0. 0. 0. 0.020 0.5      submerged unit weight (pcf), undrained strength (psf), eps50, J
45. 1100. 0. 0. 0. 0.020 0.5
GENERATED L-S CURVES
0
GENERATED T-R CURVES
0
LOAD-SETTLEMENT CURVES
1
1 11                        axial load (lb) against settlement (in), uplift negative
-135000. -1.00
-130000. -0.40
-110000. -0.15
-60000.  -0.05
0.       0.
50000.   0.04
100000.  0.10
135000.  0.22
155000.  0.45
160000.  0.90
162000.  2.00
TORQUE-ROTATION CURVES
1
1 9                         torque (lb-in) against twist (rad)
-1.15E6 -0.050
-1.10E6 -0.020
-0.90E6 -0.008
-0.52E6 -0.003
0.       0.
0.52E6  0.003
0.90E6  0.008
1.10E6  0.020
1.15E6  0.050
NONLINEAR SECTION DATA
1
1 0
1 0
"""


def w2_input(divisions, threads, cases):
    out = [
        "W2: 81 VERTICAL 16-IN PIPES UNDER A FLEXIBLE 40 X 40 X 4 FT MAT",
        "PIPES 60 FT LONG ON A 4 FT GRID, EVERY HEAD ON A CORNER NODE; %d X %d PLATE DIVISIONS" % (divisions, divisions),
        "The mat as a concrete plate (E 3.6E6 psi) on the piles, for the plate solver's benchmark.",
        "1 3 0 1 0 1 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0     US units, spatial, flexible cap, user L-S and T-R curves",
        "PILE CAP",
        "40.0 40.0 4.0 0.0 0.0 0     length, width, thickness (ft)",
        "0.0 0.0 %d %d 3.6E6 0.2     plate centre Y, Z (ft), divisions along Y and Z, E (psi), Poisson's ratio"
        % (divisions, divisions),
        "LOAD CASES",
        "%d 1 1 10 0" % cases,
        "25*1",
    ]
    for title, loads in CASES[:cases]:
        out += [
            "0 0 %d 1 100 100 100         static loading, threads, iteration limits" % threads,
            "1.0E-5 1.0E-5 1.0 0.1",
            title,
            "0 0 0 0 0 0 0 0",
            "1 10 1.0 0 0.0 0.0 0 0 0    print option 1: pile-top tables",
            "0",
            "25*1",
            "1",
            loads,
            "0",
            "0",
        ]
    out += ["LOAD COMBINATIONS", "0 0 0 0 0", "DISTRIBUTED LOADS", "0", "PILE ARRANGEMENT", "81"]
    for i in range(81):
        y, z = 4.0 * (i % 9 - 4), 4.0 * (i // 9 - 4)
        out += ["2 2 1 0 1 1 0 0 0 0", "0. 0. 1. 1. 1. 1. 1.", "0. %.1f %.1f 0. 90. 0. 0." % (y, z)]
    return "\n".join(out) + "\n" + TAIL


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--divisions", type=int, default=40)
    ap.add_argument("--threads", type=int, default=0)
    ap.add_argument("--cases", type=int, default=3, choices=(1, 2, 3))
    ap.add_argument("output", nargs="?")
    a = ap.parse_args()
    if a.divisions < 10 or a.divisions % 10:
        ap.error("--divisions must be a positive multiple of 10 (heads on corner nodes)")
    text = w2_input(a.divisions, a.threads, a.cases)
    if a.output:
        with open(a.output, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
