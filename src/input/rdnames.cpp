// Run-description file and the run files.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "common/run_files.h"
#include "common/status_messages.h"
#include "input/stages.h"

namespace pilecap {

namespace {

constexpr std::size_t kLongRecord = 256;
constexpr std::size_t kShortRecord = 12;

// Reads the 27 records of Names.dat; false when the file is missing, unreadable or short.
bool read_names(RunFileNames& names) {
  std::error_code ec;
  if (std::filesystem::is_directory("Names.dat", ec)) return false;
  std::ifstream in("Names.dat", std::ios::binary);
  if (!in) return false;
  std::string line;
  for (int r = 1; r <= kNamesRecords; ++r) {
    if (!std::getline(in, line)) return false;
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
bool names_distinct(Model& m, std::int32_t& status) {
  std::map<std::string, int> seen;
  for (int r = 5; r <= kNamesRecords; ++r) {
    const std::string name = m.files.name(r);
    if (name.empty()) continue;
    const std::string key = std::filesystem::absolute(name).lexically_normal().string();
    auto [it, fresh] = seen.emplace(key, r);
    if (!fresh) {
      m.fail(status, kStatusRunFile,
             {"    Names.dat RECORDS " + std::to_string(it->second) + " AND " + std::to_string(r) +
                  " NAME ONE FILE: " + name});
      return false;
    }
  }
  return true;
}

void open_input(Model& m, std::int32_t& status) {
  const std::string path = m.files.name(5);
  if (path.empty() || !m.channels[15].open_read(path)) {
    m.fail(status, kStatusInputFile, {"    FILE " + path});
  }
}

// The moment-curvature text file is read by the echo; it is created empty when missing.
void open_text_input(Model& m, std::int32_t& status, int channel) {
  const int record = record_of_channel(channel);
  const std::string path = m.files.name(record);
  if (!path.empty()) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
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

  open_input(m, status);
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
