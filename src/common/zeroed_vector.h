// Run-long numeric tables that start at zero without being written.
//
// The memory comes from calloc, and value-initialising an element writes nothing: a
// large block arrives as fresh zero pages from the system, so the first write of a
// page happens where the table is filled (in the parallel pile loops), and pages a run
// never uses are never touched. On virtual machines a page's first touch costs far
// more than the zero-fill itself.
//
// Blocks of 2 MB and more are mapped in whole 2 MB pages on a 2 MB boundary and offered
// to the kernel for transparent huge pages: a huge page is backed in one fault instead of 512, which on
// a virtual machine about halves the cost of the first touch. The pages still
// arrive zeroed, and the numbers they hold are the same either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// AddressSanitizer watches heap blocks only, so its builds keep every block on the heap.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#define PILECAP_ZEROED_MAP 1
#include <sys/mman.h>
#endif

namespace pilecap {

namespace zeroed_detail {

inline constexpr std::size_t HugePage = std::size_t{2} << 20;

#ifdef PILECAP_ZEROED_MAP
// Whole huge pages: a table a little over 2 MB would otherwise end in small pages,
// each a fault of its own.
inline std::size_t mapped_bytes(std::size_t bytes) { return (bytes + HugePage - 1) & ~(HugePage - 1); }

// Zero pages for `bytes`, in whole huge pages from a huge-page boundary, or nullptr.
inline void* map_zeroed(std::size_t bytes) {
  const std::size_t want = mapped_bytes(bytes);
  void* raw = mmap(nullptr, want + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + HugePage - 1) & ~(HugePage - 1);
  // Give back the slack before and after the aligned block.
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + want;
  const std::uintptr_t rawEnd = start + want + HugePage;
  if (rawEnd > end) munmap(reinterpret_cast<void*>(end), rawEnd - end);
  void* p = reinterpret_cast<void*>(aligned);
  madvise(p, want, MADV_HUGEPAGE);  // advice only: without it the block still works
  return p;
}

inline void unmap(void* p, std::size_t bytes) { munmap(p, mapped_bytes(bytes)); }
#endif

}  // namespace zeroed_detail

template <class T>
struct ZeroedAllocator {
  static_assert(std::is_trivial_v<T>, "all-zero bytes must be the element's zero");
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    void* p = nullptr;
#ifdef PILECAP_ZEROED_MAP
    if (huge(n)) {
      p = zeroed_detail::map_zeroed(n * sizeof(T));
      if (p == nullptr) throw std::bad_alloc();
      return static_cast<T*>(p);
    }
#endif
    p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept {
#ifdef PILECAP_ZEROED_MAP
    if (huge(n)) {
      zeroed_detail::unmap(p, n * sizeof(T));
      return;
    }
#else
    (void)n;
#endif
    std::free(p);
  }
  static bool huge(std::size_t n) { return n >= zeroed_detail::HugePage / sizeof(T); }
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

// A block of zero bytes for objects that live as long as the block: mapped in whole
// huge pages where the platform allows, so a few hundred kilobytes cost one fault
// instead of one per 4 KB page, else from calloc. Not copyable; moving hands it over.
class ZeroedBlock {
 public:
  ZeroedBlock() = default;
  explicit ZeroedBlock(std::size_t bytes) : bytes_(bytes) {
    if (bytes == 0) return;
#ifdef PILECAP_ZEROED_MAP
    data_ = zeroed_detail::map_zeroed(bytes);
#else
    data_ = std::calloc(bytes, 1);
#endif
    if (data_ == nullptr) throw std::bad_alloc();
  }
  ZeroedBlock(ZeroedBlock&& o) noexcept : data_(std::exchange(o.data_, nullptr)), bytes_(std::exchange(o.bytes_, 0)) {}
  ZeroedBlock& operator=(ZeroedBlock&& o) noexcept {
    if (this != &o) {
      release();
      data_ = std::exchange(o.data_, nullptr);
      bytes_ = std::exchange(o.bytes_, 0);
    }
    return *this;
  }
  ZeroedBlock(const ZeroedBlock&) = delete;
  ZeroedBlock& operator=(const ZeroedBlock&) = delete;
  ~ZeroedBlock() { release(); }

  // The block's start: aligned to at least 16 bytes (to a huge page where mapped).
  std::byte* data() const { return static_cast<std::byte*>(data_); }

 private:
  void release() noexcept {
    if (data_ == nullptr) return;
#ifdef PILECAP_ZEROED_MAP
    zeroed_detail::unmap(data_, bytes_);
#else
    std::free(data_);
#endif
    data_ = nullptr;
  }
  void* data_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace pilecap
