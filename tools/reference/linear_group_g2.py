#!/usr/bin/env python3
"""Reference values of the linear pile group G2 (tests/cases/combinations_run_test.cpp) and of
the free pile under a linear load (tests/cases/dist_loads_run_test.cpp), worked out apart from
the engine.

The pile: EI = 3.0e7 * 2500 lb-in2, Es = 1000 lb/in2 at every node, n = 100 increments of
h = 12 in, torsion kt = 1e6 lb-in/rad. The beam EI y'''' + Es y = w in central differences from
the head (node 1) to the tip (node n+1), one fictitious node above the head and two below the
tip; the tip free of moment and shear; the head held at a deflection y0 and a slope s0. The head
force is the trapezoid sum of Es y - w (the ends with half weight), the head moment -EI y'' at the
head. A dense elimination in 45-digit decimal arithmetic.

G2: two such piles, heads at Z = +60 in and -60 in, fixed to the cap. By symmetry every
displacement is a sum of three independent parts (no axial force enters):
  case 1, Fy = 1e4 lb:  each pile half the force; DY = Ktt F / det / 2, thZ = -Kyt F / det / 2;
  case 2, Mx = 1e6 lb-in: thX = Mx / (2 kt + 2 * 60^2 Kyy);
  case 3, w = 60 - x/30 lb/in on pile 1 only: the half sum w/2 on both piles moves them with the
    load (DY = w0 / (2 Es), thZ = w1 / (2 Es)), the half difference twists the cap:
    thX = 60 Vw / (2 kt + 7200 Kyy), Vw the head force of a held pile under w.
Combination 1 = 1.5 case 1 - 0.8 case 2 + 1.7 case 3.
Run: python3 tools/references/linear_group_g2.py
"""
from decimal import Decimal as D, getcontext

getcontext().prec = 45

EI = D(30000000) * D(2500)
ES = D(1000)
H = D(12)
N = 100
KT = D(1000000)


def solve(a, b):
    n = len(b)
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p] = a[p], a[c]
        b[c], b[p] = b[p], b[c]
        for r in range(c + 1, n):
            f = a[r][c] / a[c][c]
            if f != 0:
                for k in range(c, n):
                    a[r][k] -= f * a[c][k]
                b[r] -= f * b[c]
    x = [D(0)] * n
    for r in range(n - 1, -1, -1):
        s = b[r] - sum(a[r][k] * x[k] for k in range(r + 1, n))
        x[r] = s / a[r][r]
    return x


def head_forces(y0, s0, w):
    m = N + 4
    a = [[D(0)] * m for _ in range(m)]
    b = [D(0)] * m
    # node k at column k (0 fictitious, 1 head, ..., n+1 tip, n+2, n+3 fictitious)
    a[0][1] = D(1)
    b[0] = y0
    a[1][2] = D(1)
    a[1][0] = D(-1)
    b[1] = 2 * H * s0
    h4 = H ** 4
    for j in range(2, N + 2):  # equations at nodes 2 .. n+1 (the head is held)
        r = j
        a[r][j - 2] += EI
        a[r][j - 1] += -4 * EI
        a[r][j] += 6 * EI + ES * h4
        a[r][j + 1] += -4 * EI
        a[r][j + 2] += EI
        b[r] = w((j - 1) * H) * h4
    # Tip (node n+1): zero moment and zero shear.
    t = N + 1
    a[N + 2][t - 1], a[N + 2][t], a[N + 2][t + 1] = D(1), D(-2), D(1)
    a[N + 3][t - 2], a[N + 3][t - 1], a[N + 3][t + 1], a[N + 3][t + 2] = D(-1), D(2), D(-2), D(1)
    y = solve(a, b)
    V = D(0)
    for j in range(1, N + 2):
        f = ES * y[j] - w((j - 1) * H)
        V += f / 2 if j in (1, N + 1) else f
    V *= H
    M = -EI * (y[0] - 2 * y[1] + y[2]) / (H * H)
    return V, M


def zero(_x):
    return D(0)


def main():
    Kyy, Myy = head_forces(D(1), D(0), zero)
    Kyt, Ktt = head_forces(D(0), D(1), zero)
    w = lambda x: D(60) - x / D(30)
    Vw, Mw = head_forces(D(0), D(0), w)
    print("Kyy %.10e  Kyt %.10e (moment of a unit deflection %.10e)  Ktt %.10e" % (Kyy, Kyt, Myy, Ktt))
    print("Vw %.10e  Mw %.10e  (held head under 60 -> 20 lb/in)" % (Vw, Mw))
    det = Kyy * Ktt - Kyt * Kyt
    F = D(10000)
    c1 = (Ktt * F / det / 2, D(0), -Kyt * F / det / 2)
    c2 = (D(0), D(1000000) / (2 * KT + 2 * 3600 * Kyy), D(0))
    w0, w1 = D(60), -D(1) / D(30)
    c3 = (w0 / ES / 2, 60 * Vw / (2 * KT + 7200 * Kyy), w1 / ES / 2)
    comb = tuple(D("1.5") * a - D("0.8") * b + D("1.7") * c for a, b, c in zip(c1, c2, c3))
    print("item             DY                 thX                thZ")
    for name, v in (("case 1", c1), ("case 2", c2), ("case 3", c3), ("combination 1", comb)):
        print("%-14s %.10e  %.10e  %.10e" % ((name,) + v))
    # The free pile under the same load (one pile, no cap load): the rigid motion y = w / Es.
    print("free pile: DY %.10e  thZ %.10e" % (w0 / ES, w1 / ES))


if __name__ == "__main__":
    main()
