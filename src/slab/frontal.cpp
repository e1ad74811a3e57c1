#include "slab/frontal.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>

#include "common/zeroed_vector.h"
#include "slab/slab_lines.h"

// The row kernels below come in versions for the processor's vector units; a sanitized build
// has one version of each (the build says why).
#ifdef PILECAP_ONE_KERNEL_VERSION
#define PILECAP_CLONES(...)
#else
#define PILECAP_CLONES(...) __attribute__((target_clones(__VA_ARGS__)))
#endif

namespace pilecap {

std::int32_t largest_front_width(const PlateModel& model) {
  const SlabControl& c = model.control;
  if (c.NPOIN <= 0 || c.NELEM <= 0) return 0;
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);
  if (model.lnods.size() < static_cast<std::size_t>(c.NELEM) * nn) return 0;
  std::vector<std::int32_t> first(static_cast<std::size_t>(c.NPOIN) + 1, 0), last(first.size(), 0);
  for (std::int32_t e = 1; e <= c.NELEM; ++e)
    for (std::size_t i = 0; i < nn; ++i) {
      const std::int32_t n = model.lnods[static_cast<std::size_t>(e - 1) * nn + i];
      if (n < 1 || n > c.NPOIN) continue;
      if (first[static_cast<std::size_t>(n)] == 0) first[static_cast<std::size_t>(n)] = e;
      last[static_cast<std::size_t>(n)] = e;
    }
  std::vector<std::int64_t> counter(static_cast<std::size_t>(c.NELEM) + 2, 0);
  for (std::size_t n = 1; n < first.size(); ++n) {
    if (first[n] == 0) continue;
    counter[static_cast<std::size_t>(first[n])] += c.NDOFN;
    counter[static_cast<std::size_t>(last[n]) + 1] -= c.NDOFN;
  }
  std::int64_t running = 0, widest = 0;
  for (std::int32_t e = 1; e <= c.NELEM; ++e) {
    running += counter[static_cast<std::size_t>(e)];
    widest = std::max(widest, running);
  }
  return static_cast<std::int32_t>(widest);
}

std::int32_t front_capacity(std::int32_t largest_width) {
  return largest_width > 60 ? largest_width + 1 : 60;
}

std::vector<double> prescribed_increments(const PlateModel& model, std::span<const double> ASDIS,
                                          std::span<const double> TSDIS, bool first_iteration) {
  std::vector<double> inc(6 * model.restraints.size(), 0.0);
  if (!first_iteration) return inc;
  const std::size_t ntotv = 6 * static_cast<std::size_t>(model.control.NPOIN);
  for (std::size_t j = 0; j < model.restraints.size(); ++j) {
    const SlabRestraint& r = model.restraints[j];
    if (r.node < 1 || r.node > model.control.NPOIN) continue;
    for (std::size_t k = 0; k < 6; ++k) {
      if (r.code[k] != 1) continue;
      const std::size_t d = static_cast<std::size_t>(r.node - 1) * 6 + k;
      double current = 0.0;
      if (d < ASDIS.size() && d < ntotv) current += ASDIS[d];
      if (d < TSDIS.size() && d < ntotv) current += TSDIS[d];
      inc[6 * j + k] = r.value[k] - current;
    }
  }
  return inc;
}

std::string pivot_halt_line(std::int32_t variable, double pivot) {
  return std::string(" ") + "   " + "NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. " +
         slab_field_I(variable, 4) + " OF VALUE " + slab_field_E(pivot, 17, 6);
}

