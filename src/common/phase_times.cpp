#include "common/phase_times.h"

#include <cmath>
#include <cstdint>

#include "io/format.h"

namespace pilecap {

namespace {

std::string i5(std::int64_t v) { return io::format_int(v, 5); }

}  // namespace

std::string execution_time_line(double t) {
  std::string line = "     Execution Time    :";
  if (!(t >= 0.0) || !std::isfinite(t)) t = 0.0;
  const auto s = static_cast<std::int64_t>(t);
  const auto ms = static_cast<std::int64_t>((t - static_cast<double>(s)) * 1000.0);
  if (t < 1.0) {
    line += i5(static_cast<std::int64_t>(t * 1000.0)) + " ms";
  } else if (t < 60.0) {
    line += i5(s) + " sec" + i5(ms) + " ms";
  } else if (t < 3600.0) {
    line += i5(s / 60) + " min" + i5(s % 60) + " sec" + i5(ms) + " ms";
  } else {
    const std::int64_t hours = s / 3600;
    line += io::format_int(hours, 8) + " hr" + i5(s / 60 - 60 * hours) + " min" + i5(s % 60) + " sec" + i5(ms) +
            " ms";
  }
  return line;
}

std::string processors_line(int used, int available) {
  return "     Number Processors :" + io::format_int(used, 3) + "/" + io::format_int(available, 2);
}

void TIMEREP(Model& m) {
  auto& log = m.channels[10];
  log.write_line(execution_time_line(m.runControl.RunTime));
  log.write_line(processors_line(m.runControl.ThreadsUsedRun, m.runControl.ThreadsAvailable));
}

void PHASETIM(Model& m, int printMode) {
  if (printMode != 0) return;
  auto& rc = m.runControl;
  auto& log = m.channels[10];
  log.write_line(execution_time_line(rc.PhaseTime));
  log.write_line(processors_line(rc.ThreadsUsedPhase, rc.ThreadsAvailable));
  rc.SerialTime = rc.PhaseTime - rc.ParallelTime - rc.PrintTime;
  log.write_line("     Serial processing :" + io::format_fixed(rc.SerialTime, 10, 3) + " sec");
  log.write_line("     Paral. processing :" + io::format_fixed(rc.ParallelTime, 10, 3) + " sec");
  log.write_line("     Print. processing :" + io::format_fixed(rc.PrintTime, 10, 3) + " sec");
}

}  // namespace pilecap
