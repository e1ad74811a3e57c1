#include "capstiff/captstf.h"

#include <algorithm>

#include "capsol/assembly.h"
#include "capstiff/capsthd.h"
#include "capstiff/headk.h"
#include "common/field_writers.h"
#include "common/matvec6.h"
#include "common/units.h"
#include "io/format.h"
#include "pile/llp2d.h"
#include "pile/piletrm.h"

namespace pilecap {

namespace {

// The beam-column model of the run.
class RunHeads final : public HeadStiffness {
 public:
  void head(const Model& m, std::int32_t p, std::int32_t axialSwitch, std::array<double, 36>& H,
            WarningSink* trace) override {
    if (m.runStatus.AnalysisType == 2) {
      std::array<double, 9> h3;
      HEADK2D(m, p, axialSwitch, h3, trace);
      H.fill(0.0);
      std::copy(h3.begin(), h3.end(), H.begin());
    } else {
      HEADK(m, p, axialSwitch, H, trace);
    }
  }
};

// C := A B for 3x3 matrices by columns.
void mul3(const double* A, const double* B, double* C) {
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += A[k * 3 + i] * B[j * 3 + k];
      C[j * 3 + i] = s;
    }
}

}  // namespace

void sum_head_stiffness(Model& m, CapContext& c, std::int32_t axialSwitch, Matrix6& K, HeadStiffness* heads) {
  RunHeads run;
  HeadStiffness& hs = heads ? *heads : run;
  const bool plane = m.runStatus.AnalysisType == 2;
  const Model& cm = m;
  // Linear head matrices with no failure path: the loop neither counts its threads nor
  // keeps time, and the outcomes carry only the piles' traces, flushed in pile order.
  const PileSum how{36, PileClock::none, false, false, false};
  std::int32_t unused = 0;
  sum_piles(m, c, how, K.data(), unused, [&](std::int32_t p, PileWorkspace&, PileOutcome& out, double* slot) {
    std::array<double, 36> H;
    hs.head(cm, p, axialSwitch, H, &out.messages);
    if (plane) {
      Matrix3 T;
      plane_head_transfer(cm.pileTables, p, T);
      const double Tt[9] = {T[0], T[3], T[6], T[1], T[4], T[7], T[2], T[5], T[8]};
      double W[9], Kp[9];
      mul3(T.data(), H.data(), W);
      mul3(W, Tt, Kp);
      const double rows = cm.pileTables.PileRowCount[static_cast<std::size_t>(p - 1)];
      std::fill(slot, slot + 36, 0.0);
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) slot[m6(i, j)] = rows * Kp[(j - 1) * 3 + (i - 1)];
    } else {
      Matrix6 Ot, O, Rt, R, A, B;
      PILETRM(m.pileTables, p, Ot, O, Rt, R);
      // Kp0 = O' R' H R O.
      MATVEC6(A.data(), R.data(), O.data(), 6);
      MATVEC6(B.data(), H.data(), A.data(), 6);
      MATVEC6(A.data(), Rt.data(), B.data(), 6);
      MATVEC6(slot, Ot.data(), A.data(), 6);
    }
  });
}

void CAPTSTF(Model& m, CapContext& c, std::int32_t axialSwitch, std::int32_t n,
             std::int32_t p, double factor, const std::array<double, 6>& load, const std::array<double, 6>& D,
             Matrix6& K, HeadStiffness* heads) {
  const bool plane = m.runStatus.AnalysisType == 2;
  const int count = plane ? 3 : 6;
  static const io::Format kPiles("(5X,'NPILES=',I5)");
  m.channels[29].write(kPiles, {std::int64_t{m.pileTables.PileCount}});
  sum_head_stiffness(m, c, axialSwitch, K, heads);

  io::Channel& kmat = m.channels[24];
  kmat.write_line("     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i = 1; i <= count; ++i) {
    WRBLNK(kmat, 5);
    for (int j = 1; j <= count; ++j) WRREAL(kmat, 19, 5, K[m6(i, j)]);
    WREOL(kmat);
  }

  const StiffnessEstimationState& s = m.pileTables.stiffnessEstimation;
  ORIGREP(m, n, m.runStatus.AnalysisType, p, factor, s.Computed, s.Target, load, D);

  io::Channel &out = m.channels[16], &sum = m.channels[18];
  out.write_line("");
  out.write_line("          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *");
  sum.write_line("");
  sum.write_line("          * EQV. STIFFNESS MATRIX AT ORIGIN *");
  dof_heading(out, count);
  dof_heading(sum, count);
  for (int i = 1; i <= count; ++i) {
    for (io::Channel* ch : {&out, &sum}) {
      WRBLNK(*ch, 2);
      WRINT(*ch, 5, i);
      for (int j = 1; j <= count; ++j) WRREAL(*ch, 15, 5, OUTKIP(m, K[m6(i, j)]));
      WREOL(*ch);
    }
  }
  io::Channel& detail = m.channels[14];
  WRBLNK(detail, 14);
  for (int j = 1; j <= count; ++j) {
    WRREAL(detail, 18, 8, K[m6(j, j)]);
    WRBLNK(detail, 4);
  }
  WREOL(detail);
  for (int i = 1; i <= count; ++i) {
    WRBLNK(detail, 5);
    WRINT(detail, 5, i);
    WRBLNK(detail, 4);
    for (int j = 1; j <= count; ++j) {
      WRREAL(detail, 18, 8, K[m6(i, j)]);
      WRBLNK(detail, 4);
    }
    WREOL(detail);
  }
}

}  // namespace pilecap
