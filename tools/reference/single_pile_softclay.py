#!/usr/bin/env python3
"""Independent nonlinear reference for examples/single_pile (one pile in soft clay).

Regenerate the checked-in table with
    python3 tools/reference/single_pile_softclay.py > tests/fixtures/references/single_pile_softclay.txt

Pure python3 (no numpy). Nothing here comes from the engine: the soil curves and the
beam-column are written from the published methods below, and only the conventions
that are this system's own choice are followed (listed under "Conventions").

The problem (examples/single_pile/single_pile.inp): a 24-in steel pipe, wall 0.5 in,
E = 29e6 psi, I = 2549 in4, 60 ft long, head at the ground surface, in one soft clay
layer: submerged unit weight 50 pcf, undrained strength 300 psf at the ground rising
linearly to 1000 psf at 70 ft, eps50 = 0.02, J = 0.5. One pile under a rigid cap with
no applied moment turns with the cap, so its head moment is zero: a free head.
  case 1: static loading, lateral 20 kips, axial 100 kips compression;
  case 2: cyclic loading, lateral 40 kips, no axial load;
  case 3: case 2 at 60 kips, a variant that takes the top nodes past 3 y50 (at 40 kips
          the cyclic curve is never left for its cyclic branch).
Every quantity is in lb and in (the engine's internal units).

Methods
- p-y curves: Matlock (1970), "Correlations for design of laterally loaded piles in
  soft clay", OTC 1204. pu = min((3 + gamma' x / c + J x / b) c b, 9 c b);
  y50 = 2.5 eps50 b; p = 0.5 pu (y / y50)^(1/3) up to 8 y50 and pu beyond (static).
  Cyclic: the same cubic parabola up to 3 y50; beyond it p = 0.72 pu when x >= x_r,
  and when x < x_r p falls linearly from 0.72 pu at 3 y50 to 0.72 pu x / x_r at
  15 y50 and stays there; x_r = 6 c b / (gamma' b + J c).
- Beam-column: EI y'''' + Q y'' + p(y) = 0 (Q the axial compression), Reese and
  Matlock's central finite differences (Reese, Cox and Koop 1968; Reese and Van Impe,
  "Single piles and pile groups under lateral loading", ch. 4): n increments of
  length h, nodes 0 (head) .. n (tip), one difference equation per real node and
  two imaginary nodes at each end, eliminated with the boundary conditions
      head: M = 0, EI y''' + Q y' = H (centred differences);
      tip:  M = 0, EI y''' + Q y' = 0.
  The soil enters as a secant modulus Es = p(|y|) / |y| per node (Reese's scheme);
  the secant iteration is run to a change of deflection below 1e-12 in (1e-9 in on
  the fine mesh), far below the comparison tolerance. The pentadiagonal system is
  solved by banded Gaussian elimination with a residual check.
  Summing the node equations with the two end rows halved turns the centred head
  shear condition into: the trapezoidal integral of the soil reaction equals H. The
  script prints that sum per case as a check of the solve.

Conventions of the system followed here (where the published method leaves a choice)
- The strength c and the unit weight gamma' are those at the node's own depth; gamma'
  is the mean effective unit weight from the ground to the node (constant here, so
  the same as the local value); x_r uses the node's own c (with c rising with depth
  x_r is a per-node value, not the root of the implicit equation).
- A node less than 1e-6 in below the ground surface gets no spring: the head node,
  which lies on the ground, carries no soil reaction, although the curve there is
  not zero (pu = 3 c b at the surface). It is a convention of the system, so it is
  followed. It matters on a coarse mesh: the head node stands for half an increment
  of surface soil, and with h = 1 ft leaving it out raises the head deflection of
  case 1 by 3.7 %, nearly all of the difference from the fine mesh.
- The axial force is the head axial load at every node (the pile has a typed-in
  load-settlement curve, so the axial distribution along the pile is not used), with
  compression positive and entering as + Q y'' (it softens the pile).
- The loading option: any option other than static takes the cyclic branch (the
  example's case 2 gives option 2).
- Printed signs follow the engine's detail file: deflection and soil reaction
  positive in the direction of the head load, moment M = EI y'' (the stored sign,
  opposite to the internal -EI y'').

Output: for each case and for the example's mesh (n = 60, h = 1 ft) and a mesh ten
times finer (n = 600), the head deflection, the largest |M| (value, node, depth) and
the deflection, moment and soil reaction at every 5 ft (every 5th node of the coarse
mesh, every 50th of the fine one).
"""

