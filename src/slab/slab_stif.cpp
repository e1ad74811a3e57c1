// The element pass: element matrices, internal forces, spring items and pile springs.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/pile_loop.h"
#include "common/pile_state.h"
#include "slab/element.h"
#include "slab/element_items.h"
#include "slab/slab_lines.h"

namespace pilecap {

namespace {

constexpr double kSkip = 1.0E-30;

// One pile's contribution, evaluated before the element loop so that every pile is called once per pass
// in pile order; the element loop adds the stored blocks and emits the buffered trace lines.
struct PileSlot {
  Mat6 Kc{};  // C^T Kh C
  Vec6 Fc{};  // C^T Fh
  PileCallResult result;
  std::vector<std::string> trace;
};

std::string trace_row(const char* text, int row, const Mat6& A) {
  std::string s(text);
  s += slab_field_I(row, 5);
  for (int j = 0; j < 6; ++j) s += slab_field_E(A[static_cast<std::size_t>(j * 6 + row - 1)], 13, 5);
  return s;
}

SlabOutcome size_error(const char* what) {
  SlabOutcome o;
  o.kind = SlabOutcomeKind::model;
  o.message = std::string(what) + " is smaller than the model needs";
  return o;
}

}  // namespace

SlabOutcome SLABSTIF(const PlateModel& model, const SlabGauss& gauss, std::span<const double> ASDIS,
                     std::span<const double> TSDIS, std::span<double> ElementResidual,
                     std::span<double> ElementStiffness, std::vector<ElementRecord>& records,
                     SlabWork& work, PileSprings* piles, const PileIterationContext& context,
                     const SlabSinks& sinks) {
  SlabOutcome check = validate_mesh(model);
  if (!check.ok()) return check;
  check = validate_material(model);
  if (!check.ok()) return check;
  const SlabControl& c = model.control;
  if (gauss.NGAUS != c.NGAUS) {
    SlabOutcome o;
    o.kind = SlabOutcomeKind::model;
    o.message = "Gauss rule does not match NGAUS";
    return o;
  }
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);
  const std::size_t nevab = 6 * nn;
  const std::size_t nelem = static_cast<std::size_t>(c.NELEM);
  const std::size_t ntotv = 6 * static_cast<std::size_t>(c.NPOIN);
  if (ASDIS.size() < ntotv) return size_error("ASDIS");
  if (TSDIS.size() < ntotv) return size_error("TSDIS");
  if (ElementResidual.size() < nevab * nelem) return size_error("ElementResidual");
  if (ElementStiffness.size() < nevab * nevab * nelem) return size_error("ElementStiffness");
  if (!context.last_increment.empty() && context.last_increment.size() < ntotv)
    return size_error("the last increment");
  const bool pile_springs = c.pile_flag > 0 && !model.pile_heads.empty();
  if (pile_springs && piles == nullptr) {
    SlabOutcome o;
    o.kind = SlabOutcomeKind::model;
    o.message = "pile springs are on but no pile analysis is bound";
    return o;
  }
  records.assign(nelem, ElementRecord{});

  auto u_at = [&](std::size_t d) { return ASDIS[d] + TSDIS[d]; };
  auto emit = [&](const std::function<void(std::string_view)>& sink, const std::string& line) {
    if (sink) sink(line);
  };

