// Run-long numeric tables that start at zero without being written.
//
// The memory comes from calloc, and value-initialising an element writes nothing: a
// large block arrives as fresh zero pages from the system, so the first write of a
// page happens where the table is filled (in the parallel pile loops), and pages a run
// never uses are never touched. On virtual machines a page's first touch costs far
// more than the zero-fill itself.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace pilecap {

template <class T>
struct ZeroedAllocator {
  static_assert(std::is_trivial_v<T>, "all-zero bytes must be the element's zero");
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }
  // Value-initialisation leaves calloc's zeros in place.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) noexcept { return true; }
};

template <class T>
using ZeroedVector = std::vector<T, ZeroedAllocator<T>>;

// Replaces v by n zeros in fresh storage (storage v already holds may hold values, so
// it is never reused for this).
template <class T>
void assign_zeroed(ZeroedVector<T>& v, std::size_t n) {
  ZeroedVector<T>(n).swap(v);
}

}  // namespace pilecap
