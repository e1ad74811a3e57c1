// The plate program's driver: pseudo-time stepping with Newton iterations and step halving.
#include "slab/slabdrv.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "io/format.h"
#include "slab/slab_lines.h"
#include "slab/frontal.h"
#include "slab/loads.h"

namespace pilecap {

namespace {

using Sink = SlabLineSink;

void trace_nodes(const Sink& trace, const char* title, std::span<const double> a, std::span<const double> b) {
  if (!trace) return;
  static const io::Format row("(I5,6E13.5)");
  trace(title);
  const std::size_t npoin = a.size() / 6;
  for (std::size_t n = 0; n < npoin; ++n) {
    double v[6];
    for (std::size_t k = 0; k < 6; ++k) v[k] = a[6 * n + k] + (b.empty() ? 0.0 : b[6 * n + k]);
    slab_put(trace, row,
        {io::Item{static_cast<std::int64_t>(n + 1)}, io::Item{v[0]}, io::Item{v[1]}, io::Item{v[2]},
         io::Item{v[3]}, io::Item{v[4]}, io::Item{v[5]}});
  }
}

// The piles as given, remembering the thread count of the last pass over them: the run's thread rule,
// which the plate solver then follows as well.
class ThreadCountingSprings final : public PileSprings {
 public:
  explicit ThreadCountingSprings(PileSprings& inner) : inner_(inner) {}
  PileCallResult tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& context,
                         Mat6& Kh) override {
    return inner_.tangent(pile, dh, context, Kh);
  }
  PileCallResult force(std::int32_t pile, const Vec6& dh, Vec6& Fh) override { return inner_.force(pile, dh, Fh); }
  std::int32_t pass_threads() const override { return threads = inner_.pass_threads(); }
  WorkTeam* pass_team() const override { return inner_.pass_team(); }
  void end_pass(double seconds) override { inner_.end_pass(seconds); }
  mutable std::int32_t threads = 1;