  // Pile pre-pass, in pile order.
  const Mat6 C = slab_axis_change();
  const Mat6 Ct = transpose6(C);
  std::vector<PileSlot> slots;
  SlabOutcome pile_outcome;
  if (pile_springs) {
    slots.resize(model.pile_heads.size());
    // Each pile fills its own slot; with several threads every thread has its own element work area.
    const std::int32_t threads = std::max<std::int32_t>(1, piles->pass_threads());
    std::vector<SlabWork> works(threads > 1 ? static_cast<std::size_t>(threads) : 0);
    auto one = [&](std::int32_t pile, std::int32_t t) {
      const auto p = static_cast<std::size_t>(pile - 1);
      SlabWork& w = threads > 1 ? works[static_cast<std::size_t>(t)] : work;
      const PileHead& head = model.pile_heads[p];
      if (head.element < 1 || head.element > c.NELEM) return;  // located in no element
      PileSlot& slot = slots[p];
      const Vec6 up = plate_point_value(model, head.element, head.xi, head.eta, ASDIS, TSDIS, w);
      Vec6 dh;
      matvec6(dh, C, up);
      PileTangentContext tc;
      tc.iteration = context.iteration;
      if (!context.last_increment.empty()) {
        const Vec6 du = plate_point_value(model, head.element, head.xi, head.eta, context.last_increment, {}, w);
        matvec6(tc.head_increment, C, du);
      }
      slot.trace.push_back(slab_trace_vector("DDD  ", up));
      slot.trace.push_back(slab_trace_vector("DD2  ", dh));
      Mat6 Kh{};
      const PileCallResult rt = piles->tangent(pile, dh, tc, Kh);
      const Mat6 CtKh = matmul6(Ct, Kh);
      slot.Kc = matmul6(CtKh, C);
      for (int r = 1; r <= 6; ++r) slot.trace.push_back(trace_row("SS2  ", r, CtKh));
      for (int r = 1; r <= 6; ++r) slot.trace.push_back(trace_row("SS   ", r, slot.Kc));
      Vec6 Fh{};
      const PileCallResult rf = piles->force(pile, dh, Fh);
      matvec6(slot.Fc, Ct, Fh);
      slot.result.status = rt.status != 0 ? rt.status : rf.status;
      slot.result.pile_state = merge_pile_state(rt.pile_state, rf.pile_state);
    };
    const double seconds = run_pile_loop(piles->pass_team(), static_cast<std::int32_t>(slots.size()), threads, one);
    // The first failing pile in pile order names the outcome, whatever the thread count.
    for (std::size_t p = 0; p < slots.size(); ++p) {
      const PileSlot& slot = slots[p];
      if (slot.result.status != 0 || pile_state_failed(slot.result.pile_state)) {
        pile_outcome.kind = SlabOutcomeKind::pile;
        pile_outcome.pile = static_cast<std::int32_t>(p + 1);
        pile_outcome.status = slot.result.status;
        pile_outcome.pile_state = slot.result.pile_state;
        break;
      }
    }
    piles->end_pass(seconds);
  }

  const ElementBuckets dist(model.distributed_stiffnesses, c.NELEM);
  const ElementBuckets conc(model.concentrated_stiffnesses, c.NELEM);
  const ElementBuckets edge(model.edge_stiffnesses, c.NELEM);
  const ElementBuckets heads(model.pile_heads, c.NELEM);
  const FirstHolder first(model);
  std::vector<std::vector<std::int32_t>> nodal_at(nelem + 1);  // nodal stiffnesses by first holder
  for (std::size_t k = 0; k < model.nodal_stiffnesses.size(); ++k) {
    const std::int32_t n = model.nodal_stiffnesses[k].node;
    if (n < 1 || n > c.NPOIN) continue;
    const std::int32_t e = first.element[static_cast<std::size_t>(n)];
    if (e != 0) nodal_at[static_cast<std::size_t>(e)].push_back(static_cast<std::int32_t>(k));
  }

  std::vector<double> Kp(9 * nn * nn), Km(4 * nn * nn), ue(nevab);
  const std::int32_t ng = c.NGAUS;

