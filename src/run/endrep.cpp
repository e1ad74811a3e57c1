#include "run/runmain.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "common/phase_times.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "io/file_access.h"
#include "io/format.h"

namespace pilecap {

namespace {

// A write failure found while flushing ends the run with 95 naming the file.
void check_channels(Model& m, std::int32_t& status) {
  for (int ch = io::Channels::kFirst; ch <= io::Channels::kLast; ++ch) {
    auto& c = m.channels[ch];
    if (!c.is_open()) continue;
    if (!c.flush() || c.failed()) channel_failure(m, status, ch);
  }
  if (!m.files.ProgressError.empty())
    m.fail(status, kStatusRunFile, {"    Names.dat RECORD 13: " + m.files.name(13), "    " + m.files.ProgressError});
}

// A status raised inside the analysis (a pile or soil code) brings no detail of its own: the
// case or combination it ended says where it stood.
std::string where_it_ended(const Model& m) {
  const std::int32_t comb = m.pileAnalysis.caseFlags.CurrentComb;
  if (comb > 0) return "    IN LOAD COMBINATION " + std::to_string(comb);
  const std::int32_t c = m.input.loadCaseTables.Running;
  if (c > 0) return "    IN LOAD CASE " + std::to_string(c);
  return "    BEFORE THE FIRST LOAD CASE";
}

void copy_case_summary(Model& m) {
  auto& sum = m.channels[18];
  auto& cs = m.channels[30];
  // The file holds only what this run wrote (it is emptied when opened): the copy reads
  // no more than that, so a device named here (/dev/zero, /dev/full) cannot feed it
  // without end, and it stops at the first read failure.
  const std::size_t budget = cs.bytes_written();
  cs.close();
  for (int i = 0; i < 4; ++i) sum.write_line({});
  sum.write_line(std::string(17, ' ') + "*****" + std::string(5, ' ') + "SUMMARY FOR LOAD CASES AND COMBINATIONS " +
                 std::string(5, ' ') + "*****");
  const std::string path = m.files.name(26);
  if (path.empty() || budget == 0) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  const std::string text = io::read_at_most(fd, budget);
  ::close(fd);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t stop = text.find('\n', at);
    if (stop == std::string::npos) stop = text.size();
    std::string line = text.substr(at, stop - at);
    at = stop + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto end = line.find_last_not_of(' ');
    // An all-blank line counts as one character; the field writer's end of line adds one more.
    const std::size_t n = end == std::string::npos ? 1 : end + 1;
    if (line.size() < n) line.resize(n, ' ');
    sum.append(std::string_view(line).substr(0, n));
    sum.append(" ");
    sum.end_line();
  }
}

}  // namespace

void ENDREP(Model& m, std::int32_t& status) {
  check_channels(m, status);

  auto& log = m.channels[10];
  log.message("    ");
  for (const auto& l : status_lines(status)) log.message(l);
  if (status == m.error.code && !m.error.detail.empty()) {
    for (const auto& l : m.error.detail) log.message(l);
  } else if (status != kStatusOk && status != kStatusStopped) {
    log.message(where_it_ended(m));
  }
  log.flush();
  TIMEREP(m);

  if (status == kStatusStopped) {
    for (int ch : {16, 18}) {
      m.channels[ch].message("     ");
      m.channels[ch].message("     *** ANALYSIS STOPPED BY USER ***");
    }
  }

  copy_case_summary(m);

  // The close order first, then the scratch channels it does not name. A failure
  // found only here still makes the run's status 95.
  auto close_channel = [&](int ch) { close_run_channel(m, status, ch); };
  for (int ch : {15, 16, 32, 18, 17, 10, 19, 14, 11, 20, 26, 27, 28, 29, 30, 33}) close_channel(ch);
  for (int ch = io::Channels::kFirst; ch <= io::Channels::kLast; ++ch) close_channel(ch);
}

}  // namespace pilecap
