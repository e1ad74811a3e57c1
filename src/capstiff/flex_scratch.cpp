#include "capstiff/flex_scratch.h"

#include <array>
#include <variant>

#include "common/model.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "io/free_reader.h"

namespace pilecap {

FlexScratchReader::FlexScratchReader(Model& m, int channel, std::int32_t& status)
    : m_(m), channel_(channel), status_(status) {
  if (status_ != 0) return;
  const std::string path = m_.files.name(record_of_channel(channel_));
  if (path.empty() || !m_.channels[channel_].open_read(path)) fail("CANNOT BE OPENED FOR READING");
}

FlexScratchReader::~FlexScratchReader() { close(); }

void FlexScratchReader::close() { m_.channels[channel_].close(); }

bool FlexScratchReader::fail(const std::string& reason) {
  const int record = record_of_channel(channel_);
  const char* what = channel_ == 11 ? "FLEXIBILITY SCRATCH FILE" : "POINT RESULTS SCRATCH FILE";
  m_.fail(status_, kStatusRunFile,
          {"    Names.dat RECORD " + std::to_string(record) + ": " + m_.files.name(record),
           "    " + std::string(what) + " NOT READ BACK IN FULL: " + reason});
  close();
  return false;
}

bool FlexScratchReader::next(std::int32_t expected, bool anySign, double* values, int n, std::int32_t* level) {
  if (status_ != 0) return false;
  ++record_;
  const std::string where = "LINE " + std::to_string(record_) + ": ";
  std::string line;
  if (!m_.channels[channel_].read_line(line)) return fail(where + "THE FILE ENDS");
  std::int32_t read = 0;
  std::array<io::Target, 8> targets;
  targets[0] = &read;
  for (int i = 0; i < n; ++i) {
    values[i] = 0.0;
    targets[static_cast<std::size_t>(i + 1)] = values + i;
  }
  io::FreeReader reader(m_.files.name(record_of_channel(channel_)), line);
  if (!reader.read(std::span<const io::Target>(targets.data(), static_cast<std::size_t>(n + 1)))) {
    const io::ReadError& e = reader.error();
    return fail(where + (e.kind == io::ReadError::Kind::EndOfFile ? "RECORD TOO SHORT"
                                                                  : "VALUE " + std::to_string(e.item) + " UNREADABLE"));
  }
  if (read != expected && !(anySign && read == -expected))
    return fail(where + "LEVEL " + std::to_string(read) + " WHERE " + std::to_string(expected) + " BELONGS");
  if (level != nullptr) *level = read;
  return true;
}

}  // namespace pilecap
