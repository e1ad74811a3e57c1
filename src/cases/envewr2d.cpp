// The results writer of the plane analysis: the spatial writer's order, files and
// threads with three values per group, the plane cap table and pile-top table.
#include "cases/envewr2d.h"

#include "capsol/capsolv_report.h"
#include "cases/envewr.h"
#include "cases/pile_summary.h"
#include "common/field_writers.h"
#include "common/units.h"

namespace pilecap {

namespace {

void cap_line(io::Channel& ch, const Model& m, const double* v, bool kip) {
  WRBLNK(ch, 8);
  for (int i = 0; i < 3; ++i) WRREAL(ch, 18, 5, kip ? OUTKIP(m, v[i]) : v[i]);
  WREOL(ch);
}

void plane_cap_table(Model& m, const ResultSet& rs) {
  const UnitLabels& u = m.unitLabels;
  const std::string_view F4 = u.OutForce4(), F3 = u.OutForce3(), dash = u.Dash(), L2 = u.SmallLength2(),
                         rad = u.Radian();
  static const io::Format kTitle("(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  static const io::Format kLoadHead("(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  static const io::Format kLoads("(/,13X,'VERT. LOAD,',A4,4X,'HORI. LOAD,',A4,4X,'MOMENT,',A3,A1,A2)");
  static const io::Format kDispHead("(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  static const io::Format kDisps("(/,16X,'VERTICAL,',A2,6X,'HORIZONTAL,',A2,4X,'ROTATION,',A3)");
  for (int c : {16, 18}) {
    io::Channel& ch = m.channels[c];
    ch.write(kTitle, {});
    ch.write(kLoadHead, {});
    ch.write(kLoads, {F4, F4, F3, dash, L2});
    cap_line(ch, m, rs.CapLoad.data(), true);
    ch.write(kDispHead, {});
    ch.write(kDisps, {L2, L2, rad});
    cap_line(ch, m, rs.CapDisplacement.data(), false);
  }
  table_m_titles(m);
  detail_table(m, rs.CapLoad.data(), rs.CapDisplacement.data(), 3);
}

void plane_section_a(const Model& m, const PileWorkSet& w, ReportText& out) { section_a_values(m, w, out, 3); }

// The seven-column pile-top table of the results file.
void plane_pile_top(const Model& m, const PileWorkSet& w, ReportText& out) {
  const UnitLabels& u = m.unitLabels;
  const std::string_view L2 = u.SmallLength2(), F3 = u.OutForce3(), dash = u.Dash();
  static const io::Format kHeadG("(8X,'DISP.X,',A2,3X,'DISP.Y,',A2,5X,'SLOPE',5X,'FOR.X,',A3,3X,'FOR.Y,',A3,3X,"
                                 "'BM,',A3,A1,A2,3X,'STRESS,',A3,A1,A2,A2,A1,/)");
  static const io::Format kHeadL("(8X,'DISP.x,',A2,3X,'DISP.y,',A2,5X,'SLOPE',5X,'AXIAL,',A3,4X,'LAT,',A3,4X,"
                                 "'BM,',A3,A1,A2,3X,'STRESS,',A3,A1,A2,A2,A1,/)");
  auto row = [&](int disp, int force) {
    const auto hv = [&](int k) { return w.head[static_cast<std::size_t>(k - 1)]; };
    out.blanks(6);
    for (int k = disp; k < disp + 3; ++k) out.real(12, 4, hv(k));
    for (int k = force; k < force + 3; ++k) out.real(12, 4, OUTKIP(m, hv(k)));
    out.blanks(4);
    out.real(12, 4, OUTKIP(m, hv(7)));
    out.eol();
  };
  pile_top_global_title(out, w.pile);
  out.put(kHeadG, {L2, L2, F3, F3, F3, dash, L2, F3, u.Slash(), L2, u.Power(), u.Two()});
  row(1, 4);
  pile_top_local_title(out);
  out.put(kHeadL, {L2, L2, F3, F3, F3, dash, L2, F3, u.Slash(), L2, u.Power(), u.Two()});
  row(14, 17);
}

}  // namespace

void ENVEWR2D(Model& m, std::int32_t kind, std::int32_t which, std::int32_t& status) {
  static constexpr ResultForms kPlane{plane_cap_table, plane_section_a, write_head_records2d, plane_pile_top,
                                      TOPSUM2D, true};
  write_results(m, kind, which, status, kPlane);
}

}  // namespace pilecap
