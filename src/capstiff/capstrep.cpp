#include "capstiff/capstrep.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "capsol/matinv.h"
#include "capstiff/flex_scratch.h"
#include "common/field_writers.h"
#include "common/model.h"
#include "common/units.h"
#include "io/format.h"

namespace pilecap {

namespace {

using Matrix = std::array<double, 36>;

double& at(Matrix& K, std::int32_t i, std::int32_t j) { return K[static_cast<std::size_t>((i - 1) + 6 * (j - 1))]; }

// The column numbers of a heading: (j) for each column, or (j, j) for the diagonal labels.
void heading(io::Channel& ch, const io::Format& f, std::int32_t dof, bool twice) {
  std::array<io::Item, 12> items;
  std::size_t n = 0;
  for (std::int32_t j = 1; j <= dof; ++j) {
    items[n++] = std::int64_t{j};
    if (twice) items[n++] = std::int64_t{j};
  }
  ch.write(f, std::span<const io::Item>(items.data(), n));
}

const io::Format& full_heading(bool plane) {
  static const io::Format kPlane("(5X,' DOF ',4X,3(I9,9X))");
  static const io::Format kSpatial("(2X,'  DOF',6(I11,4X))");
  return plane ? kPlane : kSpatial;
}

const io::Format& diagonal_heading(bool plane) {
  static const io::Format kPlane("(13X,3(7X,'K',I1,I1,8X))");
  static const io::Format kSpatial("(7X,6(9X,'K',I1,I1,3X))");
  return plane ? kPlane : kSpatial;
}

void units_block(Model& m, io::Channel& ch, bool plane, bool diagonal, std::int32_t dof) {
  const UnitLabels& u = m.unitLabels;
  const std::string_view F3 = u.OutForce3(), L2 = u.SmallLength2(), dash = u.Dash(), rad = u.Radian(),
                         slash = u.Slash();
  static const io::Format kUnits("(/,4X,'UNITS')");
  ch.write(kUnits, {});
  if (diagonal) {
    heading(ch, diagonal_heading(plane), dof, true);
    static const io::Format kPlane("(18X,A3,A1,A2,12X,A3,A1,A2,10X,A3,A1,A2,A1,A3)");
    static const io::Format kSpatial(
        "(14X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A2,7X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3)");
    if (plane)
      ch.write(kPlane, {F3, slash, L2, F3, slash, L2, F3, dash, L2, slash, rad});
    else
      ch.write(kSpatial, {F3, slash, L2, F3, slash, L2, F3, slash, L2, F3, dash, L2, slash, rad, F3, dash, L2,
                          slash, rad, F3, dash, L2, slash, rad});
    return;
  }
  heading(ch, full_heading(plane), dof, false);
  static const io::Format kPlaneForce("(5X,I5,8X,A3,A1,A2,12X,A3,A1,A2,13X,A3,A1,A3)");
  static const io::Format kPlaneMoment("(5X,I5,10X,A3,15X,A3,11X,A3,A1,A2,A1,A3)");
  static const io::Format kSpatialForce(
      "(2X,I5,7X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A3,8X,A3,A1,A3,8X,A3,A1,A3)");
  static const io::Format kSpatialMoment(
      "(2X,I5,9X,A3,12X,A3,12X,A3,8X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3)");
  for (std::int32_t i = 1; i <= dof; ++i) {
    const std::int64_t row = i;
    if (plane && i < 3)
      ch.write(kPlaneForce, {row, F3, slash, L2, F3, slash, L2, F3, slash, rad});
    else if (plane)
      ch.write(kPlaneMoment, {row, F3, F3, F3, dash, L2, slash, rad});
    else if (i < 4)
      ch.write(kSpatialForce, {row, F3, slash, L2, F3, slash, L2, F3, slash, L2, F3, slash, rad, F3, slash, rad, F3,
                               slash, rad});
    else
      ch.write(kSpatialMoment, {row, F3, F3, F3, F3, dash, L2, slash, rad, F3, dash, L2, slash, rad, F3, dash, L2,
                                slash, rad});
  }
}

void table(Model& m, Matrix& K, bool plane, bool diagonal, std::int32_t dof) {
  io::Channel* const both[] = {&m.channels[16], &m.channels[18]};
  if (diagonal) {
    for (io::Channel* ch : both) {
      heading(*ch, diagonal_heading(plane), dof, true);
      WRBLNK(*ch, plane ? 24 : 7);
      for (std::int32_t j = 1; j <= dof; ++j) {
        if (plane) {
          WRREAL(*ch, 14, 5, OUTKIP(m, at(K, j, j)));
          WRBLNK(*ch, 4);
        } else {
          WRREAL(*ch, 15, 5, OUTKIP(m, at(K, j, j)));
        }
      }
      WREOL(*ch);
    }
    return;
  }
  for (io::Channel* ch : both) heading(*ch, full_heading(plane), dof, false);
  for (std::int32_t i = 1; i <= dof; ++i) {
    for (io::Channel* ch : both) {
      if (plane) {
        WRBLNK(*ch, 5);
        WRINT(*ch, 5, i);
        WRBLNK(*ch, 4);
        for (std::int32_t j = 1; j <= dof; ++j) {
          WRREAL(*ch, 14, 5, OUTKIP(m, at(K, i, j)));
          WRBLNK(*ch, 4);
        }
      } else {
        WRBLNK(*ch, 2);
        WRINT(*ch, 5, i);
        for (std::int32_t j = 1; j <= dof; ++j) WRREAL(*ch, 15, 5, OUTKIP(m, at(K, i, j)));
      }
      WREOL(*ch);
    }
  }
}

void not_estimated(Model& m, std::string labels) {
  labels.replace(labels.size() - 2, 2, "  ");
  static const io::Format kWarning(
      "(/,5X,'WARNING : STIFFNESS VALUES FOR COMPONENT(S): ',A,/,5X,'WERE NOT ESTIMATED SINCE THERE WAS ',"
      "'NO CONVERGENCE ON PILE CAP ','OR APPLIED FORCE AT CAP IS ZERO',/,5X,"
      "'VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)',/)");
  for (int ch : {18, 16}) m.channels[ch].write(kWarning, {std::string_view(labels)});
}

void detail_block(Model& m, Matrix& K, std::int32_t dof) {
  io::Channel& d = m.channels[14];
  WRBLNK(d, 14);
  for (std::int32_t j = 1; j <= dof; ++j) {
    WRREAL(d, 18, 8, at(K, j, j));
    WRBLNK(d, 4);
  }
  WREOL(d);
  for (std::int32_t i = 1; i <= dof; ++i) {
    WRBLNK(d, 5);
    WRINT(d, 5, i);
    WRBLNK(d, 4);
    for (std::int32_t j = 1; j <= dof; ++j) {
      WRREAL(d, 18, 8, at(K, i, j));
      WRBLNK(d, 4);
    }
    WREOL(d);
  }
}

// A marked DOF prints 1.0 in the report's force unit.
void unit_rule(Model& m, Matrix& K, std::int32_t dof, const std::array<std::int32_t, 6>& marked) {
  if (!(OUTKIP(m, 1.0) < 0.1)) return;
  for (std::int32_t j = 1; j <= dof; ++j)
    if (marked[static_cast<std::size_t>(j - 1)] != 0) at(K, j, j) = 1000.0 * at(K, j, j);
}

}  // namespace

bool flexibility_singular(const std::array<double, 36>& F, std::int32_t dof, const std::int32_t* marked) {
  double largest = 0.0;
  std::array<double, 6> columns{};
  for (std::int32_t j = 0; j < dof; ++j) {
    for (std::int32_t i = 0; i < dof; ++i) {
      const double v = F[static_cast<std::size_t>(i + 6 * j)];
      if (!std::isfinite(v)) return true;
      columns[static_cast<std::size_t>(j)] = std::max(columns[static_cast<std::size_t>(j)], std::fabs(v));
    }
    if (marked[j] == 0) largest = std::max(largest, columns[static_cast<std::size_t>(j)]);
  }
  for (std::int32_t j = 0; j < dof; ++j)
    if (columns[static_cast<std::size_t>(j)] == 0.0 || columns[static_cast<std::size_t>(j)] < kFlexColumnFloor * largest)
      return true;
  return false;
}

void CAPSTREP(Model& m, std::int32_t tableSwitch, std::int32_t diagonal, std::int32_t levels, std::int32_t dof,
              const double* factors, std::int32_t& status) {
  if (tableSwitch != 1) return;
  const bool plane = dof == 3;
  const bool diag = diagonal == 1;
  static const io::Format kTitle2("(/,/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  static const io::Format kTitle("(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  for (int ch : {16, 18}) m.channels[ch].write(kTitle2, {});
  for (int ch : {14, 10}) m.channels[ch].write(kTitle, {});
  m.channels[10].flush();
  m.channels[11].close();
  for (int ch : {16, 18}) units_block(m, m.channels[ch], plane, diag, dof);
  if (levels < 1) return;

  static const io::Format kFactor2("(/,4X,'   N:',I5,'  FACTOR :',F10.4)");
  static const io::Format kFactor("(4X,'   N:',I5,'  FACTOR :',F10.4)");
  static const io::Format kSingular(
      "(5X,'WARNING : FLEXIBILITY MATRIX IS SINGULAR,',/,5X,'NO STIFFNESS VALUES FOR THIS LEVEL')");
  std::array<double, 6> v{};
  for (std::int32_t l = 1; l <= levels; ++l) {
    Matrix K{};
    std::array<std::int32_t, 6> marked{};
    std::string labels;
    {
      FlexScratchReader reader(m, 11, status);
      if (!reader.ok()) return;
      for (std::int32_t p = 1; p <= dof; ++p) {
        for (std::int32_t k = 1; k <= levels; ++k) {
          if (!reader.next(k, false, v.data(), dof)) return;
          if (k != l) continue;
          if (v[static_cast<std::size_t>(p - 1)] == 1.0) {
            marked[static_cast<std::size_t>(p - 1)] = 1;
            labels += "K" + std::to_string(p) + std::to_string(p) + ", ";
          }
          for (std::int32_t i = 1; i <= dof; ++i)
            if (!diag || i == p) at(K, i, p) = v[static_cast<std::size_t>(i - 1)];
        }
      }
    }
    const bool singular = flexibility_singular(K, dof, marked.data());
    std::int32_t flag = 0;
    if (!singular) MATINV(K.data(), dof, 6, flag);

    const io::Item factor[] = {std::int64_t{l}, factors[l - 1]};
    for (int ch : {16, 18}) m.channels[ch].write(kFactor2, factor);
    m.channels[14].write(kFactor, factor);
    if (singular || flag != 0) {
      // No stiffness can be printed for a level whose flexibilities do not span every DOF.
      for (int ch : {16, 18, 14}) m.channels[ch].write(kSingular, {});
      continue;
    }
    if (!plane) detail_block(m, K, dof);
    unit_rule(m, K, dof, marked);
    table(m, K, plane, diag, dof);
    if (!labels.empty()) not_estimated(m, labels);
    if (plane) detail_block(m, K, dof);
  }
}

}  // namespace pilecap
