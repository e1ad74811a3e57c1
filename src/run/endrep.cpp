#include "run/runmain.h"

#include <cstdint>

#include "common/phase_times.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "io/format.h"

namespace pilecap {

namespace {

// A write failure found while flushing ends the run with 95 naming the file.
void check_channels(Model& m, std::int32_t& status) {
  for (int ch = io::Channels::kFirst; ch <= io::Channels::kLast; ++ch) {
    auto& c = m.channels[ch];
    if (!c.is_open()) continue;
    if (!c.flush() || c.failed()) {
      const int record = record_of_channel(ch);
      m.fail(status, kStatusRunFile,
             {"    Names.dat RECORD " + std::to_string(record) + ": " + c.path(), "    " + c.last_error()});
    }
  }
}

void copy_case_summary(Model& m) {
  auto& sum = m.channels[18];
  auto& cs = m.channels[30];
  cs.close();
  for (int i = 0; i < 4; ++i) sum.write_line({});
  sum.write_line(std::string(17, ' ') + "*****" + std::string(5, ' ') + "SUMMARY FOR LOAD CASES AND COMBINATIONS " +
                 std::string(5, ' ') + "*****");
  const std::string path = m.files.name(26);
  if (path.empty() || !cs.open_read(path)) return;
  std::string line;
  while (cs.read_line(line)) {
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
  if (status == m.error.code) {
    for (const auto& l : m.error.detail) log.message(l);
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
  auto close_channel = [&](int ch) {
    auto& c = m.channels[ch];
    if (c.is_open() && !c.close()) {
      m.fail(status, kStatusRunFile,
             {"    Names.dat RECORD " + std::to_string(record_of_channel(ch)) + ": " + c.path(),
              "    " + c.last_error()});
    }
  };
  for (int ch : {15, 16, 32, 18, 17, 10, 19, 14, 11, 20, 26, 27, 28, 29, 30, 33}) close_channel(ch);
  for (int ch = io::Channels::kFirst; ch <= io::Channels::kLast; ++ch) close_channel(ch);
}

}  // namespace pilecap
