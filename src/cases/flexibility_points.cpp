#include "cases/flexibility_points.h"

#include <array>

#include "capstiff/capstrep.h"
#include "capstiff/capsumry.h"
#include "capstiff/flexdof.h"
#include "common/lceqld.h"
#include "common/run_files.h"
#include "io/format.h"

namespace pilecap {

namespace {

using Vec6 = std::array<double, 6>;

// The component of DOF p in the six-component load the solver call takes (the plane's
// third DOF is the moment about Z).
std::size_t load_component(std::int32_t p, bool plane) {
  return plane && p == 3 ? 5 : static_cast<std::size_t>(p - 1);
}

}  // namespace

void close_point_files(Model& m, std::int32_t& status) {
  EstimationPoints& ep = m.pileTables.estimationPoints;
  if (ep.PointFileOpen == 1) m.channels[12].close();
  ep.PointFileOpen = 0;
  close_run_channel(m, status, 24);
}

bool run_flexibility_case(Model& m, std::int32_t c, std::int32_t nc, std::int32_t& status,
                          const StiffnessCaseCalls& calls) {
  EstimationPoints& ep = m.pileTables.estimationPoints;
  const LoadCase& lc = m.input.loadCaseTables.Case[static_cast<std::size_t>(c - 1)];
  const std::int32_t analysis = m.runStatus.AnalysisType;
  const bool plane = analysis == 2;
  const std::int32_t dof = plane ? 3 : 6;
  const std::int32_t levels = ep.RowCount;
  ep.PointCount = dof + 1;
  io::Channel& log = m.channels[10];
  io::Channel& lines = m.channels[19];

  Vec6 load{};
  LCEQLD(m, c, load);
  // The case load as the DOF points see it (plane: the moment Z third).
  Vec6 caseLoad = load;
  if (plane) caseLoad = {load[0], load[1], load[5], 0.0, 0.0, 0.0};

  static const io::Format kTitle2("(/,/,5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
  static const io::Format kTitle("(5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
  for (int ch : {16, 18}) m.channels[ch].write(kTitle2, {});
  for (int ch : {14, 10}) m.channels[ch].write(kTitle, {});
  log.flush();
  // Started afresh for every case: the table reads this case's records only.
  if (!open_run_channel(m, status, 11, true, true)) {
    close_run_channel(m, status, 24);
    return false;
  }

  auto end_run = [&]() {
    close_point_files(m, status);
    ep.Mode = 0;
    return false;
  };
  const std::int32_t N = ep.PointCount;
  for (std::int32_t p = 1; p <= N; ++p) {
    m.pileAnalysis.EquivStiffMode = 0;
    ep.CurrentPoint = p;
    ep.CurrentLoop = 0;
    m.pileTables.stiffnessEstimation.HistoryCount = 0;
    CapSolution sol;
    if (p < N) {
      // A DOF point carries no distributed loads (the case loop has reset them).
      ep.Mode = 2;
      std::int32_t skip = 0;
      FLEXDOF(m, ep.Mode, p, analysis, levels, dof, caseLoad, skip);
      if (skip == 1) continue;
      if (!open_run_channel(m, status, 12)) return end_run();
      ep.PointFileOpen = 1;
      for (std::int32_t l = 1; l <= levels; ++l) {
        ep.CurrentLoop = l;
        Vec6 work{};
        work[load_component(p, plane)] = ep.Levels[static_cast<std::size_t>(l)] * caseLoad[static_cast<std::size_t>(p - 1)];
        static const io::Format kLog("(5X,'DOF : ',I5,' POINT : ',I5)");
        static const io::Format kLines("(6X,'DOF : ',I5,' POINT : ',I5)");
        log.write(kLog, {std::int64_t{p}, std::int64_t{l}});
        log.flush();
        lines.write(kLines, {std::int64_t{p}, std::int64_t{l}});
        if (!calls.solve(point_label(m, c, nc), work, sol)) return end_run();
      }
      CAPSUMRY(m, ep.Mode, p, levels, analysis, dof, ep.PointFileOpen, status);
      if (status != 0) return end_run();
      continue;
    }
    CAPSTREP(m, lc.EstimationTableOptions[0], lc.EstimationTableOptions[1], levels, dof, &ep.Levels[1], status);
    if (status != 0) return end_run();
    ep.Mode = 0;
    ep.CurrentLoop = 1;
    calls.load(load);
    Vec6 work = load;
    total_load_texts(m, true);
    if (!calls.solve(point_label(m, c, nc), work, sol)) return end_run();
  }
  m.channels[11].close();
  return true;
}

}  // namespace pilecap
