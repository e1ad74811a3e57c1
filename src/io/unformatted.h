// Unformatted sequential records as gfortran writes them: the payload of 32-bit integers,
// doubles and fixed-width texts in little-endian byte order, framed by its byte count as
// a 4-byte little-endian integer before and after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pilecap::io {

// Builds the payload of one record, item by item.
class RecordBuilder {
 public:
  RecordBuilder& add(std::int32_t value);
  RecordBuilder& add(double value);
  // Other arithmetic types would convert silently (a size_t, a float): cast them explicitly.
  template <class T>
  RecordBuilder& add(T) = delete;
  // A character item of `width` bytes: the text cut or padded with blanks.
  RecordBuilder& add_text(std::string_view text, std::size_t width);

  const std::vector<std::byte>& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  std::vector<std::byte> bytes_;
};

// The record as it stands in the file: length marker, payload, length marker.
// A payload longer than 2^31 - 1 bytes would need gfortran's subrecords, which no record of
// this system comes near; it throws std::length_error rather than writing a wrong marker.
std::vector<std::byte> frame_record(std::span<const std::byte> payload);

}  // namespace pilecap::io
