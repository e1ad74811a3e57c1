#include "io/channel.h"

#include "io/file_access.h"
#include "io/unformatted.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace pilecap::io {

namespace {
std::string errno_text(int e) { return std::strerror(e); }
}  // namespace

bool Channel::open_write(const std::string& path, bool formatted, bool empty_now) {
  close();
  path_ = path;
  formatted_ = formatted;
  reading_ = false;
  failed_ = false;
  error_.clear();
  line_ = OpenLine{};
  written_ = 0;
  // No O_TRUNC: a file the run never writes keeps its contents; a regular file is
  // emptied at its first write instead.
  // Non-blocking: a FIFO nobody reads fails at once instead of holding the run.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error_ = errno_text(errno);
    return false;
  }
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error_ = errno_text(errno);
    ::close(fd);
    return false;
  }
  fp_ = ::fdopen(fd, "w");
  if (fp_ == nullptr) {
    error_ = errno_text(errno);
    ::close(fd);
    return false;
  }
  truncate_pending_ = S_ISREG(st.st_mode);
  cut_at_close_ = false;
  if (empty_now) prepare_first_write();
  return true;
}

bool Channel::open_rewrite(const std::string& path, bool formatted) {
  if (!open_write(path, formatted, false)) return false;
  cut_at_close_ = truncate_pending_;
  truncate_pending_ = false;
  return true;
}

bool Channel::open_read(const std::string& path) {
  close();
  path_ = path;
  formatted_ = true;
  reading_ = true;
  cut_at_close_ = false;
  failed_ = false;
  error_.clear();
  line_ = OpenLine{};
  // A device or FIFO would block or never end: only regular files are read.
  const int fd = open_regular_read(path, error_);
  if (fd < 0) return false;
  fp_ = ::fdopen(fd, "r");
  if (fp_ == nullptr) {
    error_ = errno_text(errno);
    ::close(fd);
    return false;
  }
  return true;
}

void Channel::prepare_first_write() {
  if (!truncate_pending_) return;
  truncate_pending_ = false;
  // An empty file is left alone: a truncation can cost a file-system transaction even
  // when it frees nothing, and files such as the warning scratch file are emptied at
  // every iteration.
  struct stat st {};
  if (::fstat(::fileno(fp_), &st) == 0 && st.st_size == 0) return;
  if (::ftruncate(::fileno(fp_), 0) != 0 && !failed_) {
    failed_ = true;
    error_ = errno_text(errno);
  }
}

void Channel::raw(std::string_view bytes) {
  if (fp_ == nullptr || reading_) return;
  prepare_first_write();
  if (bytes.empty()) return;
  written_ += bytes.size();
  if (std::fwrite(bytes.data(), 1, bytes.size(), fp_) != bytes.size() && !failed_) {
    failed_ = true;
    error_ = errno_text(errno);
  }
}

bool Channel::flush() {
  if (fp_ == nullptr || reading_) return !failed_;
  std::lock_guard<std::mutex> lock(mu_);
  if (std::fflush(fp_) != 0 && !failed_) {
    failed_ = true;
    error_ = errno_text(errno);
  }
  return !failed_;
}

bool Channel::empty_in_place() {
  if (fp_ == nullptr || reading_) return false;
  std::lock_guard<std::mutex> lock(mu_);
  // An unfinished record belongs to the old contents and goes with them.
  line_ = OpenLine{};
  const bool written = written_ > 0;
  written_ = 0;
  // From here on the file is emptied as by open_write: a reader may look at it now.
  if (cut_at_close_) {
    cut_at_close_ = false;
    truncate_pending_ = true;
  }
  failed_ = false;
  error_.clear();
  // A regular file stays cut to nothing until something is written again: nothing to do
  // when this channel has written nothing since the last emptying, as in most iterations.
  if (!written && !truncate_pending_) return true;
  bool ok = std::fflush(fp_) == 0;
  if (ok) {
    struct stat st {};
    ok = ::fstat(::fileno(fp_), &st) == 0;
    if (ok && S_ISREG(st.st_mode)) {
      truncate_pending_ = true;
      prepare_first_write();
      ok = !failed_ && std::fseek(fp_, 0, SEEK_SET) == 0;
    }
  }
  if (!ok && !failed_) {
    failed_ = true;
    error_ = errno_text(errno);
  }
  return ok;
}

bool Channel::close() {
  if (fp_ == nullptr) return true;
  if (!reading_ && line_.open) {
    // An unfinished record is ended, as a Fortran close would.
    raw(line_.text);
    raw("\n");
    line_ = OpenLine{};
  }
  if (cut_at_close_ && written_ > 0 && !failed_) {
    // The old contents past the new text go; a file no longer than it needs nothing.
    struct stat st {};
    const bool flushed = std::fflush(fp_) == 0;
    if (!flushed || ::fstat(::fileno(fp_), &st) != 0 ||
        (static_cast<std::uintmax_t>(st.st_size) > written_ &&
         ::ftruncate(::fileno(fp_), static_cast<off_t>(written_)) != 0)) {
      failed_ = true;
      error_ = errno_text(errno);
    }
  }
  cut_at_close_ = false;
  bool ok = !failed_ || reading_;
  if (std::fclose(fp_) != 0 && !reading_) {
    if (!failed_) error_ = errno_text(errno);
    failed_ = true;
    ok = false;
  }
  fp_ = nullptr;
  truncate_pending_ = false;
  return ok;
}

