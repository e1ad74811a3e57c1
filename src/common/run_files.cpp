#include "common/run_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "common/status_messages.h"
#include "io/free_reader.h"

namespace pilecap {

int record_of_channel(int channel) {
  switch (channel) {
    case 15: return 5;
    case 32: return 6;
    case 16: return 7;
    case 18: return 8;
    case 17: return 9;
    case 10: return 10;
    case 19: return 11;
    case 14: return 12;
    case 21: return 13;
    case 20: return 14;
    case 11: return 15;
    case 12: return 16;
    case 13: return 17;
    case 22: return 18;
    case 23: return 19;
    case 24: return 20;
    case 25: return 21;
    case 26: return 22;
    case 27: return 23;
    case 28: return 24;
    case 29: return 25;
    case 30: return 26;
    case 33: return 27;
    default: return 0;
  }
}

void write_progress(const Model& m, std::string_view text) {
  const std::string path = m.files.name(13);
  if (path.empty()) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return;
  out << ' ' << text << '\n';
  if (out) out << '\n';
}

void write_progress_text(const Model& m, std::string_view content) {
  const std::string path = m.files.name(13);
  if (path.empty()) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

int poll_stop(const Model& m) {
  const std::string path = m.files.name(18);
  if (path.empty()) return 0;
  // Opening creates a missing file empty, so the host finds one to write into.
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  ::close(fd);
  return io::read_stop_value(path);
}

bool open_run_channel(Model& m, std::int32_t& status, int channel, bool formatted, bool empty_now) {
  const int record = record_of_channel(channel);
  const std::string path = m.files.name(record);
  auto& ch = m.channels[channel];
  std::string reason;
  if (path.empty()) {
    reason = "no file name given";
  } else if (ch.open_write(path, formatted, empty_now)) {
    return true;
  } else {
    reason = ch.last_error();
  }
  m.fail(status, kStatusRunFile,
         {"    Names.dat RECORD " + std::to_string(record) + ": " + path, "    " + reason});
  return false;
}

}  // namespace pilecap
