#!/usr/bin/env python3
"""Input files of the heavy workloads that the thread benchmarks run through the host.

  bench/workloads.py NAME THREADS [FILE]     writes workload NAME with THREADS in every case
                                             and combination (0: automatic) to FILE or stdout

  W1  a 30 x 30 group of 16-in pipes, 4 ft apart, on the soil and curves of examples/group_2x2,
      50 increments, print option 1, 4 cases (vertical, lateral Y, lateral Z, moment about Y)
  W3  the 100-pile group of tools/bench-compare, its case turned into a stiffness estimation
      (kind 12) at the levels 0.2, 0.4, 0.6, 0.8 and 1.0
  W4  the same group, print option 0, under 4 cases (dead, live, wind along Y, wind along Z) with case envelopes
      and 24 combinations (dead 1.2 or 0.9; live 0, 0.5 or 1.0; wind 1.0 either way along Y or Z)
      with combination envelopes
"""
import itertools
import sys

CONTROLS = "0 0 %d 1 100 100 100\n1.0E-5 1.0E-5 1.0 0.1\n"


def case(threads, name, load_type, load, estimation="0\n", printing=1):
    """One load case: print option `printing`, every node quantity, one load at the origin,
    no distributed loads; `estimation` is the NE line and its rows."""
    return (CONTROLS % threads + name + "\n" + "%d 0 0 0 0 0 0 0\n" % load_type +
            "%d 10 1.0 0 0.0 0.0 0 0 0\n0\n25*1\n1\n" % printing + load + " 0. 0. 0.\n0\n" + estimation)


def estimation_case(threads, name, load):
    return (CONTROLS % threads + name + "\n0 12 0 0 0 0 0 0\n" +
            "1 10 1.0 0 0.0 0.0 0 0 0\n0\n25*1\n1\n" + load + " 0. 0. 0.\n0\n5\n0.2\n0.4\n0.6\n0.8\n1.0\n")


def combination(threads, pairs):
    """One combination, print option 0 (the cap's tables and the pile heads)."""
    name = " + ".join("%.1f %s" % (f, c) for c, f, _ in pairs)
    return (CONTROLS % threads + name + "\n0.9 0.9 %d\n" % len(pairs) + "0 10 0 0.0 0.0 0 0 0\n0\n25*1\n" +
            "%d\n" % len(pairs) + "".join("%d %.1f\n" % (i, f) for _, f, i in pairs))


