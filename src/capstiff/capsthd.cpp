#include "capstiff/capsthd.h"

#include <string>

#include "common/field_writers.h"
#include "common/units.h"
#include "io/format.h"

namespace pilecap {

namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace

void dof_heading(io::Channel& ch, int count) {
  WRBLNK(ch, 2);
  ch.append("  DOF");
  for (int j = 1; j <= count; ++j) {
    WRINT(ch, 11, j);
    WRBLNK(ch, 4);
  }
  WREOL(ch);
}

void CAPSTHD(Model& m, std::int32_t basis, std::int32_t analysisType) {
  const bool plane = analysisType == 2;
  const int count = plane ? 3 : 6;
  static const io::Format kTitle2("(/,/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  static const io::Format kTitle("(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  static const io::Format kTitle1("(/,5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  io::Channel &out = m.channels[16], &sum = m.channels[18];
  out.write(kTitle2, {});
  sum.write(kTitle2, {});
  m.channels[14].write(kTitle, {});
  m.channels[10].write(kTitle1, {});
  m.channels[10].flush();
  const std::string basisLine =
      blanks(5) + (basis == 0 ? "- BASED ON TOTAL APPLIED LOAD  " : "- BASED ON TARGET DEFLECTION   ");
  out.write_line(basisLine);
  sum.write_line(basisLine);
  out.write_line("");
  out.write_line("    UNITS, LOAD AND DISP");

  const UnitLabels& u = m.unitLabels;
  const std::string F(u.OutForce3()), L(u.SmallLength2()), RAD(u.Radian()), dash(u.Dash());
  const std::string slash = "/";
  const int forces = plane ? 2 : 3, moments = plane ? 1 : 3;
  std::string load = "   LOAD   ", disp = "   DISP   ";
  for (int i = 0; i < forces; ++i) load += blanks(6) + F + blanks(6);
  for (int i = 0; i < moments; ++i) load += blanks(4) + F + dash + L + blanks(5);
  for (int i = 0; i < forces; ++i) disp += blanks(6) + L + blanks(7);
  for (int i = 0; i < moments; ++i) disp += blanks(6) + RAD + blanks(6);
  out.write_line(load);
  sum.write_line(load);
  out.write_line(disp);
  sum.write_line(disp);

  const std::string FL = F + slash + L, FR = F + slash + RAD, FLR = F + dash + L + slash + RAD;
  for (io::Channel* ch : {&out, &sum}) {
    ch->write_line("");
    ch->write_line("    UNITS, STIFFNESS");
    dof_heading(*ch, count);
    for (int i = 1; i <= count; ++i) {
      const bool rotation = plane ? i == 3 : i >= 4;
      std::string s = blanks(2) + io::format_int(i, 5) + blanks(3);
      if (plane) {
        s += rotation ? blanks(6) + F + blanks(12) + F + blanks(8) + FLR
                      : blanks(4) + FL + blanks(9) + FL + blanks(9) + FR;
      } else {
        s += rotation ? blanks(6) + F + blanks(12) + F + blanks(12) + F + blanks(8) + FLR + blanks(5) + FLR +
                            blanks(5) + FLR
                      : blanks(4) + FL + blanks(9) + FL + blanks(9) + FL + blanks(9) + FR + blanks(8) + FR +
                            blanks(8) + FR;
      }
      ch->write_line(s);
    }
  }
}

void TGTREP(Model& m, int unit, std::int32_t n, std::int32_t analysisType, std::int32_t& dof, double computed,
            double target) {
  const auto& row = m.pileTables.estimationPoints.Levels;
  if (row[static_cast<std::size_t>(n + 1)] == 0.0) return;
  dof = static_cast<std::int32_t>(row[static_cast<std::size_t>(n + 2)]);
  io::Channel& ch = m.channels[unit];
  const std::string L(m.unitLabels.SmallLength2());
  const bool plane = analysisType == 2;
  const char* label = nullptr;
  bool length = true;
  switch (dof) {
    case 1: label = "  DISPLACEMENT X,"; break;
    case 2: label = "  DISPLACEMENT Y,"; break;
    case 3:
      label = plane ? "      ROTATION Z," : "  DISPLACEMENT Z,";
      length = !plane;
      break;
    case 4: label = "      ROTATION X,"; length = false; break;
    case 5: label = "      ROTATION Y,"; length = false; break;
    case 6: label = "      ROTATION Z,"; length = false; break;
    default: break;
  }
  if (label) {
    ch.append(blanks(5));
    ch.append(label);
    ch.append("  TARGET =");
    WRREAL(ch, 13, 5, target);
    if (length) ch.append(" " + L);
  }
  ch.append(" , COMPUTED =");
  WRREAL(ch, 13, 5, computed);
  if (dof < 3 || (dof == 3 && !plane)) ch.append(" " + L);
  WREOL(ch);
}

void ORIGREP(Model& m, std::int32_t n, std::int32_t analysisType, std::int32_t p, double factor, double computed,
             double target, const std::array<double, 6>& load, const std::array<double, 6>& D) {
  const int count = analysisType == 2 ? 3 : 6;
  static const io::Format kSum("(/,4X,'   N:',I5,'  FACTOR :',F10.4)");
  static const io::Format kDetail("(4X,'    1','   N:',I5,'  FACTOR :',F10.4)");
  m.channels[18].write(kSum, {std::int64_t{p}, factor});
  io::Channel& detail = m.channels[14];
  detail.write(kDetail, {std::int64_t{p}, factor});
  std::int32_t dof = 0;
  TGTREP(m, 16, n, analysisType, dof, computed, target);
  TGTREP(m, 18, n, analysisType, dof, computed, target);
  auto detail_line = [&](const std::array<double, 6>& v) {
    WRBLNK(detail, 7);
    for (int i = 0; i < count; ++i) {
      WRREAL(detail, 18, 8, v[static_cast<std::size_t>(i)]);
      WRBLNK(detail, 5);
    }
    WREOL(detail);
  };
  detail.write_line("       * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  detail_line(load);
  detail.write_line("       * DISPLACEMENT OF PILE CAP AT ORIGIN *");
  detail_line(D);
  for (int unit : {16, 18}) {
    io::Channel& ch = m.channels[unit];
    ch.append("   LOAD");
    for (int i = 0; i < count; ++i) WRREAL(ch, 15, 5, OUTKIP(m, load[static_cast<std::size_t>(i)]));
    WREOL(ch);
    ch.append("   DISP");
    for (int i = 0; i < count; ++i) WRREAL(ch, 15, 5, D[static_cast<std::size_t>(i)]);
    WREOL(ch);
  }
}

}  // namespace pilecap