 private:
  PileSprings& inner_;
};

bool finite_all(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

SlabRun SLABDRV(io::FreeReader& input, PileSprings* piles, std::int32_t pile_count, const PlateStreams& out,
                const SlabDriverHooks& hooks) {
  SlabRun run;
  run.outcome = SLABINP(input, run.model, run.gauss, pile_count, out);
  if (!run.outcome.ok()) return run;
  run_plate_steps(run, piles, out, hooks);
  return run;
}

void run_plate_steps(SlabRun& run, PileSprings* piles, const PlateStreams& out, const SlabDriverHooks& hooks) {
  PlateModel& model = run.model;
  SlabControl& c = model.control;
  const SlabSinks sinks = out.sinks();
  const std::size_t ntotv = 6 * static_cast<std::size_t>(c.NPOIN);
  const std::size_t nevab = 6 * static_cast<std::size_t>(c.NNODE);
  const std::size_t nelem = static_cast<std::size_t>(c.NELEM);

  std::vector<double> ASDIS(ntotv, 0.0), TSDIS(ntotv, 0.0), DSDIS(ntotv, 0.0), nodal(ntotv, 0.0);
  std::vector<double> ER(nevab * nelem, 0.0), EK(nevab * nevab * nelem, 0.0);
  std::vector<ElementRecord> records;
  SlabWork work;
  FrontalWorkspace frontal;  // kept over the iterations of the run
  std::optional<ThreadCountingSprings> counted;
  if (piles) piles = &counted.emplace(*piles);

  static const io::Format step_line("(/'STEP ',I5,'   TCUR   =',F10.4,'  DT = ',F10.4)");
  static const io::Format console_line("('ITER =',I5,' ERR1 =',E11.4,' ERR2 = ',E11.4)");
  static const io::Format log_lines(
      "('ITER =',I5,' ERR1 =',E11.4,' D = ',E11.4,' U =',E11.4,' RHS = ',E11.4/"
      "6X,5X,' ERR2 =',E11.4,' R = ',E11.4,' RU=',E11.4,' RRHS= ',E11.4)");

  c.DTCUR = c.DT;
  c.TCUR = c.TINI + c.DT;
  c.STEP = 1;
  c.resolution = c.NCASE;
  c.tolerance = 1.0E-4;  // whatever the stepping record says
  run.R = 0.0;
  auto leave = [&](const SlabOutcome& o) {
    run.outcome = o;
    run.file_error = run.file_error || o.kind == SlabOutcomeKind::file;
    run.STEP = c.STEP;
    run.ITER = c.ITER;
    run.ASDIS = std::move(ASDIS);
  };
  // The solver's scratch file, when the model needs one, before the first solve: a run that cannot
  // hold its equations stops here rather than in the middle of a step.
  if (SlabOutcome ready = frontal.prepare(model); !ready.ok()) {
    leave(ready);
    return;
  }

  while (c.TEND >= c.TCUR) {
    c.ITER = 0;
    for (const Sink* s : {&out.console, &out.log, &out.trace})
      slab_put(*s, step_line, {io::Item{std::int64_t{c.STEP}}, io::Item{c.TCUR}, io::Item{c.DTCUR}});
    std::fill(TSDIS.begin(), TSDIS.end(), 0.0);
    if (hooks.attempt) hooks.attempt(slab_load_fraction(c));
    run.last_state = 0;
    bool converged = false;
    for (;;) {
      if (hooks.stop_requested && hooks.stop_requested()) {
        run.stop_request = true;
        leave({});
        return;
      }
      std::fill(ER.begin(), ER.end(), 0.0);
      std::fill(DSDIS.begin(), DSDIS.end(), 0.0);
      PileIterationContext context;
      context.iteration = c.ITER + 1;
      SlabOutcome o = SLABSTIF(model, run.gauss, ASDIS, TSDIS, ER, EK, records, work, piles, context, sinks);
      run.last_state = 0;
      if (o.kind == SlabOutcomeKind::pile) {
        if (o.status != 0) {  // a failed pile analysis ends the plate run with its status
          leave(o);
          return;
        }
        run.last_state = o.pile_state;  // 1 or 5: the attempt fails after this iteration's element pass
        break;
      }
      if (!o.ok()) {
        leave(o);
        return;
      }
      slab_put(out.trace, " ITER = " + io::format_int(c.ITER, 12) + io::format_int(c.STEP, 12));
      o = SLABLOAD(model, run.gauss, ER, work, sinks);
      if (!o.ok()) {
        leave(o);
        return;
      }
      std::fill(nodal.begin(), nodal.end(), 0.0);
      SLABASSM(model, ER, nodal);
      double RHS = 0.0, RRHS = 0.0;
      SLABNORM(nodal, RHS, RRHS, static_cast<std::int32_t>(ntotv));
      std::fill(nodal.begin(), nodal.end(), 0.0);
      if (!finite_all({RHS, RRHS})) break;  // overflowing iterations fail at once
      const std::vector<double> prescribed = prescribed_increments(model, ASDIS, TSDIS, c.ITER == 0);
      frontal.threads = counted ? counted->threads : 1;
      frontal.team = counted ? counted->pass_team() : nullptr;
      o = SLABFRNT(model, prescribed, DSDIS, ER, nodal, EK, sinks, nullptr, &frontal);
      if (o.kind == SlabOutcomeKind::pivot) {
        slab_put(out.console, pivot_halt_line(o.variable, o.pivot));
        run.last_state = 2;
        break;
      }
      if (!o.ok()) {
        leave(o);
        return;
      }
      trace_nodes(out.trace, "DSDIS", DSDIS, {});
      VECADD(TSDIS, DSDIS, static_cast<std::int32_t>(ntotv));
      trace_nodes(out.trace, "TSDIS", TSDIS, {});
      trace_nodes(out.trace, "ASDIS + TSDIS", ASDIS, TSDIS);
      double D = 0.0, R = 0.0, U = 0.0, RU = 0.0;
      SLABNORM(DSDIS, D, R, static_cast<std::int32_t>(ntotv));
      SLABNORM(TSDIS, U, RU, static_cast<std::int32_t>(ntotv));
      ++c.ITER;
      const double ERR1 = U == 0.0 ? D : D / U;
      const double ERR2 = R != 0.0 ? R / RU : 0.0;
      const io::Item it{std::int64_t{c.ITER}};
      slab_put(out.console, console_line, {it, io::Item{ERR1}, io::Item{ERR2}});
      for (const Sink* s : {&out.log, &out.trace})
        slab_put(*s, log_lines,
            {it, io::Item{ERR1}, io::Item{D}, io::Item{U}, io::Item{RHS}, io::Item{ERR2}, io::Item{R},
             io::Item{RU}, io::Item{RRHS}});
      if (!finite_all({D, U, R, RU})) break;
      if (c.ITER == 1) continue;  // the first iteration is never accepted
      constexpr double floor = 1.0E-10;
      const bool translations = ERR1 <= c.tolerance || D <= floor || U <= floor || RHS <= floor;
      const bool rotations = ERR2 <= c.tolerance || R <= floor || RU <= floor || RRHS <= floor;
      if (translations && rotations) {
        converged = true;
        break;
      }
      if (c.ITER > c.MAXITER) break;
    }
    if (converged) {
      VECADD(ASDIS, TSDIS, static_cast<std::int32_t>(ntotv));
      run.R = slab_load_fraction(c);
      SLABDISP(model, ASDIS, nodal, out);
      SLABSTRS(model, ASDIS, records, out);
      const double previous = c.TCUR;
      c.TCUR += c.DTCUR;
      if (c.TCUR > c.TEND && previous < c.TEND) c.TCUR = c.TEND;
      ++c.STEP;
      continue;
    }
    c.DTCUR /= 2.0;
    if (c.DTMIN > c.DTCUR) {
      slab_put(out.console, " error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
      slab_put(out.log, " error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
      run.below_minimum = true;
      break;
    }
    c.TCUR -= c.DTCUR;
  }

  run.STEP = c.STEP;
  run.ITER = c.ITER;
  if (c.STEP > 1 && piles != nullptr && (!hooks.pile_pass || hooks.pile_pass(run.R, run.last_state))) {
    const PileCallResult r = SLABPILE(model, ASDIS, c.ITER, *piles, work, out, &run.head_forces);
    if (r.status != 0) {
      run.outcome.kind = SlabOutcomeKind::pile;
      run.outcome.status = r.status;
      run.outcome.pile_state = r.pile_state;
    }
  }
  slab_put(out.results, "END_STEP_DATA");
  run.ASDIS = std::move(ASDIS);
  run.reactions = std::move(nodal);
}

}  // namespace pilecap