namespace {

// A stop of the solver: on its data (`model`) or on its scratch file (`file`).
SlabOutcome solver_stop(SlabOutcomeKind kind, std::string message) {
  SlabOutcome o;
  o.kind = kind;
  o.pass = SlabPass::solver;
  o.message = std::move(message);
  return o;
}

SlabOutcome model_error(std::string message) { return solver_stop(SlabOutcomeKind::model, std::move(message)); }

// One eliminated equation. Its pivot row is kept over the occupied positions of its group (the
// variables eliminated after one element's assembly), which hold every nonzero entry of the row.
struct EquationRecord {
  double rhs = 0.0;
  double pivot = 0.0;
  std::int32_t position = 0;
  std::int32_t variable = 0;
  std::int32_t group = 0;
};

struct EquationGroup {
  std::size_t positions = 0;  // first entry in the position list
  std::size_t count = 0;      // occupied positions
  std::size_t values = 0;     // first value in the stream of pivot rows
  std::int32_t first = 0;     // first record
};

// A stretch of the value stream written to the equation file.
struct SpilledChunk {
  std::size_t begin = 0;  // stream index of its first value
  std::size_t count = 0;
};

// One pivot of the current group, in elimination order.
struct GroupPivot {
  std::size_t position = 0;
  std::size_t high = 0;  // one past the highest occupied position when it is eliminated
  std::int32_t variable = 0;
  bool restrained = false;
  double pivot = 0.0;
  double rhs = 0.0;  // the right-hand side at the pivot when it is eliminated
};

// One pivot's term in the update of a front row: row(k) -= f * b(k) for k below `length`.
struct RowTerm {
  double f;
  const double* b;
  std::size_t length;
};

// Moves `count` doubles between memory and the file at value offset `offset_values`.
bool transfer(int fd, bool write, double* data, std::size_t count, std::size_t offset_values) {
  char* p = reinterpret_cast<char*>(data);
  std::size_t left = count * sizeof(double);
  auto offset = static_cast<off_t>(offset_values * sizeof(double));
  while (left > 0) {
    const ssize_t n = write ? ::pwrite(fd, p, left, offset) : ::pread(fd, p, left, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

SlabOutcome file_error(std::string message) { return solver_stop(SlabOutcomeKind::file, std::move(message)); }

// Reserves `bytes` at the start of the file, so that writes within them cannot meet a full disk. Where
// the file system cannot reserve, its free space must hold them. False with errno set.
bool reserve_space(int fd, std::size_t bytes) {
  int r;
  do r = ::fallocate(fd, 0, 0, static_cast<off_t>(bytes));
  while (r != 0 && errno == EINTR);
  if (r == 0) return true;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
  struct statvfs fs {};
  if (::fstatvfs(fd, &fs) != 0) return false;
  if (static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < bytes) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

// The temporary directory as the standard library finds it, but without requiring that it exists:
// the first of TMPDIR, TMP, TEMP and TEMPDIR that is set and not empty, else /tmp.
std::string temporary_directory() {
  for (const char* v : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
    if (const char* d = std::getenv(v); d != nullptr && d[0] != '\0') return d;
  return "/tmp";
}

// The working directory by its full name where it has one.
std::string run_directory() {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::string(".") : here.string();
}

}  // namespace

std::size_t scratch_bytes_needed(const PlateModel& model, std::size_t memory_bound) {
  if (!validate_mesh(model).ok()) return 0;
  const SlabControl& c = model.control;
  // The store takes, at each element whose nodes end there, 6 rows per such node over the variables
  // then active; the values held are written out before a group that would pass the bound (see
  // `Store::make_room`).
  std::vector<std::int32_t> first(static_cast<std::size_t>(c.NPOIN) + 1, 0), last(first.size(), 0);
  for (std::int32_t e = 1; e <= c.NELEM; ++e)
    for (std::int32_t i = 1; i <= c.NNODE; ++i) {
      const auto n = static_cast<std::size_t>(model.node(e, i));
      if (first[n] == 0) first[n] = e;
      last[n] = e;
    }
  std::vector<std::size_t> entering(static_cast<std::size_t>(c.NELEM) + 1, 0), leaving(entering.size(), 0);
  for (std::size_t n = 1; n < first.size(); ++n) {
    if (first[n] == 0) continue;
    entering[static_cast<std::size_t>(first[n])] += 6;
    leaving[static_cast<std::size_t>(last[n])] += 6;
  }
  const std::size_t bound_values = std::max<std::size_t>(memory_bound / sizeof(double), 1);
  std::size_t active = 0, held = 0, written = 0;
  for (std::size_t e = 1; e < entering.size(); ++e) {
    active += entering[e];
    const std::size_t count = leaving[e] * active;
    active -= leaving[e];
    if (count == 0) continue;
    if (held > 0 && held + count > bound_values) {
      written += held;
      held = 0;
    }
    held += count;
  }
  return written * sizeof(double);
}

struct FrontalWorkspace::Store {
  // Front: packed upper triangle, row j holding columns j..W-1.
  std::vector<double> A, rhs, diag_sum, x, given;
  std::vector<std::size_t> row_start, loc;
  std::vector<std::int32_t> holder, where, code, last;
  std::vector<char> is_pivot;
  // The current group: its pivots and their rows over positions 0..H-1.
  std::vector<GroupPivot> pivots;
  std::vector<double> rows, factors;
  std::vector<std::size_t> bounds;
  std::vector<RowTerm> terms;
  // The group's pivot rows at the group's own positions (row i, column j: pivot i's row at pivot j's
  // position) and their multipliers.
  std::vector<double> block, block_factors;
  // Equation store: records, groups, position lists and the value stream. The stream's part from
  // `memory_begin` on is in `values`; what lies before it is in the file, chunk by chunk.
  std::vector<EquationRecord> records;
  std::vector<EquationGroup> groups;
  std::vector<std::int32_t> positions;
  std::vector<SpilledChunk> chunks;
  // The stream's memory, in huge pages where the system gives them: the first solve of a run writes
  // the whole store, and a fresh 4 KB page costs a fault of its own.
  ZeroedBlock values_block;
  double* values = nullptr;
  std::size_t values_capacity = 0, values_size = 0, memory_begin = 0, peak_values = 0;
  // The scratch file: its descriptor, the name it was made under and the bytes reserved in it.
  int fd = -1;
  std::string name;
  std::size_t reserved = 0;

  ~Store() { close_file(); }

  void close_file() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    name.clear();
    reserved = 0;
  }

  // A scratch file of `bytes` in `dir`; false with `why` set when it cannot be made there.
  bool open_file(const std::string& dir, std::size_t bytes, std::string& why) {
    std::string made = (std::filesystem::path(dir) / "pilecap-equations-XXXXXX").string();
    const int f = ::mkostemp(made.data(), O_CLOEXEC);
    if (f < 0) {
      why = std::strerror(errno);
      return false;
    }
    ::unlink(made.c_str());  // nothing is left behind, whatever ends the run
    if (!reserve_space(f, bytes)) {
      why = std::strerror(errno);
      ::close(f);
      return false;
    }
    fd = f;
    name = std::move(made);
    reserved = bytes;
    return true;
  }

  // What a failed transfer says, naming the file.
  std::string io_message(const char* what) const {
    return "the plate solver's scratch file " + name + " (removed from its directory when made) could not be " +
           what + ": " + std::strerror(errno);
  }

  // Room for `extra` more values in memory (uninitialised: only the pages written are touched).
  void reserve_values(std::size_t extra) {
    if (values_size + extra <= values_capacity) return;
    const std::size_t cap = std::max(values_size + extra, values_capacity + values_capacity / 2);
    ZeroedBlock grown(cap * sizeof(double));
    double* moved = reinterpret_cast<double*>(grown.data());
    std::copy(values, values + values_size, moved);
    values_block = std::move(grown);
    values = moved;
    values_capacity = cap;
  }

  // Makes room for `count` values under the memory bound, writing the values held so far to the file
  // when they would pass it. False on a write error (errno set). The bound is reserved at once: pages
  // that are never written cost no memory, and no growth copies the store. `scratch_bytes_needed`
  // follows the same rule, so the file made by `prepare` holds every write.
  bool make_room(std::size_t count, std::size_t bound_values) {
    if (values_size > 0 && values_size + count > bound_values) {
      if (fd < 0 || (memory_begin + values_size) * sizeof(double) > reserved) {
        errno = ENOSPC;  // past what `prepare` reserved: never when the two rules agree
        return false;
      }
      if (!transfer(fd, true, values, values_size, memory_begin)) return false;
      chunks.push_back({memory_begin, values_size});
      memory_begin += values_size;
      values_size = 0;
    }
    if (values_capacity < bound_values) reserve_values(bound_values - values_size);
    reserve_values(count);
    return true;
  }

  // Brings the chunk holding stream index `v` into memory (the back-substitution walks backwards).
  bool load(std::size_t v) {
    while (!chunks.empty() && v < memory_begin) {
      const SpilledChunk c = chunks.back();
      chunks.pop_back();
      reserve_values(c.count > values_size ? c.count - values_size : 0);
      if (!transfer(fd, false, values, c.count, c.begin)) return false;
      memory_begin = c.begin;
      values_size = c.count;
    }
    return true;
  }
};

FrontalWorkspace::FrontalWorkspace() : store(std::make_unique<Store>()) {}
FrontalWorkspace::~FrontalWorkspace() = default;

SlabOutcome FrontalWorkspace::prepare(const PlateModel& model) {
  const std::size_t need = scratch_bytes_needed(model, memory_bound);
  Store& st = *store;
  if (need == 0 || (st.fd >= 0 && st.reserved >= need)) return {};
  st.close_file();
  const std::string temporary = temporary_directory();
  std::string why_temporary, why_run;
  if (st.open_file(temporary, need, why_temporary)) return {};
  const std::string run = run_directory();
  if (st.open_file(run, need, why_run)) return {};
  return file_error("the plate solver's scratch file of " + std::to_string(need) +
                    " bytes (its equations beyond the " + std::to_string(memory_bound) +
                    " bytes kept in memory) cannot be made in the temporary directory " + temporary + " (" +
                    why_temporary + ") nor in the run directory " + run + " (" + why_run + ")");
}

const std::string& FrontalWorkspace::scratch_name() const { return store->name; }

namespace {


// N terms in one pass over a row: each entry still loses them one after another (no fused multiply-add,
// no reassociation), so the row stays in registers while the pivot rows stream by. The lengths never
// grow from one term to the next: the last one's is common to all, the rest finish term by term.
template <std::size_t N>
[[gnu::always_inline]] inline void apply_terms(double* __restrict row, const RowTerm* t) {
  double f[N];
  const double* b[N];
  for (std::size_t q = 0; q < N; ++q) {
    f[q] = t[q].f;
    b[q] = t[q].b;
  }
  const std::size_t common = t[N - 1].length;
  for (std::size_t k = 0; k < common; ++k) {
    double r = row[k];
#pragma GCC unroll 8
    for (std::size_t q = 0; q < N; ++q) r -= f[q] * b[q][k];
    row[k] = r;
  }
  for (std::size_t q = 0; q + 1 < N; ++q)
    for (std::size_t k = common; k < t[q].length; ++k) row[k] -= f[q] * b[q][k];
}

// Applies the terms to the row in their order, eight to a pass and the rest in one more.
PILECAP_CLONES("avx512f", "avx2", "default") void update_row(double* row, const RowTerm* t,
                                                             std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) apply_terms<8>(row, t + i);
  switch (count - i) {
    case 7: apply_terms<7>(row, t + i); break;
    case 6: apply_terms<6>(row, t + i); break;
    case 5: apply_terms<5>(row, t + i); break;
    case 4: apply_terms<4>(row, t + i); break;
    case 3: apply_terms<3>(row, t + i); break;
    case 2: apply_terms<2>(row, t + i); break;
    case 1: apply_terms<1>(row, t + i); break;
    default: break;
  }
}

// An earlier pivot's part in a later pivot row of its group, at the entries before the later pivot's
// position: entry k loses t = fl(k) * blp where the earlier row bl(k) is not 0 (rows whose entry is 0
// were skipped by the update). Written without a branch so that it runs in vector lanes; the loss is
// worked out everywhere and kept only where due, the same numbers.
// `when` if the condition holds, else `otherwise`, chosen by masks rather than a branch: both values are
// worked out anyway, and the compiler keeps a loop of these in vector lanes.
[[gnu::always_inline]] inline double choose(bool condition, double when, double otherwise) {
  const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(condition);
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(when) & mask) |
                               (std::bit_cast<std::uint64_t>(otherwise) & ~mask));
}

PILECAP_CLONES("avx2", "default") void lose_column_terms(double* __restrict b,
                                                         const double* __restrict bl,
                                                         const double* __restrict fl,
                                                         double blp, std::size_t begin,
                                                         std::size_t end) {
  for (std::size_t k = begin; k < end; ++k) {
    const double kept = b[k];
    b[k] = choose(bl[k] != 0.0, kept - fl[k] * blp, kept);
  }
}

// A free pivot's part in the right-hand side: entry k, other than the pivot's own position p, loses
// f(k) * r where the pivot row b(k) is not 0.
PILECAP_CLONES("avx2", "default") void lose_rhs_terms(double* __restrict rhs,
                                                      const double* __restrict b,
                                                      const double* __restrict f, double r,
                                                      std::size_t p, std::size_t begin,
                                                      std::size_t end) {
  for (std::size_t k = begin; k < end; ++k) {
    const double kept = rhs[k];
    rhs[k] = choose(k != p && b[k] != 0.0, kept - f[k] * r, kept);
  }
}

// The back-substitution's sum of row(q) * x(pos(q)) over the stored entries that are not 0, in their
// order, leaving out position `skip`. A left-out entry adds -0.0, which leaves every sum as it is
// (a -0.0 sum included), so no branch depends on where the zeros lie.
double row_sum(const double* row, const double* x, const std::int32_t* pos, std::size_t count,
               std::size_t skip) {
  double s = 0.0;
  for (std::size_t q = 0; q < count; ++q) {
    const std::size_t j = static_cast<std::size_t>(pos[q]);
    s += choose(j != skip && row[q] != 0.0, row[q] * x[j], -0.0);
  }
  return s;
}

// The same at the entries from the later pivot's position on: entry k loses fp * bl(k).
PILECAP_CLONES("avx2", "default") void lose_row_terms(double* __restrict b,
                                                      const double* __restrict bl, double fp,
                                                      std::size_t begin, std::size_t end) {
  for (std::size_t k = begin; k < end; ++k) b[k] -= fp * bl[k];
}

// The threads of one solve. The caller's thread runs the elimination and hands each group's work out
// in two phases of chunks, the second starting once the first is done. Member t of the team takes
// chunks t, t + members, ... of each phase first, so that a stretch of the front stays in the cache
// of the same processor from one group to the next; then any chunk of the phase still free. The
// publisher never waits for a helper to turn up: what no helper has taken, it takes, so on a busy
// machine a descheduled helper costs nothing. Which thread takes a chunk does not change a number.
//
// Between groups a helper watches for the next one for a few tens of microseconds (the caller's own
// work between two groups is shorter than that), then sleeps until woken: it never spins while the
// elimination has nothing for it, and a solve that ends leaves it asleep.
//
// A chunk that throws fails its group: every chunk still counts as done (those not yet started are
// skipped), so no thread waits for work that will never come, and once the group is over `run` throws
// the first exception again on the caller's thread, which ends the elimination.
class Team {
 public:
  static constexpr std::uint32_t MaxChunks = 32;  // per phase: one bit each in a claim word
  explicit Team(std::uint32_t members) : members_(std::max<std::uint32_t>(members, 1)) {}

  // Runs work(c) for the chunks c = 0..chunks-1 of the first phase, then for c = chunks..2 chunks-1,
  // and returns when all are done. `chunks` is at most MaxChunks.
  template <class F>
  void run(std::uint32_t chunks, F& work) {
    work_ = &work;
    call_ = [](void* w, std::uint32_t i) { (*static_cast<F*>(w))(i); };
    chunks_ = chunks;
    done_.store(0, std::memory_order_relaxed);
    const std::uint32_t e = ++epoch_count_;
    // Chunks beyond the count are marked taken, so that no one can claim them.
    const std::uint64_t absent = chunks >= MaxChunks ? 0 : ~((std::uint64_t{1} << chunks) - 1) & 0xFFFFFFFFu;
    for (auto& w : claims_) w.store((std::uint64_t{e} << 32) | absent, std::memory_order_relaxed);
    epoch_.store(e, std::memory_order_release);
    epoch_.notify_all();
    work_through(0, e);
    while (done_.load(std::memory_order_acquire) < 2 * chunks) std::this_thread::yield();
    if (failed_.load(std::memory_order_acquire)) {
      std::exception_ptr error = std::move(error_);
      error_ = nullptr;
      failed_.store(false, std::memory_order_relaxed);
      std::rethrow_exception(error);
    }
  }

  // A helper's life: works through each group it sees, waits for the next, leaves after `finish`.
  void serve(std::uint32_t member) {
    std::uint32_t seen = 0;
    for (;;) {
      std::uint32_t now = epoch_.load(std::memory_order_acquire);
      if (now == seen) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(40);
        while ((now = epoch_.load(std::memory_order_acquire)) == seen && std::chrono::steady_clock::now() < until)
          relax();
        if (now == seen) {
          epoch_.wait(seen, std::memory_order_acquire);
          now = epoch_.load(std::memory_order_acquire);
        }
      }
      seen = now;
      if (over_.load(std::memory_order_acquire)) return;
      work_through(member, seen);
    }
  }
  void finish() {
    over_.store(true, std::memory_order_release);
    epoch_.fetch_add(1, std::memory_order_acq_rel);
    epoch_.notify_all();
  }

 private:
  static void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  // Claims chunk c of a phase in epoch e; false if it is taken, absent, or the epoch has passed.
  bool claim(std::uint32_t phase, std::uint32_t c, std::uint32_t e) {
    std::atomic<std::uint64_t>& word = claims_[phase];
    std::uint64_t w = word.load(std::memory_order_acquire);
    const std::uint64_t bit = std::uint64_t{1} << c;
    for (;;) {
      if ((w >> 32) != e || (w & bit) != 0) return false;
      if (word.compare_exchange_weak(w, w | bit, std::memory_order_acq_rel, std::memory_order_acquire)) return true;
    }
  }
  void work_through(std::uint32_t member, std::uint32_t e) {
    for (std::uint32_t phase = 0; phase < 2; ++phase) {
      auto take = [&](std::uint32_t c) {
        if (!claim(phase, c, e)) return;
        // Only a claimed chunk reads what the publisher set: it cannot move on before the chunk ends.
        // A chunk of the second phase starts once every chunk of the first is done; all of those are
        // taken by then, by threads that are running them.
        if (phase == 1)
          while (done_.load(std::memory_order_acquire) < chunks_) std::this_thread::yield();
        if (!failed_.load(std::memory_order_acquire)) {
          try {
            call_(work_, phase * chunks_ + c);
          } catch (...) {
            const std::lock_guard<std::mutex> lock(error_lock_);
            if (!failed_.load(std::memory_order_relaxed)) {
              error_ = std::current_exception();
              failed_.store(true, std::memory_order_release);
            }
          }
        }
        done_.fetch_add(1, std::memory_order_acq_rel);
      };
      for (std::uint32_t c = member; c < MaxChunks; c += members_) take(c);
      for (std::uint32_t c = 0; c < MaxChunks; ++c) take(c);
    }
  }
  const std::uint32_t members_;
  std::atomic<std::uint64_t> claims_[2] = {0, 0};  // epoch (high half), chunks taken (low half)
  std::atomic<std::uint32_t> epoch_{0};
  std::atomic<std::uint32_t> done_{0};
  std::atomic<bool> over_{false};
  std::atomic<bool> failed_{false};  // a chunk of the current group threw: error_ holds it
  std::mutex error_lock_;
  std::exception_ptr error_;
  std::uint32_t epoch_count_ = 0;
  std::uint32_t chunks_ = 0;
  void* work_ = nullptr;
  void (*call_)(void*, std::uint32_t) = nullptr;
};

// Row bounds that give the threads equal shares of a triangular update over rows 0..H-1 (row j costs
// H - j). Any split gives the same numbers; this one only balances the work.
void split_rows(std::size_t H, std::size_t parts, std::vector<std::size_t>& bounds) {
  bounds.assign(parts + 1, H);
  bounds[0] = 0;
  const double total = static_cast<double>(H) * static_cast<double>(H + 1) / 2.0;
  std::size_t j = 0;
  double area = 0.0;
  for (std::size_t t = 1; t < parts; ++t) {
    const double goal = total * static_cast<double>(t) / static_cast<double>(parts);
    while (j < H && area < goal) area += static_cast<double>(H - j++);
    bounds[t] = j;
  }
}

}  // namespace