import sys

# ---- problem data, converted to lb and in ----------------------------------------
FT = 12.0
D = 24.0                       # in
EI = 29.0e6 * 2549.0           # lb-in2
LENGTH = 60.0 * FT             # in
GAMMA = 50.0 / 1728.0          # pci (submerged)
C_TOP = 300.0 / 144.0          # psi at the ground
C_BOT = 1000.0 / 144.0         # psi at 70 ft
C_DEPTH = 70.0 * FT            # in, depth of C_BOT
EPS50 = 0.02
J = 0.5

CASES = [
    # (number, name, lateral load lb, axial compression lb, cyclic)
    (1, "lateral 20 kips with 100 kips vertical, static", 20000.0, 100000.0, False),
    (2, "lateral 40 kips, cyclic", 40000.0, 0.0, True),
    # Case 2 at 40 kips keeps every node below 3 y50 = 3.6 in, on the parabola that the
    # static and cyclic curves share; at 60 kips the top 10 ft pass 3 y50 inside x_r, so
    # this variant of case 2 (the test edits the example's load) is the one that checks
    # the cyclic branch.
    (3, "lateral 60 kips, cyclic (case 2 at a larger load)", 60000.0, 0.0, True),
]

# Closure: the largest change of deflection between two secant iterations (in). The
# fine mesh stops at 1e-9 in: its nearly motionless deep nodes get very stiff secant
# springs (p ~ y^(1/3)), and the solve carries rounding noise of about 1e-10 in there.
TOLERANCE = {60: 1.0e-12, 600: 1.0e-9}
MAX_ITER = 5000


def strength(x):
    """Undrained strength (psi) at depth x (in): linear between the profile points."""
    return C_TOP + (C_BOT - C_TOP) * x / C_DEPTH


def soft_clay_p(x, y, cyclic):
    """Matlock soft clay: soil resistance (lb/in) at depth x (in) for deflection |y| (in)."""
    c = strength(x)
    pu = min((3.0 + GAMMA * x / c + J * x / D) * c * D, 9.0 * c * D)
    y50 = 2.5 * EPS50 * D
    y = abs(y)
    if not cyclic:
        if y >= 8.0 * y50:
            return pu
        return 0.5 * pu * (y / y50) ** (1.0 / 3.0)
    if y <= 3.0 * y50:
        return 0.5 * pu * (y / y50) ** (1.0 / 3.0)
    xr = 6.0 * c * D / (GAMMA * D + J * c)
    pc = 0.72 * pu
    if x >= xr:
        return pc
    pr = pc * x / xr
    if y >= 15.0 * y50:
        return pr
    return pc + (y - 3.0 * y50) * (pr - pc) / (12.0 * y50)


def secant_modulus(x, y, cyclic):
    if x < 1.0e-6:            # on the ground surface: no spring (system convention)
        return 0.0
    a = max(abs(y), 1.0e-14)
    return soft_clay_p(x, a, cyclic) / a


