// Keys made of the exact bytes of a computation's inputs.
//
// A kept result stays valid while every input it was made from is, bit for bit, what it
// was. The owner writes one walker that hands each input to a callback as (address,
// bytes) in a fixed order, and stops (returns false) for a shape it cannot cover; these
// two routines copy the walk into a fixed buffer and compare a later walk with it, so
// the copy and the comparison can never walk different inputs.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>

namespace pilecap {

// Copies what `walk(f)` hands to f into `into`. Returns the bytes used, or 0 when the
// walk stops or does not fit (a key of 0 bytes matches nothing).
template <class Walk>
std::size_t keep_input_bytes(Walk&& walk, std::span<std::byte> into) {
  std::size_t at = 0;
  const bool fits = walk([&](const void* a, std::size_t bytes) {
    if (bytes > into.size() - at) return false;
    if (bytes > 0) std::memcpy(into.data() + at, a, bytes);
    at += bytes;
    return true;
  });
  return fits ? at : 0;
}

// Whether what `walk(f)` hands to f is, byte for byte, `kept` (false for an empty key).
template <class Walk>
bool same_input_bytes(Walk&& walk, std::span<const std::byte> kept) {
  if (kept.empty()) return false;
  std::size_t at = 0;
  const bool same = walk([&](const void* a, std::size_t bytes) {
    if (bytes > kept.size() - at) return false;
    if (bytes > 0 && std::memcmp(kept.data() + at, a, bytes) != 0) return false;
    at += bytes;
    return true;
  });
  return same && at == kept.size();
}

}  // namespace pilecap
