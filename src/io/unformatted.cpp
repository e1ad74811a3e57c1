#include "io/unformatted.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace pilecap::io {

namespace {

void put_le(std::vector<std::byte>& out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) {
    out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xffu));
  }
}

}  // namespace

RecordBuilder& RecordBuilder::add(std::int32_t value) {
  put_le(bytes_, static_cast<std::uint32_t>(value), 4);
  return *this;
}

RecordBuilder& RecordBuilder::add(double value) {
  put_le(bytes_, std::bit_cast<std::uint64_t>(value), 8);
  return *this;
}

RecordBuilder& RecordBuilder::add_text(std::string_view text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    bytes_.push_back(static_cast<std::byte>(i < text.size() ? text[i] : ' '));
  }
  return *this;
}

std::vector<std::byte> frame_record(std::span<const std::byte> payload) {
  if (payload.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("unformatted record longer than 2147483647 bytes");
  }
  const auto length = static_cast<std::uint32_t>(payload.size());
  std::vector<std::byte> out;
  out.reserve(payload.size() + 8);
  put_le(out, length, 4);
  out.insert(out.end(), payload.begin(), payload.end());
  put_le(out, length, 4);
  return out;
}

}  // namespace pilecap::io
