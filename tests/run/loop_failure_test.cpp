// A chunk that throws in any of the run's parallel loops (the pile loop, the results
// writer, the plate solver) ends the run with status 99 and the exception's text in the
// log, at any thread count: never a hang, never a terminate.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "run/run_dir.h"
#include "support/input_run.h"
#include "support/linear_runs.h"
#include "support/run_stages.h"

namespace pilecap::testing {
namespace {

// A flexible cap on a 3 x 3 group, one pile under every node of a 2 x 2 mesh: its Newton
// passes run the pile loop and the plate solver, its results the results writer.
RunInput flexible_cap_group(int threads) {
  std::vector<PileAt> piles;
  for (double y : {-5.0, 0.0, 5.0})
    for (double z : {-5.0, 0.0, 5.0}) piles.push_back({y, z, 1});
  RunInput s = linear_run(piles, {{4e5, 0, 0, 0, 1e6, 2e6}});
  InputTables& in = s.in;
  in.Option[4] = 1;
  in.capInput.Length = 10.0;
  in.capInput.Width = 10.0;
  in.capInput.Thickness = 4.0;
  in.capModel.PositionY = 0.0;
  in.capModel.PositionZ = 0.0;
  in.capModel.DivisionsY = 2;
  in.capModel.DivisionsZ = 2;
  in.capModel.Modulus = 3.6e6;
  in.capModel.Poisson = 0.2;
  for (auto& c : in.loadCaseTables.Case) c.RequestedThreads = threads;
  return s;
}

using LoopFailure = RunDir;

TEST_F(LoopFailure, AThrowingChunkEndsTheRunWith99AndItsText) {
  struct Case {
    TeamLoop loop;
    const char* name;
  };
  for (const Case k : {Case{TeamLoop::piles, "pile loop"}, Case{TeamLoop::results, "results writer"},
                       Case{TeamLoop::plate, "plate solver"}}) {
    for (int threads : {1, 3, 8}) {
      SCOPED_TRACE(::testing::Message() << k.name << ", " << threads << " threads");
      write_names();
      InputBuilder(flexible_cap_group(threads)).write("t.inp");
      const std::string text = std::string("chunk of the ") + k.name + " failed";
      // The last chunk of the loop's first call: the last member's share of the piles, the last
      // pile of the results, the plate's one stretch of each group at this mesh size.
      const std::int32_t target = k.loop == TeamLoop::piles ? threads - 1 : k.loop == TeamLoop::results ? 9 : 0;
      const InProcessRun r = run_in_process(8, [&](Model& m) {
        m.team.chunk_probe = [&](TeamLoop loop, std::int32_t chunk) {
          if (loop == k.loop && chunk == target) throw std::runtime_error(text);
        };
      });
      EXPECT_EQ(r.status, 99);
      EXPECT_NE(slurp("t.log").find("    " + text), std::string::npos) << slurp("t.log");
    }
  }
}

}  // namespace
}  // namespace pilecap::testing
