// Run-description file and the run files.
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "common/file_identity.h"
#include "io/file_access.h"

#include "common/run_files.h"
#include "common/status_messages.h"
#include "input/stages.h"

namespace pilecap {

namespace {

constexpr std::size_t kLongRecord = 256;
constexpr std::size_t kShortRecord = 12;

// Reads the 27 records of Names.dat; false when the file is missing, unreadable, short
// or not a regular file. The read is bounded: 27 records are a few kilobytes.
bool read_names(RunFileNames& names) {
  constexpr std::size_t kNamesLimit = std::size_t{1} << 20;
  std::string error;
  const int fd = io::open_regular_read("Names.dat", error);
  if (fd < 0) return false;
  bool failed = false;
  const std::string text = io::read_at_most(fd, kNamesLimit, &failed);
  ::close(fd);
  if (failed) return false;
  std::size_t at = 0;
  for (int r = 1; r <= kNamesRecords; ++r) {
    if (at >= text.size()) return false;
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t width = (r == 1 || r == 4) ? kShortRecord : kLongRecord;
    if (line.size() > width) line.resize(width);
    line.resize(width, ' ');
    names.Record[static_cast<std::size_t>(r)] = line;
  }
  return true;
}

// Two records naming one file would let one channel overwrite another's file or
// the input itself, so such a Names.dat is refused before anything is opened.
// Names.dat is read by the run too and joins the check. Files are compared by
// identity, not by the text of their names.
bool names_distinct(Model& m, std::int32_t& status) {
  std::vector<int> records{0};  // 0: Names.dat itself
  std::vector<std::string> names{"Names.dat"};
  for (int r = 5; r <= kNamesRecords; ++r) {
    std::string name = m.files.name(r);
    if (name.empty()) continue;
    records.push_back(r);
    names.push_back(std::move(name));
  }
  const std::optional<SharedFile> shared = first_shared_file(names);
  if (!shared) return true;
  const std::size_t e = shared->first, k = shared->second;
  const std::string r = std::to_string(records[k]);
  const std::string who = records[e] == 0 ? "Names.dat AND ITS RECORD " + r
                                          : "Names.dat RECORDS " + std::to_string(records[e]) + " AND " + r;
  const std::string both = names[e] == names[k] ? names[k] : names[e] + ", " + names[k];
  m.fail(status, kStatusRunFile, {"    " + who + " NAME ONE FILE: " + both});
  return false;
}

// The input and the stop-request file are read; a device or FIFO there would block
// or never end, so they are refused before anything is opened.
bool readable_types(Model& m, std::int32_t& status) {
  const std::string input = m.files.name(5);
  if (!input.empty() && io::exists_not_regular(input)) {
    m.fail(status, kStatusInputFile, {"    FILE " + input, "    Names.dat RECORD 5: not a regular file"});
    return false;
  }
  const std::string stop = m.files.name(18);
  if (!stop.empty() && io::exists_not_regular(stop)) {
    m.fail(status, kStatusRunFile, {"    Names.dat RECORD 18: " + stop, "    not a regular file"});
    return false;
  }
  return true;
}

void open_input(Model& m, std::int32_t& status) {
  const std::string path = m.files.name(5);
  if (path.empty() || !m.channels[15].open_read(path)) {
    std::vector<std::string> detail{"    FILE " + path};
    if (!path.empty() && m.channels[15].last_error() == "not a regular file")
      detail.push_back("    Names.dat RECORD 5: not a regular file");
    m.fail(status, kStatusInputFile, detail);
  }
}

// The moment-curvature text file is read by the echo; it is created empty when missing.
void open_text_input(Model& m, std::int32_t& status, int channel) {
  const int record = record_of_channel(channel);
  const std::string path = m.files.name(record);
  if (!path.empty()) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
    if (m.channels[channel].open_read(path)) return;
  }
  m.fail(status, kStatusRunFile,
         {"    Names.dat RECORD " + std::to_string(record) + ": " + path,
          "    " + (path.empty() ? std::string("no file name given") : m.channels[channel].last_error())});
}

}  // namespace

void RDNAMES(Model& m, std::int32_t& status) {
  m.runMarker.Mode = 2;
  m.HeadTransform = 1;

  if (!read_names(m.files)) {
    m.fail(status, kStatusNamesFile, {});
    return;
  }
  if (!names_distinct(m, status)) return;
  // A refused input or stop file still lets the reports open, so the log says why.
  if (readable_types(m, status)) open_input(m, status);
  for (int ch : {32, 16, 18, 17, 10, 19, 14, 20}) open_run_channel(m, status, ch);
  open_text_input(m, status, 33);

  write_progress(m, "- ANALYSIS STARTED");

  for (int ch : {26, 27, 29}) open_run_channel(m, status, ch);
  // A case summary left by an earlier run must not pass for this run's.
  open_run_channel(m, status, 30, true, true);

  if (status != 0) return;
  if (poll_stop(m) == 1) status = kStatusStopped;
}

}  // namespace pilecap
