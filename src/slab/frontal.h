// Frontal solution of the assembled plate equations, and the vector helpers of the plate's Newton loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/work_team.h"
#include "slab/plate_model.h"

namespace pilecap {

// Largest front width in variables (6 per node) by the input checks' counting rule: a node enters in
// the first element that holds it and leaves after the last one; the widest running sum over the
// elements in order. Entries outside 1..NPOIN are ignored.
std::int32_t largest_front_width(const PlateModel& model);

// The front storage admitted by the input checks: 60, or the largest width + 1 when that is larger.
std::int32_t front_capacity(std::int32_t largest_width);

// Prescribed increments for SLABFRNT, 6 per restrained node in restraint order: at a prescribed degree
// of freedom the stored value minus the current total (ASDIS + TSDIS) in the first iteration of a step
// attempt, 0 afterwards; 0 at free ones.
std::vector<double> prescribed_increments(const PlateModel& model, std::span<const double> ASDIS,
                                          std::span<const double> TSDIS, bool first_iteration);

// Bytes of pivot rows that a solve of `model` writes to the scratch file when the store keeps at most
// `memory_bound` bytes of them in memory: 0 when they all fit (or the mesh is not valid).
std::size_t scratch_bytes_needed(const PlateModel& model, std::size_t memory_bound);

// Counters of one solve, for benchmarks and tests.
struct FrontalStats {
  std::int32_t NTOTV = 0;
  std::int32_t front_width = 0;    // widest front met (active variables)
  std::int32_t records = 0;        // equations eliminated
  double multiply_adds = 0.0;      // sum of f (f - 1) / 2 over the eliminations, f the active count
  std::size_t front_bytes = 0;     // front matrix, right-hand side and work rows
  std::size_t equation_bytes = 0;  // peak size of the equation store held in memory
  std::size_t spilled_bytes = 0;   // pivot rows written to the equation file (beyond the memory bound)
  bool keep_ids = false;           // fill `ids` with (front position, global variable), 1-based
  std::vector<std::array<std::int32_t, 2>> ids;
};

// What the solver keeps between solves: the front, the equation store and its file, so that the
// iterations of a case reuse the same memory instead of mapping it afresh. One workspace serves one
// solve at a time.
class FrontalWorkspace {
 public:
  FrontalWorkspace();
  ~FrontalWorkspace();
  FrontalWorkspace(const FrontalWorkspace&) = delete;
  FrontalWorkspace& operator=(const FrontalWorkspace&) = delete;

  // Threads that share each group's pivot rows and update of the front (1 or less: the caller's
  // thread alone). Every entry receives the same operations in the same order whatever the count, so
  // results do not depend on it.
  std::int32_t threads = 1;
  // Pivot rows beyond this many bytes go to a scratch file and are read back, in reverse, by the
  // back-substitution; memory then stays near this bound and the front. See `prepare` for where.
  std::size_t memory_bound = std::size_t{128} << 20;
  // Groups whose update (front width squared times pivots) is smaller than this run on one thread.
  // Spreading a group moves the pivot rows between the processors' caches, which costs about as much
  // as the threads save at a front of 640 (a 50 x 50 cap mesh: 7.4e6); wider fronts gain.
  double parallel_work = 1.0e7;

  // Makes the scratch file that solves of `model` need under `memory_bound`, with its whole size
  // reserved on disk, so that a solve never meets a full disk half-way: in the temporary directory
  // (TMPDIR, TMP, TEMP or TEMPDIR, else /tmp), else in the run directory (the working directory). The
  // file is removed from its directory at once and lives as long as the workspace. When neither place
  // can take it, a `file` outcome names both places, why, and the size needed. Nothing happens when the
  // rows fit in memory or the file made earlier is large enough; every solve calls it first.
  SlabOutcome prepare(const PlateModel& model);
  // The scratch file's name as it was made, empty while there is none.
  const std::string& scratch_name() const;

  struct Store;
  std::unique_ptr<Store> store;
  // The team whose members share the solve with the caller when `threads` is more than 1: the run's
  // own (its members sleep between solves). None: the caller's thread alone.
  WorkTeam* team = nullptr;
};

// Solves K dx = R by frontal elimination in element order, K being the mirrored upper triangles of the
// element matrices (NEVAB^2 per element, column by column) and R the assembled element vectors.
// Restrained variables (code 1) take the increments in `prescribed` (6 per restrained node); their
// reactions K x - R go to `reactions` (0 elsewhere). A free pivot that is 0, not finite, or at most
// 1e-12 times the sum of the magnitudes of the element diagonals assembled into it writes the pivot line
// to the report sink and returns the `pivot` outcome. Variables of nodes in no element stay 0. A scratch
// file that cannot be made, written or read back returns the `file` outcome naming it.
// `work` (optional) carries the thread count and the memory kept from earlier solves; without it the
// solve runs on the caller's thread with memory of its own.
SlabOutcome SLABFRNT(const PlateModel& model, std::span<const double> prescribed, std::span<double> DSDIS,
                     std::span<const double> ElementResidual, std::span<double> reactions,
                     std::span<const double> ElementStiffness, const SlabSinks& sinks,
                     FrontalStats* stats = nullptr, FrontalWorkspace* work = nullptr);

// The report line of a rejected pivot.
std::string pivot_halt_line(std::int32_t variable, double pivot);

// nodal(6(n-1)+k) += element entry 6(i-1)+k of every element e, n its i-th node. Not cleared first.
void SLABASSM(const PlateModel& model, std::span<const double> ElementResidual, std::span<double> nodal);

// a(i) += b(i) for the first n entries (within both spans).
void VECADD(std::span<double> a, std::span<const double> b, std::int32_t n);
// a(i) := value for the first n entries (within the span); nothing when n < 1.
void VECFILL(std::span<double> a, std::int32_t n, double value);

// Euclidean norms of degrees of freedom 1-3 and 4-6 over the n/6 nodes of a nodal vector.
void SLABNORM(std::span<const double> v, double& translational, double& rotational, std::int32_t n);

}  // namespace pilecap