def solve_banded(rows, rhs):
    """Solves a pentadiagonal system. rows[i] = {column: coefficient}, |column - i| <= 2.
    Gaussian elimination with partial pivoting inside the band (upper width grows to 4)."""
    n = len(rows)
    kl, ku = 2, 4
    # band[i][k] holds A[i][i - kl + k], k = 0 .. kl + ku
    band = [[0.0] * (kl + ku + 1) for _ in range(n)]
    for i, r in enumerate(rows):
        for j, v in r.items():
            if abs(j - i) > 2:
                raise ValueError("row %d is not pentadiagonal" % i)
            band[i][j - i + kl] += v
    b = list(rhs)

    def get(i, j):
        k = j - i + kl
        return band[i][k] if 0 <= k <= kl + ku else 0.0

    def put(i, j, v):
        band[i][j - i + kl] = v

    for col in range(n):
        last = min(n - 1, col + kl)
        piv = max(range(col, last + 1), key=lambda i: abs(get(i, col)))
        if get(piv, col) == 0.0:
            raise ZeroDivisionError("singular beam-column system")
        hi = min(n - 1, col + kl + ku)
        if piv != col:
            for j in range(col, hi + 1):
                a, c = get(col, j), get(piv, j)
                if j - col + kl <= kl + ku:
                    put(col, j, c)
                if j - piv + kl <= kl + ku:
                    put(piv, j, a)
            b[col], b[piv] = b[piv], b[col]
        d = get(col, col)
        for i in range(col + 1, last + 1):
            f = get(i, col) / d
            if f == 0.0:
                continue
            for j in range(col, hi + 1):
                if j - i + kl <= kl + ku:
                    put(i, j, get(i, j) - f * get(col, j))
            b[i] -= f * b[col]
    x = [0.0] * n
    for i in range(n - 1, -1, -1):
        s = b[i]
        for j in range(i + 1, min(n - 1, i + kl + ku) + 1):
            s -= get(i, j) * x[j]
        x[i] = s / get(i, i)
    return x


def assemble(n, h, es, q, lateral):
    """Rows of the difference equations at nodes 0..n with the four imaginary nodes
    (-2, -1, n+1, n+2) eliminated through the end conditions."""
    r = EI / h ** 4          # bending term
    a = q / h ** 2           # axial term
    # Each imaginary node as an affine form of real nodes: ({node: coef}, constant).
    # Head, M = 0: y(-1) - 2 y(0) + y(1) = 0.
    ym1 = ({0: 2.0, 1: -1.0}, 0.0)
    # Head, EI (y(2) - 2 y(1) + 2 y(-1) - y(-2)) / (2 h^3) + Q (y(1) - y(-1)) / (2 h) = H:
    # y(-2) = y(2) - 2 y(1) + 2 y(-1) + (Q h^2 / EI) (y(1) - y(-1)) - 2 h^3 H / EI.
    k = q * h * h / EI
    ym2c = {2: 1.0, 1: -2.0 + k}
    for node, v in ym1[0].items():
        ym2c[node] = ym2c.get(node, 0.0) + (2.0 - k) * v
    ym2 = (ym2c, -2.0 * h ** 3 * lateral / EI)
    # Tip, M = 0: y(n+1) = 2 y(n) - y(n-1).
    yp1 = ({n: 2.0, n - 1: -1.0}, 0.0)
    # Tip, zero shear: y(n+2) - 2 y(n+1) + 2 y(n-1) - y(n-2) + (Q h^2 / EI)(y(n+1) - y(n-1)) = 0.
    yp2c = {n - 2: 1.0, n - 1: -2.0 + k}
    for node, v in yp1[0].items():
        yp2c[node] = yp2c.get(node, 0.0) + (2.0 - k) * v
    yp2 = (yp2c, 0.0)
    imaginary = {-2: ym2, -1: ym1, n + 1: yp1, n + 2: yp2}

    rows, rhs = [], []
    for j in range(n + 1):
        stencil = {j - 2: r, j - 1: -4.0 * r + a, j: 6.0 * r - 2.0 * a + es[j], j + 1: -4.0 * r + a, j + 2: r}
        row, b = {}, 0.0
        for node, v in stencil.items():
            if 0 <= node <= n:
                row[node] = row.get(node, 0.0) + v
            else:
                form, const = imaginary[node]
                for m, w in form.items():
                    row[m] = row.get(m, 0.0) + v * w
                b -= v * const
        rows.append(row)
        rhs.append(b)
    return rows, rhs, imaginary


