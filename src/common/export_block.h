// One block of the curve export file (channel 28), built in memory and written whole.
// Every line of the block is one record: formatted text in the file's fixed layouts,
// or an unformatted record of the same items (32-bit integers, 64-bit reals). A writer
// that fails half way drops its block, so the file never holds a partial block.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io/unformatted.h"

namespace pilecap {

namespace io {
class Channel;
}

class ExportBlock {
 public:
  explicit ExportBlock(bool formatted) : formatted_(formatted) {}

  bool formatted() const { return formatted_; }
  bool empty() const { return records_ == 0; }
  std::size_t records() const { return records_; }

  // 3I10: file header, block headers and the p-y curve headers.
  void ints3(std::int32_t a, std::int32_t b, std::int32_t c);
  // I10,I10: the station flag of the load-settlement and torque-rotation blocks.
  void ints2(std::int32_t a, std::int32_t b);
  // I10,F10.4: a station and its abscissa.
  void station(std::int32_t j, double x);
  // 1P,I10,2(1X,G15.8): a curve point.
  void point(std::int32_t k, double a, double b);
  // 1P,10X,n(1X,G15.8): a pile-data line of at most six values.
  void values(std::span<const double> v);

  // Appends the block to the channel (nothing when empty) and starts a new one.
  void write_to(io::Channel& ch);

  // What the block holds: formatted text ('\n' after each record), or the unframed
  // payloads one after another with the end offset of each.
  const std::string& text() const { return text_; }
  const std::vector<std::byte>& bytes() const { return bytes_; }
  const std::vector<std::size_t>& record_ends() const { return ends_; }

 private:
  void end_record();

  bool formatted_;
  std::size_t records_ = 0;
  std::string text_;
  std::vector<std::byte> bytes_;
  std::vector<std::size_t> ends_;
  io::RecordBuilder rec_;
};

}  // namespace pilecap
