#include "capstiff/capsumry.h"

#include <array>
#include <string>

#include "capstiff/flex_scratch.h"
#include "common/field_writers.h"
#include "common/model.h"
#include "common/units.h"
#include "io/format.h"

namespace pilecap {

namespace {

void load_heading(Model& m, bool plane, bool moment) {
  const UnitLabels& u = m.unitLabels;
  const std::string_view F3 = u.OutForce3(), L2 = u.SmallLength2(), dash = u.Dash(), rad = u.Radian();
  io::Channel& out = m.channels[16];
  if (plane) {
    static const io::Format kForce(
        "(/,5X,'    N',7X,'FORCE,',A3,5X,'VERT. DISP,',A2,4X,'HOR. DISP Y,',A2,4X,'ROTATION Z,',A3)");
    static const io::Format kMoment(
        "(/,5X,'    N',5X,'MOMENT,',A3,A1,A2,3X,'VERT. DISP,',A2,4X,'HOR. DISP Y,',A2,4X,'ROTATION Z,',A3)");
    if (moment)
      out.write(kMoment, {F3, dash, L2, L2, L2, rad});
    else
      out.write(kForce, {F3, L2, L2, rad});
    return;
  }
  static const io::Format kForce("(/,5X,'    N',5X,'FORCE,',A3,1X)");
  static const io::Format kMoment("(/,5X,'    N',2X,'MOMENT,',A3,A1,A2)");
  static const io::Format kDisps(
      "(15X,'DISP X,',A2,6X,'DISP Y,',A2,6X,'DISP Z,',A2,6X,'ROT X,',A3,6X,'ROT Y,',A3,6X,'ROT Z,',A3)");
  if (moment)
    out.write(kMoment, {F3, dash, L2});
  else
    out.write(kForce, {F3});
  out.write(kDisps, {L2, L2, L2, rad, rad, rad});
}

void flexibility_heading(Model& m, io::Channel& ch, bool plane, bool moment, std::int32_t p, std::int32_t dof) {
  const UnitLabels& u = m.unitLabels;
  const std::string_view F3 = u.OutForce3(), L2 = u.SmallLength2(), dash = u.Dash(), rad = u.Radian(),
                         slash = u.Slash();
  static const io::Format kNamesPlane("(/,5X,'    N',2X,3(9X,'S',I1,I1,6X))");
  static const io::Format kNamesSpatial("(/,5X,'    N',6(9X,'S',I1,I1,3X))");
  std::array<io::Item, 12> names;
  for (std::size_t i = 0; i < static_cast<std::size_t>(dof); ++i) {
    names[2 * i] = std::int64_t{static_cast<std::int64_t>(i + 1)};
    names[2 * i + 1] = std::int64_t{p};
  }
  ch.write(plane ? kNamesPlane : kNamesSpatial, std::span<const io::Item>(names.data(), 2 * static_cast<std::size_t>(dof)));
  if (plane) {
    static const io::Format kForce("(20X,A2,A1,A3,12X,A2,A1,A3,11X,A3,A1,A3,7X)");
    static const io::Format kMoment("(19X,A2,A1,A2,A1,A3,9X,A2,A1,A2,A1,A3,8X,A3,A1,A2,A1,A3,8X)");
    if (moment)
      ch.write(kMoment, {L2, slash, L2, dash, F3, L2, slash, L2, dash, F3, rad, slash, L2, dash, F3});
    else
      ch.write(kForce, {L2, slash, F3, L2, slash, F3, rad, slash, F3});
    return;
  }
  static const io::Format kForce("(9X,3(7X,A2,A1,A3,2X),6X,A3,A1,A3,2X,6X,A3,A1,A3,2X,6X,A3,A1,A3)");
  static const io::Format kMoment("(9X,3(5X,A2,A1,A2,A1,A3,1X),3(5X,A3,A1,A2,A1,A3))");
  if (moment)
    ch.write(kMoment, {L2, slash, L2, dash, F3, L2, slash, L2, dash, F3, L2, slash, L2, dash, F3,
                       rad, slash, L2, dash, F3, rad, slash, L2, dash, F3, rad, slash, L2, dash, F3});
  else
    ch.write(kForce, {L2, slash, F3, L2, slash, F3, L2, slash, F3, rad, slash, F3, rad, slash, F3, rad, slash, F3});
}

void no_convergence(io::Channel& ch, std::int32_t n) {
  static const io::Format kLine("(5X,I5,5X,'NO CONVERGENCE ON PILE CAP')");
  ch.write(kLine, {std::int64_t{-n}});
}

}  // namespace

void CAPSUMRY(Model& m, std::int32_t mode, std::int32_t p, std::int32_t levels, std::int32_t analysisType,
              std::int32_t dof, std::int32_t& openFlag, std::int32_t& status) {
  if (mode != 2) return;
  const bool plane = analysisType == 2;
  const bool moment = plane ? p >= 3 : p >= 4;
  const auto n = static_cast<std::size_t>(dof);
  m.channels[12].close();
  openFlag = 0;
  io::Channel& out = m.channels[16];
  io::Channel& sum = m.channels[18];
  io::Channel& detail = m.channels[14];
  std::array<double, 7> loadRecord{};
  std::array<double, 6> column{};
  {
    FlexScratchReader reader(m, 12, status);
    if (!reader.ok()) return;
    openFlag = 1;
    load_heading(m, plane, moment);
    for (std::int32_t l = 1; l <= levels; ++l) {
      std::int32_t level = 0;
      if (!reader.next(l, true, loadRecord.data(), dof + 1, &level)) break;
      const double F = loadRecord[0];
      const double* d = loadRecord.data() + 1;
      if (level < 1) {
        no_convergence(out, level);
      } else if (plane) {
        WRBLNK(out, 5);
        WRINT(out, 5, level);
        WRBLNK(out, 2);
        WRBLNK(out, 5);
        WRREAL(out, 14, 5, OUTKIP(m, F));
        WREOL(out);
        WRBLNK(out, 29);
        for (std::size_t i = 0; i < n; ++i) {
          WRREAL(out, 14, 5, d[i]);
          WRBLNK(out, 4);
        }
        WREOL(out);
      } else {
        WRBLNK(out, 5);
        WRINT(out, 5, level);
        WRREAL(out, 15, 5, OUTKIP(m, F));
        WREOL(out);
        WRBLNK(out, 10);
        for (std::size_t i = 0; i < n; ++i) WRREAL(out, 15, 5, d[i]);
        WREOL(out);
      }
      WRBLNK(detail, 5);
      WRINT(detail, 5, level);
      WRBLNK(detail, 4);
      for (double v : {F, d[p - 1]}) {
        WRREAL(detail, 18, 8, v);
        WRBLNK(detail, 4);
      }
      for (std::size_t i = 0; i < n; ++i) {
        WRREAL(detail, 18, 8, d[i]);
        WRBLNK(detail, 4);
      }
      WREOL(detail);
      if (!reader.next(l, true, column.data(), dof)) break;
    }
  }
  openFlag = 0;
  if (status != 0) return;

  for (io::Channel* ch : {&out, &sum}) flexibility_heading(m, *ch, plane, moment, p, dof);
  {
    FlexScratchReader reader(m, 12, status);
    if (!reader.ok()) return;
    openFlag = 1;
    for (std::int32_t l = 1; l <= levels; ++l) {
      std::int32_t level = 0;
      if (!reader.next(l, true, loadRecord.data(), dof + 1)) break;
      if (!reader.next(l, true, column.data(), dof, &level)) break;
      for (io::Channel* ch : {&out, &sum}) {
        if (level < 1) {
          no_convergence(*ch, level);
          continue;
        }
        WRBLNK(*ch, 5);
        if (plane) {
          WRINT(*ch, 5, level);
          WRBLNK(*ch, 2);
          WRBLNK(*ch, 5);
          for (std::size_t i = 0; i < n; ++i) {
            WRREAL(*ch, 14, 5, INKIP(m, column[i]));
            WRBLNK(*ch, 4);
          }
        } else {
          WRINT(*ch, 5, level);
          for (std::size_t i = 0; i < n; ++i) WRREAL(*ch, 15, 5, INKIP(m, column[i]));
        }
        WREOL(*ch);
      }
    }
  }
  openFlag = 0;
}

}  // namespace pilecap