def solve_case(n, lateral, q, cyclic):
    h = LENGTH / n
    depth = [j * h for j in range(n + 1)]
    y = [0.0] * (n + 1)
    es = [secant_modulus(x, 1.0e-3, cyclic) for x in depth]   # a start on the initial part of the curves
    for it in range(1, MAX_ITER + 1):
        rows, rhs, imaginary = assemble(n, h, es, q, lateral)
        ynew = solve_banded(rows, rhs)
        # residual of the linear solve, row by row against the size of the row's terms
        for row, b in zip(rows, rhs):
            terms = [v * ynew[c] for c, v in row.items()]
            if abs(sum(terms) - b) > 1e-9 * (sum(abs(t) for t in terms) + abs(b)):
                raise RuntimeError("banded solve residual %g" % abs(sum(terms) - b))
        change = max(abs(u - v) for u, v in zip(ynew, y))
        y = ynew
        es = [secant_modulus(x, v, cyclic) for x, v in zip(depth, y)]
        if it > 1 and change < TOLERANCE[n]:
            break
    else:
        raise RuntimeError("no closure after %d iterations" % MAX_ITER)

    def at(node):
        if 0 <= node <= n:
            return y[node]
        form, const = imaginary[node]
        return sum(w * y[m] for m, w in form.items()) + const

    moment = [EI * (at(j - 1) - 2.0 * at(j) + at(j + 1)) / (h * h) for j in range(n + 1)]
    reaction = [secant_modulus(x, v, cyclic) * v for x, v in zip(depth, y)]
    # equilibrium: half-weighted end nodes, the trapezoidal integral of the reaction
    total = sum(reaction[1:n]) * h + 0.5 * h * (reaction[0] + reaction[n])
    jmax = max(range(n + 1), key=lambda j: (abs(moment[j]), -j))
    return {
        "n": n, "h": h, "depth": depth, "y": y, "moment": moment, "reaction": reaction,
        "iterations": it, "balance": total, "jmax": jmax,
    }


def main():
    out = sys.stdout
    out.write("# Independent reference for examples/single_pile: free-headed pile in Matlock soft clay.\n")
    out.write("# Generated by tools/reference/single_pile_softclay.py (its header gives the methods and\n")
    out.write("# the conventions followed); regenerate with\n")
    out.write("#   python3 tools/reference/single_pile_softclay.py > tests/fixtures/references/single_pile_softclay.txt\n")
    out.write("# Units lb and in. Signs as on the detail file: y and p along the head load, M = EI y''.\n")
    out.write("# Records:\n")
    out.write("#   CASE <case> <n> <h in> <lateral lb> <axial lb> <static|cyclic>\n")
    out.write("#   HEAD <head deflection in>\n")
    out.write("#   MAXM <largest |M| lb-in, signed> <node> <depth in>\n")
    out.write("#   ROW <node> <depth in> <deflection in> <moment lb-in> <soil reaction lb/in>\n")
    out.write("#   END\n")
    out.write("# ROW records every 5 ft: every 5th node for n = 60, every 50th for n = 600.\n")
    for number, name, lateral, axial, cyclic in CASES:
        for n in (60, 600):
            s = solve_case(n, lateral, axial, cyclic)
            y50 = 2.5 * EPS50 * D
            beyond = sum(1 for v in s["y"] if abs(v) > 3.0 * y50)
            out.write("# case %d, %s; n = %d: %d secant iterations, trapezoidal sum of the soil "
                      "reaction %.6f lb, %d nodes beyond 3 y50\n"
                      % (number, name, n, s["iterations"], s["balance"], beyond))
            out.write("CASE %d %d %.1f %.1f %.1f %s\n" % (number, n, s["h"], lateral, axial,
                                                        "cyclic" if cyclic else "static"))
            out.write("HEAD %.10e\n" % s["y"][0])
            j = s["jmax"]
            out.write("MAXM %.10e %d %.4f\n" % (s["moment"][j], j, s["depth"][j]))
            every = n // 12
            for j in range(0, n + 1, every):
                out.write("ROW %d %.4f %.10e %.10e %.10e\n" % (
                    j, s["depth"][j], s["y"][j], s["moment"][j], s["reaction"][j]))
            out.write("END\n")


if __name__ == "__main__":
    main()
