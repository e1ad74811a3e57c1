// Numbered channels (10-33): the run files named in Names.dat.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "io/format.h"

namespace pilecap::io {

class Channel {
 public:
  Channel() = default;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel() { close(); }

  // Opens `path` for writing without touching an existing file: its contents are
  // replaced at the first write (regular files only; a device is written as it is).
  // With `empty_now` a regular file is emptied at once instead. A missing file is
  // created at once. Returns false (and keeps errno text in last_error()) when the
  // file cannot be opened.
  bool open_write(const std::string& path, bool formatted = true, bool empty_now = false);
  // Opens `path` for writing over its contents from the start: nothing is emptied at
  // open or first write, and close() cuts a regular file to the bytes written (a file
  // never written keeps its contents). A file rewritten with text of about its old
  // length so costs no truncation to nothing, which file systems make far dearer than
  // the write itself (its blocks freed and allocated again, a flush forced at close).
  // Until the close, bytes of the old contents may follow the new ones.
  bool open_rewrite(const std::string& path, bool formatted = true);
  // Opens an existing file for reading (text).
  bool open_read(const std::string& path);
  // Closing a closed channel does nothing. Returns false when buffered data could not
  // be written.
  bool close();
  bool flush();
  // A channel open for writing starts over on an empty file, as a new open_write(path,
  // formatted, true) would, without reopening it: the buffer is handed to the file,
  // a regular file that holds anything is cut to nothing, and writing resumes at its
  // start. Returns false when the file cannot be emptied.
  bool empty_in_place();

  bool is_open() const { return fp_ != nullptr; }
  bool failed() const { return failed_; }          // a write or flush has failed
  const std::string& last_error() const { return error_; }
  const std::string& path() const { return path_; }
  bool formatted() const { return formatted_; }
  // Bytes handed to the file since it was opened for writing.
  std::size_t bytes_written() const { return written_; }

  // Whole record; continues a record left open by a non-advancing write.
  void write_line(std::string_view text);
  // Texts of whole lines, each ending in '\n', handed to the file in one call: the same
  // bytes as write_line of each line, without the copy into the stream's buffer. A
  // text that does not end its last line, or a record left open before, is written
  // line by line instead.
  void write_texts(std::span<const std::string_view> texts);
  // A message line: one blank then the text; an empty text gives an empty line.
  void message(std::string_view text);
  // A formatted write through a layout.
  void write(const Format& fmt, std::span<const Item> items, bool advance = true);
  void write(const Format& fmt, std::initializer_list<Item> items, bool advance = true) {
    write(fmt, std::span<const Item>(items.begin(), items.size()), advance);
  }
  // Appends raw text to the current record (field writers); end_line() finishes it.
  void append(std::string_view text);
  void end_line();
  bool line_open() const { return line_.open; }
  OpenLine& open_line() { return line_; }

  // One unformatted sequential record: 4-byte little-endian length before and after.
  void write_record(std::span<const std::byte> bytes);

  // Reading (text channels opened with open_read): the next line without its
  // terminator and trailing CR; false at end of file.
  bool read_line(std::string& out);
  // The rest of the file at once, appended to `out`; false when a read fails.
  bool read_rest(std::string& out);
  void rewind();

  std::mutex& mutex() { return mu_; }

 private:
  void raw(std::string_view bytes);
  void prepare_first_write();

  std::FILE* fp_ = nullptr;
  std::string path_;
  std::string error_;
  bool formatted_ = true;
  bool reading_ = false;
  bool truncate_pending_ = false;
  bool cut_at_close_ = false;  // open_rewrite on a regular file
  bool failed_ = false;
  std::size_t written_ = 0;
  OpenLine line_;
  std::mutex mu_;
};

// The channel table of one run. Writes to a channel that is not open are dropped.
class Channels {
 public:
  static constexpr int kFirst = 10;
  static constexpr int kLast = 33;
  Channel& operator[](int unit) { return table_.at(static_cast<std::size_t>(unit - kFirst)); }
  void close_all();

 private:
  std::array<Channel, kLast - kFirst + 1> table_;
};

}  // namespace pilecap::io