# The 100-pile group: 18-in pipes 4.5 ft apart in sand over soft clay, on one load-settlement
# and one torque-rotation curve.
GROUP100_PILES = "".join("2 2 1 0 1 1 0 0 0 0\n0. 0. 1. 1. 1. 1. 1.\n0. %.2f %.2f 0. 90. 0. 0.\n" %
                         (4.5 * (i % 10 - 4.5), 4.5 * (i // 10 - 4.5)) for i in range(100))
GROUP100_REST = """PILE PROPERTIES
1
1 1
100 60.0 1
0.0 60.0 1
CROSS SECTIONS
1
0 0 0 0
'PIPE 18X0.5'
18. 17. 0. 0. 0. 0. 0. 0.
11.2E6 27.49 1053. 1053. 0. 2.36E10 0. 0. 29.0E6 0. 0
0 0 0.5 0 0
'NONE'
SOIL LAYERS
2
1 4
0.0 20.0
2 4
110. 0. 34. 90.
110. 0. 34. 90.
2 1
20.0 80.0
2 7
50. 600. 0. 0. 0. 0.010 0.5
50. 1200. 0. 0. 0. 0.010 0.5
GENERATED L-S CURVES
0
GENERATED T-R CURVES
0
LOAD-SETTLEMENT CURVES
1
1 5
-300000. -1.00
0.       0.
150000.  0.10
290000.  0.45
300000.  2.00
TORQUE-ROTATION CURVES
1
1 3
-1.10E6 -0.050
0.       0.
1.10E6  0.050
NONLINEAR SECTION DATA
1
1 0
1 0
"""


def group100(title, cases_section, combinations_section):
    return (title + "OPTIONS\n1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0\nPILE CAP\n48.0 48.0 4.0 0.0 0.0 0\n" +
            "LOAD CASES\n" + cases_section + "LOAD COMBINATIONS\n" + combinations_section +
            "DISTRIBUTED LOADS\n0\nPILE ARRANGEMENT\n100\n" + GROUP100_PILES + GROUP100_REST)


def w3(threads):
    return group100("100-PILE GROUP, SAND OVER SOFT CLAY\nSTIFFNESS ESTIMATION, KIND 12, FIVE LEVELS\n",
                    "1 0 0 0 0\n" + estimation_case(threads, "LATERAL", "8.0E6 2.0E6 0. 1.0E6 0. 0."),
                    "0 0 0 0 0\n")


def w4(threads):
    cases = [("D", 0, "6.0E6 0. 0. 0. 0. 0."), ("L", 1, "2.0E6 0. 0. 0. 0. 0."),
             ("WY", 4, "0. 1.0E6 2.0E7 0. 0. 0."), ("WZ", 4, "0. 0. 0. 1.0E6 -2.0E7 0.")]
    section = "4 1 0 10 0\n25*1\n" + "".join(case(threads, n, t, l, printing=0) for n, t, l in cases)
    combos = []
    for d, l, (w, s) in itertools.product((1.2, 0.9), (0.0, 0.5, 1.0),
                                          (("WY", 1.0), ("WY", -1.0), ("WZ", 1.0), ("WZ", -1.0))):
        pairs = [("D", d, 1)] + ([("L", l, 2)] if l else []) + [(w, s, 3 if w == "WY" else 4)]
        combos.append(pairs)
    comb = "%d 1 0 10 0\n25*1\n" % len(combos) + "".join(combination(threads, p) for p in combos)
    return group100("100-PILE GROUP, SAND OVER SOFT CLAY\nFOUR CASES, 24 COMBINATIONS, ENVELOPES\n", section, comb)


def w1(threads):
    piles = "".join("2 2 1 0 1 1 0 0 0 0\n0. 0. 1. 1. 1. 1. 1.\n0. %.1f %.1f 0. 90. 0. 0.\n" %
                    (4.0 * (i % 30 - 14.5), 4.0 * (i // 30 - 14.5)) for i in range(900))
    cases = [("VERTICAL", "9.0E7 0. 0. 0. 0. 0."), ("LATERAL Y", "4.5E7 2.7E6 0. 0. 0. 0."),
             ("LATERAL Z", "4.5E7 0. 0. 2.7E6 0. 0."), ("MOMENT ABOUT Y", "4.5E7 0. 0. 0. 2.0E9 0.")]
    section = "4 0 0 0 0\n" + "".join(case(threads, n, 0, l) for n, l in cases)
    return ("30 X 30 GROUP OF 16-IN PIPES, 4 FT APART\nSOFT CLAY OVER MEDIUM DENSE SAND, FOUR CASES\n"
            "OPTIONS\n1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0\nPILE CAP\n122.0 122.0 4.0 0.0 0.0 0\n"
            "LOAD CASES\n" + section + "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOADS\n0\n"
            "PILE ARRANGEMENT\n900\n" + piles + """PILE PROPERTIES
1
1 1
50 50.0 1
0.0 50.0 1
CROSS SECTIONS
1
0 0 0 0
'PIPE 16X0.5'
16. 15. 0. 0. 0. 0. 0. 0.
11.2E6 24.35 731.9 731.9 0. 1.64E10 4.33E6 2.63E5 29.0E6 0. 0
0 0 0.5 0 0
'NONE'
SOIL LAYERS
2
1 1
0.0 15.0
2 7
50. 250. 0. 0. 0. 0.020 0.5
50. 600. 0. 0. 0. 0.020 0.5
2 4
15.0 60.0
2 4
60. 0. 34. 60.
60. 0. 34. 60.
GENERATED L-S CURVES
0
GENERATED T-R CURVES
0
LOAD-SETTLEMENT CURVES
1
1 11
-120000. -1.00
-110000. -0.40
-90000.  -0.15
-50000.  -0.05
0.       0.
60000.   0.04
130000.  0.10
190000.  0.22
235000.  0.45
250000.  0.90
255000.  2.00
TORQUE-ROTATION CURVES
1
1 9
-1.10E6 -0.050
-1.05E6 -0.020
-0.85E6 -0.008
-0.50E6 -0.003
0.       0.
0.50E6  0.003
0.85E6  0.008
1.05E6  0.020
1.10E6  0.050
NONLINEAR SECTION DATA
1
1 0
1 0
""")


WORKLOADS = {"W1": w1, "W3": w3, "W4": w4}

if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in WORKLOADS:
        sys.exit("usage: bench/workloads.py {%s} THREADS [FILE]" % ",".join(WORKLOADS))
    text = WORKLOADS[sys.argv[1]](int(sys.argv[2]))
    if len(sys.argv) == 4:
        with open(sys.argv[3], "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