SlabOutcome SLABFRNT(const PlateModel& model, std::span<const double> prescribed, std::span<double> DSDIS,
                     std::span<const double> ElementResidual, std::span<double> reactions,
                     std::span<const double> ElementStiffness, const SlabSinks& sinks, FrontalStats* stats,
                     FrontalWorkspace* work) {
  SlabOutcome check = validate_mesh(model);
  if (!check.ok()) {
    check.pass = SlabPass::solver;
    return check;
  }
  const SlabControl& c = model.control;
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);
  const std::size_t nevab = 6 * nn;
  const std::size_t nelem = static_cast<std::size_t>(c.NELEM);
  const std::size_t ntotv = 6 * static_cast<std::size_t>(c.NPOIN);
  if (DSDIS.size() < ntotv) return model_error("DSDIS is smaller than the model needs");
  if (reactions.size() < ntotv) return model_error("the reaction vector is smaller than the model needs");
  if (ElementResidual.size() < nevab * nelem) return model_error("ElementResidual is smaller than the model needs");
  if (ElementStiffness.size() < nevab * nevab * nelem)
    return model_error("ElementStiffness is smaller than the model needs");
  if (prescribed.size() < 6 * model.restraints.size())
    return model_error("fewer prescribed increments than restrained degrees of freedom");

  FrontalWorkspace local;
  FrontalWorkspace& ws = work ? *work : local;
  if (SlabOutcome ready = ws.prepare(model); !ready.ok()) return ready;
  FrontalWorkspace::Store& st = *ws.store;
  const std::size_t threads = static_cast<std::size_t>(std::max<std::int32_t>(ws.threads, 1));
  const std::size_t bound_values = std::max<std::size_t>(ws.memory_bound / sizeof(double), 1);

  std::fill(DSDIS.begin(), DSDIS.begin() + static_cast<std::ptrdiff_t>(ntotv), 0.0);
  std::fill(reactions.begin(), reactions.begin() + static_cast<std::ptrdiff_t>(ntotv), 0.0);
  if (stats) {
    const bool keep = stats->keep_ids;
    *stats = FrontalStats{};
    stats->keep_ids = keep;
    stats->NTOTV = static_cast<std::int32_t>(ntotv);
  }

  // Restraint codes and prescribed increments by global variable.
  std::vector<std::int32_t>& code = st.code;
  std::vector<double>& given = st.given;
  code.assign(ntotv, 0);
  given.assign(ntotv, 0.0);
  for (std::size_t j = 0; j < model.restraints.size(); ++j) {
    const SlabRestraint& r = model.restraints[j];
    if (r.node < 1 || r.node > c.NPOIN) continue;
    for (std::size_t k = 0; k < 6; ++k) {
      const std::size_t d = static_cast<std::size_t>(r.node - 1) * 6 + k;
      code[d] = r.code[k];
      given[d] = prescribed[6 * j + k];
    }
  }
  // Last element of every node.
  std::vector<std::int32_t>& last = st.last;
  last.assign(static_cast<std::size_t>(c.NPOIN) + 1, 0);
  for (std::int32_t e = 1; e <= c.NELEM; ++e)
    for (std::int32_t i = 1; i <= c.NNODE; ++i) last[static_cast<std::size_t>(model.node(e, i))] = e;

  const std::size_t W = static_cast<std::size_t>(std::max<std::int32_t>(largest_front_width(model), 1));
  std::vector<double>& A = st.A;
  std::vector<double>& rhs = st.rhs;
  std::vector<double>& diag_sum = st.diag_sum;
  A.assign(W * (W + 1) / 2, 0.0);
  rhs.assign(W, 0.0);
  diag_sum.assign(W, 0.0);
  std::vector<std::size_t>& row_start = st.row_start;
  row_start.resize(W);
  for (std::size_t j = 0, s = 0; j < W; s += W - j, ++j) row_start[j] = s;
  auto at = [&](std::size_t i, std::size_t j) -> double& {
    if (i > j) std::swap(i, j);
    return A[row_start[i] + (j - i)];
  };
  std::vector<std::int32_t>& holder = st.holder;  // global variable at each position, -1 free
  std::vector<std::int32_t>& where = st.where;    // front position of each active variable
  holder.assign(W, -1);
  where.assign(ntotv, -1);
  st.is_pivot.assign(W, 0);
  std::vector<std::size_t>& loc = st.loc;
  loc.resize(nevab);
  std::size_t high = 0;  // one past the highest occupied position
  std::size_t active = 0;

  st.records.clear();
  st.groups.clear();
  st.positions.clear();
  st.chunks.clear();
  st.values_size = st.memory_begin = st.peak_values = 0;
  std::size_t spilled = 0;
  auto store_bytes = [&] {
    return st.peak_values * sizeof(double) + st.records.size() * sizeof(EquationRecord) +
           st.groups.size() * sizeof(EquationGroup) + st.positions.size() * sizeof(std::int32_t);
  };

  // The elimination, on the caller's thread; with several threads the others serve its row updates.
  auto eliminate = [&](Team* team) -> SlabOutcome {
    for (std::int32_t e = 1; e <= c.NELEM; ++e) {
      const std::size_t e0 = static_cast<std::size_t>(e - 1);
      // Front positions: where the variable is active, else the lowest free position.
      std::size_t scan = 0;
      for (std::size_t a = 0; a < nevab; ++a) {
        const std::int32_t var = (model.node(e, static_cast<std::int32_t>(a / 6 + 1)) - 1) * 6 + static_cast<std::int32_t>(a % 6);
        std::int32_t p = where[static_cast<std::size_t>(var)];
        if (p < 0) {
          while (scan < W && holder[scan] >= 0) ++scan;
          if (scan == W) return model_error("the front is wider than the node numbering allows");
          p = static_cast<std::int32_t>(scan);
          holder[scan] = var;
          where[static_cast<std::size_t>(var)] = p;
          high = std::max(high, scan + 1);
          ++active;
        }
        loc[a] = static_cast<std::size_t>(p);
      }
      if (stats) stats->front_width = std::max(stats->front_width, static_cast<std::int32_t>(active));
      // Upper triangle of the element matrix into the symmetric front.
      const double* K = ElementStiffness.data() + e0 * nevab * nevab;
      for (std::size_t b = 0; b < nevab; ++b)
        for (std::size_t a = 0; a <= b; ++a) at(loc[a], loc[b]) += K[b * nevab + a];
      for (std::size_t a = 0; a < nevab; ++a) diag_sum[loc[a]] += std::fabs(K[a * nevab + a]);
      const double* Re = ElementResidual.data() + e0 * nevab;
      for (std::size_t a = 0; a < nevab; ++a) rhs[loc[a]] += Re[a];

      // The group: in element variable order, the variables whose node ends here. They are eliminated
      // one after another; each one's update of the rest of the front is deferred and applied below, all
      // of them entry by entry in elimination order, so every entry sees the same operations in the same
      // order as with one sweep of the front per pivot.
      const std::size_t H = high;
      const std::size_t group_positions = st.positions.size();
      for (std::size_t j = 0; j < H; ++j)
        if (holder[j] >= 0) st.positions.push_back(static_cast<std::int32_t>(j));
      const std::size_t P = st.positions.size() - group_positions;
      std::vector<GroupPivot>& piv = st.pivots;
      piv.clear();
      for (std::size_t a = 0; a < nevab; ++a) {
        const std::int32_t n = model.node(e, static_cast<std::int32_t>(a / 6 + 1));
        if (last[static_cast<std::size_t>(n)] != e) continue;
        const std::int32_t var = (n - 1) * 6 + static_cast<std::int32_t>(a % 6);
        const std::int32_t pp = where[static_cast<std::size_t>(var)];
        if (pp < 0) continue;  // a node listed twice in this element: already eliminated
        GroupPivot g;
        g.position = static_cast<std::size_t>(pp);
        g.high = high;
        g.variable = var;
        g.restrained = code[static_cast<std::size_t>(var)] == 1;
        piv.push_back(g);
        if (stats) {
          stats->multiply_adds += static_cast<double>(active) * static_cast<double>(active - 1) / 2.0;
          if (stats->keep_ids) stats->ids.push_back({pp + 1, var + 1});
        }
        holder[g.position] = -1;
        where[static_cast<std::size_t>(var)] = -1;
        --active;
        while (high > 0 && holder[high - 1] < 0) --high;
      }
      if (piv.empty()) {
        st.positions.resize(group_positions);
        continue;
      }
      const std::size_t m = piv.size();
      const std::int32_t* pos = st.positions.data() + group_positions;
      if (!st.make_room(m * P, bound_values)) return file_error(st.io_message("written"));
      spilled = st.memory_begin;
      st.groups.push_back({group_positions, P, st.memory_begin + st.values_size,
                           static_cast<std::int32_t>(st.records.size())});
      st.rows.resize(m * H);
      st.factors.resize(m * H);
      for (const GroupPivot& g : piv) st.is_pivot[g.position] = 1;

      // The pivots first, at the group's own positions only: each pivot row there as the earlier
      // pivots of the group leave it, entry (j, k), j <= k, losing (b_l(j) / pivot_l) * b_l(k) for each
      // earlier free pivot l whose b_l(j) is not 0. This gives the pivots, their checks and right-hand
      // sides, and the values at the pivots that the rest of every pivot row needs; the rest then
      // follows entry by entry, each entry by the same operations in the same order.
      std::vector<double>& bp = st.block;
      std::vector<double>& fp = st.block_factors;
      bp.assign(m * m, 0.0);
      fp.assign(m * m, 0.0);
      for (std::size_t i = 0; i < m; ++i) piv[i].rhs = rhs[piv[i].position];
      for (std::size_t i = 0; i < m; ++i) {
        GroupPivot& g = piv[i];
        const std::size_t p = g.position;
        double* bi = bp.data() + i * m;
        for (std::size_t j = i; j < m; ++j) {
          const std::size_t k = piv[j].position;
          if (k >= g.high) continue;
          double v = k < p ? A[row_start[k] + (p - k)] : A[row_start[p] + (k - p)];
          for (std::size_t l = 0; l < i; ++l) {
            if (piv[l].restrained) continue;
            const std::size_t hl = piv[l].high;
            const double blp = bp[l * m + i];
            if (k < p) {
              if (k < hl && bp[l * m + j] != 0.0) v = v - fp[l * m + j] * blp;
            } else if (blp != 0.0 && k < hl) {
              v -= fp[l * m + i] * bp[l * m + j];
            }
          }
          bi[j] = v;
        }

        EquationRecord rec;
        rec.rhs = g.rhs;
        rec.pivot = bi[i];
        rec.position = static_cast<std::int32_t>(p);
        rec.variable = g.variable;
        rec.group = static_cast<std::int32_t>(st.groups.size() - 1);
        st.records.push_back(rec);
        if (stats) stats->records += 1;

        const double pivot = bi[i];
        g.pivot = pivot;
        if (g.restrained) {
          // A restrained variable carries its increment to the right-hand side; no division, so a zero
          // diagonal here is no fault.
          const double xv = given[static_cast<std::size_t>(g.variable)];
          for (std::size_t j = i + 1; j < m; ++j)
            if (piv[j].position < g.high) piv[j].rhs -= bi[j] * xv;
        } else {
          // Round-off-sized pivots of unsupported or hourglass modes are rejected as well as exact zeros;
          // the measure sums magnitudes so that signed drilling terms cannot hide a cancellation.
          if (!std::isfinite(pivot) || pivot == 0.0 || std::fabs(pivot) <= 1.0e-12 * diag_sum[p]) {
            if (sinks.report) sinks.report(pivot_halt_line(g.variable + 1, pivot));
            SlabOutcome o;
            o.kind = SlabOutcomeKind::pivot;
            o.pass = SlabPass::solver;
            o.variable = g.variable + 1;
            o.pivot = pivot;
            for (const GroupPivot& q : piv) st.is_pivot[q.position] = 0;
            if (stats) stats->equation_bytes = store_bytes();
            return o;
          }
          double* fi = fp.data() + i * m;
          for (std::size_t j = 0; j < m; ++j) fi[j] = bi[j] / pivot;
          for (std::size_t j = i + 1; j < m; ++j)
            if (piv[j].position < g.high && bi[j] != 0.0) piv[j].rhs -= fi[j] * g.rhs;
        }
        diag_sum[p] = 0.0;
      }

      // The pivot rows and their multipliers over entries k0..k1-1, and the right-hand side there.
      double* rows = st.rows.data();
      double* factors = st.factors.data();
      auto pivot_rows = [&](std::size_t k0, std::size_t k1) {
        for (std::size_t i = 0; i < m; ++i) {
          const GroupPivot& g = piv[i];
          const std::size_t p = g.position, hi = g.high;
          double* b = rows + i * H;
          for (std::size_t k = k0, end = std::min({k1, p, hi}); k < end; ++k) b[k] = A[row_start[k] + (p - k)];
          const std::size_t r0 = std::max(k0, p), r1 = std::min(k1, hi);
          if (r0 < r1) std::copy(A.data() + row_start[p] + (r0 - p), A.data() + row_start[p] + (r1 - p), b + r0);
          for (std::size_t l = 0; l < i; ++l) {
            if (piv[l].restrained) continue;
            const double* bl = rows + l * H;
            const std::size_t hl = std::min(piv[l].high, hi);
            const double blp = bp[l * m + i];
            lose_column_terms(b, bl, factors + l * H, blp, k0, std::min({k1, p, hl}));
            if (blp != 0.0) lose_row_terms(b, bl, fp[l * m + i], r0, std::min(k1, hl));
          }
          for (std::size_t l = 0; l < i; ++l)
            if (piv[l].position >= k0 && piv[l].position < k1) b[piv[l].position] = 0.0;
          if (hi < k1) std::fill(b + std::max(k0, hi), b + k1, 0.0);
          const std::size_t e1 = std::min(k1, hi);
          if (g.restrained) {
            const double xv = given[static_cast<std::size_t>(g.variable)];
            for (std::size_t k = k0; k < e1; ++k)
              if (k != p) rhs[k] -= b[k] * xv;
          } else {
            double* f = factors + i * H;
            for (std::size_t k = k0; k < k1; ++k) f[k] = b[k] / g.pivot;
            lose_rhs_terms(rhs.data(), b, f, g.rhs, p, k0, e1);
          }
          if (p >= k0 && p < k1) rhs[p] = 0.0;
        }
      };

      // The deferred updates, row by row: each row of the front is read and written once per group. The
      // same split copies the group's pivot rows at those positions into the store and clears the
      // pivots' rows and columns of the front.
      double* stored = st.values + st.values_size;
      auto update = [&](std::size_t j0, std::size_t j1, RowTerm* terms) {
        const std::size_t q0 = static_cast<std::size_t>(std::lower_bound(pos, pos + P, static_cast<std::int32_t>(j0)) - pos);
        const std::size_t q1 = static_cast<std::size_t>(std::lower_bound(pos, pos + P, static_cast<std::int32_t>(j1)) - pos);
        for (std::size_t i = 0; i < m; ++i)
          for (std::size_t q = q0; q < q1; ++q) stored[i * P + q] = rows[i * H + static_cast<std::size_t>(pos[q])];
        for (std::size_t j = j0; j < j1; ++j) {
          double* row = A.data() + row_start[j];
          if (st.is_pivot[j]) {
            std::fill(row, row + (H - j), 0.0);
            continue;
          }
          if (holder[j] >= 0) {
            std::size_t count = 0;
            for (std::size_t l = 0; l < m; ++l) {
              const GroupPivot& g = piv[l];
              if (g.restrained || j >= g.high) continue;
              const double* bl = rows + l * H;
              if (bl[j] == 0.0) continue;
              terms[count++] = {factors[l * H + j], bl + j, g.high - j};
            }
            if (count > 0) update_row(row, terms, count);
          }
          for (const GroupPivot& g : piv)
            if (g.position > j) row[g.position - j] = 0.0;
        }
      };
      // Two chunks per thread, so that a thread that starts late still finds work to share: first the
      // pivot rows in equal stretches, then the update in stretches of equal work, which start once
      // every pivot row is complete.
      const std::size_t parts =
          team && static_cast<double>(H) * static_cast<double>(H) * static_cast<double>(m) >= ws.parallel_work
              ? std::min({2 * threads, H, std::size_t{Team::MaxChunks}})
              : 1;
      st.terms.resize(parts * m);  // each chunk's terms of one row, kept over the groups
      RowTerm* terms = st.terms.data();
      if (parts > 1) {
        // Both phases over the same stretches of rows, so that each stays with one thread.
        split_rows(H, parts, st.bounds);
        const std::size_t* bounds = st.bounds.data();
        auto chunk = [&](std::uint32_t t) {
          ws.team->enter_chunk(TeamLoop::plate, static_cast<std::int32_t>(t));
          if (t < parts) {
            pivot_rows(bounds[t], bounds[t + 1]);
            return;
          }
          t -= static_cast<std::uint32_t>(parts);
          update(bounds[t], bounds[t + 1], terms + t * m);
        };
        team->run(static_cast<std::uint32_t>(parts), chunk);
      } else {
        if (ws.team != nullptr) ws.team->enter_chunk(TeamLoop::plate, 0);
        pivot_rows(0, H);
        update(0, H, terms);
      }
      st.values_size += m * P;
      st.peak_values = std::max(st.peak_values, st.values_size);
      for (const GroupPivot& g : piv) st.is_pivot[g.position] = 0;
    }
    return {};
  };
  SlabOutcome outcome;
  if (threads > 1 && ws.team != nullptr) {
    Team team(static_cast<std::uint32_t>(threads));
    ws.team->run(static_cast<int>(threads), [&](int t, int) {
      if (t != 0) {
        team.serve(static_cast<std::uint32_t>(t));
        return;
      }
      // The helpers leave once the elimination ends, however it ends.
      struct Finish {
        Team& team;
        ~Finish() { team.finish(); }
      } finish{team};
      outcome = eliminate(&team);
    });
  } else {
    outcome = eliminate(nullptr);
  }
  if (!outcome.ok()) return outcome;
  if (stats) {
    stats->equation_bytes = store_bytes();
    stats->spilled_bytes = spilled * sizeof(double);
  }

  // Back-substitution in reverse order; x at each position is the value last found there.
  std::vector<double>& x = st.x;
  x.assign(W, 0.0);
  for (std::size_t r = st.records.size(); r-- > 0;) {
    const EquationRecord& rec = st.records[r];
    const EquationGroup& g = st.groups[static_cast<std::size_t>(rec.group)];
    const std::size_t first_value = g.values + static_cast<std::size_t>(static_cast<std::int32_t>(r) - g.first) * g.count;
    if (!st.load(first_value)) return file_error(st.io_message("read back"));
    const double* row = st.values + (first_value - st.memory_begin);
    const std::int32_t* pos = st.positions.data() + g.positions;
    const std::size_t p = static_cast<std::size_t>(rec.position);
    const std::size_t var = static_cast<std::size_t>(rec.variable);
    double value;
    if (code[var] == 1) {
      value = given[var];
      x[p] = value;
      reactions[var] = row_sum(row, x.data(), pos, g.count, SIZE_MAX) - rec.rhs;
    } else {
      value = (rec.rhs - row_sum(row, x.data(), pos, g.count, p)) / rec.pivot;
      x[p] = value;
    }
    DSDIS[var] = value;
  }
  if (stats)
    stats->front_bytes = (A.size() + rhs.size() + diag_sum.size() + x.size() + st.rows.size()) * sizeof(double) +
                         (holder.size() + row_start.size() * 2) * sizeof(std::int32_t);
  return {};
}

