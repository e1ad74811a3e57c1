#!/usr/bin/env python3
"""Head stiffness of a pile rebuilt as a beam-column chain on nodal springs, computed
independently of the engine's tip-to-head sweep: each bending plane is assembled as one
dense matrix (Hermite elements with the entries of the element table, end 1 the lower
node, nodal springs on the lateral DOFs) and condensed onto the head by a single Schur
complement. Prints the table that tests/capstiff/headk_test.cpp checks (plane 1,
lateral y with rotation z; plane 2 has the same values with the coupling negated).

Usage: python3 tools/reference/headk_reference.py > tests/fixtures/references/headk_reference.txt
"""


def element(EI, L, P, switch):
    """Plane-1 block of the element table: (v_lower, t_lower, v_upper, t_upper)."""
    L2, L3 = L * L, L * L * L
    k = [[0.0] * 4 for _ in range(4)]

    def put(i, j, v):
        k[i][j] += v
        if i != j:
            k[j][i] += v

    put(0, 0, 12 * EI / L3)
    put(2, 2, 12 * EI / L3)
    put(0, 2, -12 * EI / L3)
    put(0, 1, -6 * EI / L2)
    put(0, 3, -6 * EI / L2)
    put(1, 2, 6 * EI / L2)
    put(2, 3, 6 * EI / L2)
    put(1, 1, 4 * EI / L)
    put(3, 3, 4 * EI / L)
    put(1, 3, 2 * EI / L)
    if switch == 1:
        put(0, 0, -P / L)
        put(2, 2, -P / L)
        put(0, 2, P / L)
        put(0, 1, P / 10)
        put(0, 3, P / 10)
        put(1, 2, -P / 10)
        put(2, 3, -P / 10)
        put(1, 1, -2 * P * L / 15)
        put(3, 3, -2 * P * L / 15)
        put(1, 3, P * L / 30)
    return k


def head(EI, h, S, P=0.0, switch=0):
    """(Kvv, Kvt, Ktt) at node 1 of a chain with springs S[0..n] (node 1 first)."""
    n = len(S) - 1
    N = 2 * (n + 1)
    K = [[0.0] * N for _ in range(N)]
    for k in range(1, n + 1):  # element k joins node k (upper) and k+1 (lower)
        lower, upper = k + 1, k
        dofs = [2 * (lower - 1), 2 * (lower - 1) + 1, 2 * (upper - 1), 2 * (upper - 1) + 1]
        ke = element(EI, h, P, switch)
        for a in range(4):
            for b in range(4):
                K[dofs[a]][dofs[b]] += ke[a][b]
    for j in range(n + 1):
        K[2 * j][2 * j] += S[j]
    # Schur complement onto DOFs 0, 1 (head): Khh - Khi Kii^-1 Kih, by Gaussian
    # elimination of the interior block with partial pivoting.
    m = N - 2
    A = [[K[2 + i][2 + j] for j in range(m)] + [K[2 + i][0], K[2 + i][1]] for i in range(m)]
    for c in range(m):
        p = max(range(c, m), key=lambda r: abs(A[r][c]))
        A[c], A[p] = A[p], A[c]
        for r in range(m):
            if r != c and A[r][c] != 0.0:
                f = A[r][c] / A[c][c]
                for q in range(c, m + 2):
                    A[r][q] -= f * A[c][q]
    X = [[A[i][m + t] / A[i][i] for t in range(2)] for i in range(m)]  # Kii^-1 Kih
    out = []
    for a, b in ((0, 0), (0, 1), (1, 1)):
        s = K[a][b] - sum(K[a][2 + i] * X[i][b] for i in range(m))
        out.append(s)
    return out


def springs(n, k, h):
    S = [k * h] * (n + 1)
    S[0] *= 0.5
    S[-1] *= 0.5
    return S


def main():
    rows = [
        ("EI 1e6, springs 400 h, h 1, n 100", head(1e6, 1.0, springs(100, 400.0, 1.0))),
        ("EI 1e6, springs 400 h, h 0.5, n 200", head(1e6, 0.5, springs(200, 400.0, 0.5))),
        ("EI 1e8, h 1, n 4, S = (10, 20, 20, 20, 10)", head(1e8, 1.0, [10, 20, 20, 20, 10])),
        ("EI 1e6, h 2, n 1, S = (50, 70)", head(1e6, 2.0, [50, 70])),
        ("fixture pile", head(7.5e10, 12.0, springs(100, 1000.0, 12.0))),
        ("fixture pile, P = 1e5", head(7.5e10, 12.0, springs(100, 1000.0, 12.0), 1e5, 1)),
        ("fixture pile, P = -1e5", head(7.5e10, 12.0, springs(100, 1000.0, 12.0), -1e5, 1)),
    ]
    for name, (kvv, kvt, ktt) in rows:
        print(f"{name:45s} {kvv:.10g} {kvt:.10g} {ktt:.10g}")
    kvv, kvt, ktt = rows[4][1]
    kr = 1e9
    a = ktt + kr
    print(f"{'fixture pile, code 3, kr = 1e9':45s} {kvv - kvt * kvt / a:.10g} {kvt * kr / a:.10g} {kr - kr * kr / a:.10g}")
    print(f"{'fixture pile, code 1':45s} {kvv - kvt * kvt / ktt:.10g} 0 0")


if __name__ == "__main__":
    main()
