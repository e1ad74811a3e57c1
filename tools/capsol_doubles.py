#!/usr/bin/env python3
"""Cap displacements of the solver-level linear doubles, worked out apart from the engine.

A plane row of n piles at head depth x, horizontal distance y and batter b from the
vertical answers a head displacement u = T^T d in its own axes with one pile's forces
f = k u, k = [[ka, 0, 0], [0, kl, c], [0, c, km]]; the cap stiffness is the sum of
n T k T^T, T with the columns (cos b, sin b, x sin b - y cos b), (-sin b, cos b,
x cos b + y sin b), (0, 0, 1). A dense solve of K d = load gives d.

Four vertical (or 1:4 outward battered in Y) spatial piles at (Y, Z) = (+-60, +-60) in
under a load in the X-Y plane answer as two such rows of two piles each: rows A and B
of tests/capsol/capsolv_test.cpp (components X, Y, rotation Z) are P-A and P-B here.
"""
import math

KA, KL, C, KM = 1e6, 5e4, 1e6, 5e7


def solve(a, b):
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for k in range(n):
        p = max(range(k, n), key=lambda i: abs(m[i][k]))
        m[k], m[p] = m[p], m[k]
        for i in range(k + 1, n):
            f = m[i][k] / m[k][k]
            for j in range(k, n + 1):
                m[i][j] -= f * m[k][j]
    x = [0.0] * n
    for i in reversed(range(n)):
        x[i] = (m[i][n] - sum(m[i][j] * x[j] for j in range(i + 1, n))) / m[i][i]
    return x


def cap_stiffness(rows):
    k = [[KA, 0, 0], [0, KL, C], [0, C, KM]]
    K = [[0.0] * 3 for _ in range(3)]
    for x, y, b, n in rows:
        c, s = math.cos(b), math.sin(b)
        T = [[c, -s, 0.0], [s, c, 0.0], [x * s - y * c, x * c + y * s, 1.0]]  # T[i][j], row i
        for i in range(3):
            for j in range(3):
                K[i][j] += n * sum(T[i][a] * k[a][bb] * T[j][bb] for a in range(3) for bb in range(3))
    return K


def main():
    load = [4e5, 4e4, 2e6]
    b = math.atan(0.25)
    cases = {
        "P-A": [(0.0, 60.0, 0.0, 2), (0.0, -60.0, 0.0, 2)],
        "P-B": [(0.0, 60.0, b, 2), (0.0, -60.0, -b, 2)],
    }
    for name, rows in cases.items():
        d = solve(cap_stiffness(rows), load)
        print(name, " ".join("%.9e" % v for v in d))


if __name__ == "__main__":
    main()