void SLABASSM(const PlateModel& model, std::span<const double> ElementResidual, std::span<double> nodal) {
  const SlabControl& c = model.control;
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);
  const std::size_t nevab = 6 * nn;
  if (c.NELEM < 0 || model.lnods.size() < static_cast<std::size_t>(c.NELEM) * nn) return;
  for (std::int32_t e = 1; e <= c.NELEM; ++e)
    for (std::size_t i = 0; i < nn; ++i) {
      const std::int32_t n = model.node(e, static_cast<std::int32_t>(i + 1));
      if (n < 1 || n > c.NPOIN) continue;
      const std::size_t base = static_cast<std::size_t>(e - 1) * nevab + 6 * i;
      if (base + 6 > ElementResidual.size()) return;
      const std::size_t d = static_cast<std::size_t>(n - 1) * 6;
      if (d + 6 > nodal.size()) continue;
      for (std::size_t k = 0; k < 6; ++k) nodal[d + k] += ElementResidual[base + k];
    }
}

void VECADD(std::span<double> a, std::span<const double> b, std::int32_t n) {
  const std::size_t m = std::min({static_cast<std::size_t>(std::max(n, 0)), a.size(), b.size()});
  for (std::size_t i = 0; i < m; ++i) a[i] += b[i];
}

void VECFILL(std::span<double> a, std::int32_t n, double value) {
  if (n < 1) return;
  const std::size_t m = std::min(static_cast<std::size_t>(n), a.size());
  for (std::size_t i = 0; i < m; ++i) a[i] = value;
}

void SLABNORM(std::span<const double> v, double& translational, double& rotational, std::int32_t n) {
  double st = 0.0, sr = 0.0;
  const std::size_t nodes = std::min(static_cast<std::size_t>(std::max(n, 0) / 6), v.size() / 6);
  for (std::size_t i = 0; i < nodes; ++i) {
    for (std::size_t k = 0; k < 3; ++k) st += v[6 * i + k] * v[6 * i + k];
    for (std::size_t k = 3; k < 6; ++k) sr += v[6 * i + k] * v[6 * i + k];
  }
  translational = std::sqrt(st);
  rotational = std::sqrt(sr);
}

}  // namespace pilecap
