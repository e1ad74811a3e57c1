#include "common/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/status_messages.h"
#include "io/file_access.h"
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

namespace {

// Rewrites the progress file; only a regular file is written, and the open never
// blocks (a FIFO nobody reads is skipped like a file that cannot be opened).
void rewrite_progress(const Model& m, std::string_view first, std::string_view rest) {
  const std::string path = m.files.name(13);
  if (path.empty()) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // A device takes the text as it is; a full one (or a FIFO whose reader went away)
  // refuses it, and the run ends with that said.
  if (!regular) {
    const std::string text = std::string(first) + std::string(rest);
    ssize_t n;
    do {
      n = ::write(fd, text.data(), text.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0 && errno != EAGAIN && m.files.ProgressError.empty()) m.files.ProgressError = std::strerror(errno);
  }
  if (regular) {
    // The new text goes over the old one, and only a longer old text is cut to the
    // written length: the texts of one run are mostly of one length, and a truncation
    // to zero at every iteration costs a file-system transaction. The file ends up
    // holding exactly what was written.
    const std::string text = std::string(first) + std::string(rest);
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n < 0 && m.files.ProgressError.empty()) m.files.ProgressError = std::strerror(errno);
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    if (st.st_size > static_cast<off_t>(done) && ::ftruncate(fd, static_cast<off_t>(done)) != 0) {
      // The old text's tail stays until the next rewrite: a progress display, no result.
    }
  }
  ::close(fd);
}

}  // namespace

void write_progress(const Model& m, std::string_view text) {
  rewrite_progress(m, " " + std::string(text) + "\n", "\n");
}

void write_progress_text(const Model& m, std::string_view content) { rewrite_progress(m, content, {}); }

void channel_failure(Model& m, std::int32_t& status, int channel) {
  const io::Channel& c = m.channels[channel];
  m.fail(status, kStatusRunFile,
         {"    Names.dat RECORD " + std::to_string(record_of_channel(channel)) + ": " + c.path(),
          "    " + c.last_error()});
}

bool close_run_channel(Model& m, std::int32_t& status, int channel) {
  io::Channel& c = m.channels[channel];
  if (!c.is_open() || c.close()) return true;
  channel_failure(m, status, channel);
  return false;
}

int poll_stop(const Model& m) {
  const std::string path = m.files.name(18);
  if (path.empty()) return 0;
  // Opening creates a missing file empty, so the host finds one to write into; the
  // open never blocks, and only a regular file is read.
  // One descriptor serves the creation and the read: the run polls at every iteration.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  struct stat st {};
  // Only a regular file that holds something is read (O_NONBLOCK does not affect one).
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
    ::close(fd);
    return 0;
  }
  std::string text = io::read_at_most(fd, io::kStopRecordBytes);
  ::close(fd);
  return io::stop_value_of(path, std::move(text));
}

namespace {

template <class Open>
bool open_channel_by_record(Model& m, std::int32_t& status, int channel, Open open) {
  const int record = record_of_channel(channel);
  const std::string path = m.files.name(record);
  auto& ch = m.channels[channel];
  std::string reason;
  if (path.empty()) {
    reason = "no file name given";
  } else if (open(ch, path)) {
    return true;
  } else {
    reason = ch.last_error();
  }
  m.fail(status, kStatusRunFile,
         {"    Names.dat RECORD " + std::to_string(record) + ": " + path, "    " + reason});
  return false;
}

}  // namespace

bool open_run_channel(Model& m, std::int32_t& status, int channel, bool formatted, bool empty_now) {
  return open_channel_by_record(m, status, channel, [&](io::Channel& ch, const std::string& path) {
    return ch.open_write(path, formatted, empty_now);
  });
}

bool rewrite_run_channel(Model& m, std::int32_t& status, int channel) {
  return open_channel_by_record(m, status, channel,
                                [](io::Channel& ch, const std::string& path) { return ch.open_rewrite(path); });
}

}  // namespace pilecap