  for (std::int32_t e = 1; e <= c.NELEM; ++e) {
    const std::size_t e0 = static_cast<std::size_t>(e - 1);
    double* K = ElementStiffness.data() + e0 * nevab * nevab;
    double* R = ElementResidual.data() + e0 * nevab;
    ElementRecord& rec = records[e0];
    auto var = [&](std::size_t i, std::size_t k) {  // global variable of local node i, dof k (0-based)
      return static_cast<std::size_t>(model.node(e, static_cast<std::int32_t>(i + 1)) - 1) * 6 + k;
    };

    // 1. Coordinates and centre.
    load_element_coordinates(model, e, work);
    SHAPEQ(0.0, 0.0, c.NNODE, work);
    double xc = 0.0, yc = 0.0;
    for (std::size_t i = 0; i < nn; ++i) {
      xc += work.shape[i] * work.elcod[i][0];
      yc += work.shape[i] * work.elcod[i][1];
    }
    // 2. Material.
    const SlabMaterial& mat = model.props[static_cast<std::size_t>(model.matno[e0] - 1)];
    DPLATE(mat, work);
    DMEMB(mat, work);
    const double t = mat.t;
    std::fill(Kp.begin(), Kp.end(), 0.0);
    std::fill(Km.begin(), Km.end(), 0.0);
    double Ip = 0.0;

    // 3. Integration, xi outer, eta inner.
    const std::size_t np = 3 * nn, nm = 2 * nn;
    std::int32_t g = 0;
    for (std::int32_t a = 0; a < ng; ++a) {
      for (std::int32_t b = 0; b < ng; ++b) {
        ++g;
        SHAPEQ(gauss.position[static_cast<std::size_t>(a)], gauss.position[static_cast<std::size_t>(b)], c.NNODE, work);
        double det = 0.0;
        if (!JACOB2(work, c.NNODE, g, det)) {
          for (const std::string& line : jacobian_halt_lines(e)) emit(sinks.report, line);
          SlabOutcome o;
          o.kind = SlabOutcomeKind::jacobian;
          o.pass = SlabPass::stiffness;
          o.element = e;
          return o;
        }
        const double dV = det * gauss.weight[static_cast<std::size_t>(a)] * gauss.weight[static_cast<std::size_t>(b)];
        BPLATE(c.NNODE, work);
        DBPLATE(c.NNODE, work);
        for (std::size_t j = 0; j < np; ++j)
          for (std::size_t i = 0; i < np; ++i) {
            double s = 0.0;
            for (int r = 0; r < 5; ++r) s += work.Bp[r][i] * work.DpBp[r][j];
            Kp[j * np + i] += s * dV;
          }
        const std::size_t gi = static_cast<std::size_t>(g - 1);
        for (std::size_t col = 0; col < np; ++col)
          for (std::size_t r = 0; r < 5; ++r) rec.DpBp[r + 5 * (col + 27 * gi)] = work.DpBp[r][col];
        const double f = t != 0.0 ? t * dV : dV;
        BMEMB(c.NNODE, work);
        DBMEMB(c.NNODE, work);
        for (std::size_t j = 0; j < nm; ++j)
          for (std::size_t i = 0; i < nm; ++i) {
            double s = 0.0;
            for (int r = 0; r < 3; ++r) s += work.Bm[r][i] * work.DmBm[r][j];
            Km[j * nm + i] += s * f;
          }
        for (std::size_t col = 0; col < nm; ++col)
          for (std::size_t r = 0; r < 3; ++r) rec.DmBm[r + 3 * (col + 18 * gi)] = work.DmBm[r][col];
        rec.gauss_xy[2 * gi] = work.gpcod[gi][0];
        rec.gauss_xy[2 * gi + 1] = work.gpcod[gi][1];
        const double dx = work.gpcod[gi][0] - xc, dy = work.gpcod[gi][1] - yc;
        Ip += dV * (dx * dx + dy * dy);
      }
    }

    // 4. Element matrix. The drilling term is fictitious: the shape function left from the last Gauss
    // point (with its sign) times G Ip / t, decoupled from u and v.
    std::fill(K, K + nevab * nevab, 0.0);
    auto Kat = [&](std::size_t r, std::size_t col) -> double& { return K[col * nevab + r]; };
    for (std::size_t i = 0; i < nn; ++i)
      for (std::size_t j = 0; j < nn; ++j) {
        for (std::size_t m = 0; m < 2; ++m)
          for (std::size_t q = 0; q < 2; ++q) Kat(6 * i + m, 6 * j + q) = Km[(2 * j + q) * nm + 2 * i + m];
        for (std::size_t m = 0; m < 3; ++m)
          for (std::size_t q = 0; q < 3; ++q) Kat(6 * i + 2 + m, 6 * j + 2 + q) = Kp[(3 * j + q) * np + 3 * i + m];
      }
    const double G = mat.E / (2.0 * (1.0 + mat.nu));
    for (std::size_t i = 0; i < nn; ++i) Kat(6 * i + 5, 6 * i + 5) = work.shape[i] * G * Ip / t;

    // 5. Internal forces with the full matrix, before any spring.
    for (std::size_t i = 0; i < nn; ++i)
      for (std::size_t k = 0; k < 6; ++k) ue[6 * i + k] = u_at(var(i, k));
    for (std::size_t r = 0; r < nevab; ++r) {
      double s = 0.0;
      for (std::size_t col = 0; col < nevab; ++col) s += Kat(r, col) * ue[col];
      R[r] -= s;
    }

    // 6. Nodal stiffnesses, in the first element that holds the node.
    for (std::int32_t k : nodal_at[static_cast<std::size_t>(e)]) {
      const NodalItem& it = model.nodal_stiffnesses[static_cast<std::size_t>(k)];
      const std::size_t i = static_cast<std::size_t>(first.local[static_cast<std::size_t>(it.node)] - 1);
      for (std::size_t q = 0; q < 6; ++q) {
        const std::size_t d = 6 * i + q;
        Kat(d, d) += it.values[q];
        R[d] -= it.values[q] * ue[d];
      }
    }
    // 7. Distributed stiffnesses, lumped with the weights of the integrated shape functions.
    for (std::int32_t idx = dist.start[static_cast<std::size_t>(e)]; idx < dist.start[static_cast<std::size_t>(e) + 1]; ++idx) {
      const ElementItem& it = model.distributed_stiffnesses[static_cast<std::size_t>(dist.items[static_cast<std::size_t>(idx)])];
      std::int32_t gg = 0;
      for (std::int32_t a = 0; a < ng; ++a)
        for (std::int32_t b = 0; b < ng; ++b) {
          ++gg;
          SHAPEQ(gauss.position[static_cast<std::size_t>(a)], gauss.position[static_cast<std::size_t>(b)], c.NNODE, work);
          double det = 0.0;
          JACOB2(work, c.NNODE, gg, det);  // the same points passed in step 3
          const double dV = det * gauss.weight[static_cast<std::size_t>(a)] * gauss.weight[static_cast<std::size_t>(b)];
          for (std::size_t i = 0; i < nn; ++i)
            for (std::size_t q = 0; q < 6; ++q) {
              if (std::fabs(it.values[q]) < kSkip) continue;
              const std::size_t d = 6 * i + q;
              const double kv = work.shape[i] * dV * it.values[q];
              Kat(d, d) += kv;
              R[d] -= kv * ue[d];
            }
        }
    }
    // 8. Concentrated stiffnesses.
    for (std::int32_t idx = conc.start[static_cast<std::size_t>(e)]; idx < conc.start[static_cast<std::size_t>(e) + 1]; ++idx) {
      const PointItem& it = model.concentrated_stiffnesses[static_cast<std::size_t>(conc.items[static_cast<std::size_t>(idx)])];
      SHAPEQ(it.xi, it.eta, c.NNODE, work);
      for (std::size_t i = 0; i < nn; ++i)
        for (std::size_t q = 0; q < 6; ++q) {
          if (std::fabs(it.values[q]) < kSkip) continue;
          const std::size_t d = 6 * i + q;
          const double kv = work.shape[i] * it.values[q];
          Kat(d, d) += kv;
          R[d] -= kv * ue[d];
        }
    }
    // 9. Edge stiffnesses along the item's own side.
    for (std::int32_t idx = edge.start[static_cast<std::size_t>(e)]; idx < edge.start[static_cast<std::size_t>(e) + 1]; ++idx) {
      const EdgeItem& it = model.edge_stiffnesses[static_cast<std::size_t>(edge.items[static_cast<std::size_t>(idx)])];
      if (it.side < 1 || it.side > 4 || it.dof < 1 || it.dof > 6) continue;
      std::int32_t local[3];
      side_nodes(it.side, local);
      const int count = c.NNODE > 4 ? 3 : 2;
      for (std::int32_t gp = 0; gp < ng; ++gp) {
        const double tg = gauss.position[static_cast<std::size_t>(gp)];
        double N[3], dN[3];
        side_shape(c.NNODE, tg, N, dN);
        double value = N[0] * it.values[0] + N[1] * it.values[1];
        if (count == 3) value += N[2] * it.values[2];
        const double q = value * gauss.weight[static_cast<std::size_t>(gp)] * side_length_factor(model, e, it.side, tg);
        for (int m = 0; m < count; ++m) {
          const std::size_t d = 6 * static_cast<std::size_t>(local[m] - 1) + static_cast<std::size_t>(it.dof - 1);
          const double kv = N[m] * q;
          Kat(d, d) += kv;
          R[d] -= kv * ue[d];
        }
      }
    }
    // 10. Pile springs, lumped on the diagonal node blocks with the weights N_i: block (r, c) of node i
    // receives -N_i Kc(c, r).
    if (pile_springs) {
      for (std::int32_t idx = heads.start[static_cast<std::size_t>(e)]; idx < heads.start[static_cast<std::size_t>(e) + 1]; ++idx) {
        const std::size_t p = static_cast<std::size_t>(heads.items[static_cast<std::size_t>(idx)]);
        const PileHead& head = model.pile_heads[p];
        const PileSlot& slot = slots[p];
        for (const std::string& line : slot.trace) emit(sinks.trace, line);
        SHAPEQ(head.xi, head.eta, c.NNODE, work);
        for (std::size_t i = 0; i < nn; ++i)
          for (std::size_t r = 0; r < 6; ++r)
            for (std::size_t col = 0; col < 6; ++col) {
              const double kc = slot.Kc[r * 6 + col];  // Kc(col, r)
              if (std::fabs(kc) < kSkip) continue;
              Kat(6 * i + r, 6 * i + col) -= work.shape[i] * kc;
            }
        for (std::size_t i = 0; i < nn; ++i)
          for (std::size_t q = 0; q < 6; ++q) {
            if (std::fabs(slot.Fc[q]) < kSkip) continue;
            R[6 * i + q] += work.shape[i] * slot.Fc[q];
          }
      }
    }
  }
  return pile_outcome;
}

}  // namespace pilecap