void Channel::write_line(std::string_view text) {
  if (fp_ == nullptr || reading_) return;
  std::lock_guard<std::mutex> lock(mu_);
  if (line_.open) {
    if (!text.empty() && line_.pending_blanks > 0) line_.text.append(static_cast<std::size_t>(line_.pending_blanks), ' ');
    line_.text.append(text);
    raw(line_.text);
    line_ = OpenLine{};
  } else {
    raw(text);
  }
  raw("\n");
}

void Channel::write_texts(std::span<const std::string_view> texts) {
  if (fp_ == nullptr || reading_) return;
  const bool whole = std::all_of(texts.begin(), texts.end(),
                                 [](std::string_view t) { return t.empty() || t.back() == '\n'; });
  if (!whole || line_.open) {
    for (std::string_view t : texts) {
      if (t.empty()) continue;
      if (t.back() == '\n') t.remove_suffix(1);
      write_line(t);
    }
    return;
  }
  std::lock_guard<std::mutex> lock(mu_);
  prepare_first_write();
  // What the stream holds goes first, so the bytes keep their order.
  if (std::fflush(fp_) != 0) {
    if (!failed_) {
      failed_ = true;
      error_ = errno_text(errno);
    }
    return;
  }
  std::vector<iovec> iov;
  iov.reserve(texts.size());
  for (std::string_view t : texts)
    if (!t.empty()) iov.push_back(iovec{const_cast<char*>(t.data()), t.size()});
  const int fd = ::fileno(fp_);
  std::size_t next = 0;
  while (next < iov.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(iov.size() - next, IOV_MAX));
    const ssize_t n = ::writev(fd, iov.data() + next, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (!failed_) {
        failed_ = true;
        error_ = n < 0 ? errno_text(errno) : "nothing written";
      }
      return;
    }
    // A short write leaves the rest of a text: go on from there.
    auto left = static_cast<std::size_t>(n);
    written_ += left;
    while (next < iov.size() && left >= iov[next].iov_len) left -= iov[next++].iov_len;
    if (left > 0) {
      iov[next].iov_base = static_cast<char*>(iov[next].iov_base) + left;
      iov[next].iov_len -= left;
    }
  }
}

void Channel::message(std::string_view text) {
  if (text.empty()) {
    write_line({});
    return;
  }
  std::string s;
  s.reserve(text.size() + 1);
  s.push_back(' ');
  s.append(text);
  write_line(s);
}

void Channel::write(const Format& fmt, std::span<const Item> items, bool advance) {
  if (fp_ == nullptr || reading_) return;
  std::lock_guard<std::mutex> lock(mu_);
  fmt.write(line_, items, [this](std::string_view rec) {
    raw(rec);
    raw("\n");
  }, advance);
}

void Channel::append(std::string_view text) {
  if (fp_ == nullptr || reading_) return;
  std::lock_guard<std::mutex> lock(mu_);
  if (!text.empty() && line_.pending_blanks > 0) {
    line_.text.append(static_cast<std::size_t>(line_.pending_blanks), ' ');
    line_.pending_blanks = 0;
  }
  line_.text.append(text);
  line_.open = true;
}

void Channel::end_line() {
  if (fp_ == nullptr || reading_) return;
  std::lock_guard<std::mutex> lock(mu_);
  raw(line_.text);
  raw("\n");
  line_ = OpenLine{};
}

void Channel::write_record(std::span<const std::byte> bytes) {
  if (fp_ == nullptr || reading_) return;
  std::lock_guard<std::mutex> lock(mu_);
  const std::vector<std::byte> framed = frame_record(bytes);
  raw(std::string_view(reinterpret_cast<const char*>(framed.data()), framed.size()));
}

bool Channel::read_line(std::string& out) {
  out.clear();
  if (fp_ == nullptr || !reading_) return false;
  int c;
  bool any = false;
  while ((c = std::fgetc(fp_)) != EOF) {
    any = true;
    if (c == '\n') break;
    out.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return true;
}

bool Channel::read_rest(std::string& out) {
  if (fp_ == nullptr || !reading_) return false;
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp_)) > 0) out.append(buf, n);
  return std::ferror(fp_) == 0;
}

void Channel::rewind() {
  if (fp_ != nullptr) std::rewind(fp_);
}

void Channels::close_all() {
  for (auto& c : table_) c.close();
}

}  // namespace pilecap::io
