// A flexible cap exported for another program (cap-model option 2), end to end: each case writes its
// slab model file and keyword file under names of its own, "gslab.dat" names the last case's files,
// the run's own files go on, and a cap that cannot be meshed ends the run before the first case (38).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_dir.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

// 10 x 8 x 4 ft cap, E 3.6e6 psi, nu 0.2, one element; vertical piles at (Y, Z) = (3, 2.5), (3, -2.5),
// (-3, 2.5), (-3, -2.5) ft, piles 1 and 4 pinned. Case 1 has torsion, case 2 none.
RunInput exported_cap(int divisionsY, int divisionsZ) {
  RunInput s = linear_run({{3, 2.5, 1}, {3, -2.5, 2}, {-3, 2.5, 2}, {-3, -2.5, 1}},
                         {{4e5, 4e4, 2e4, 1e6, -1e6, 2e6}, {4e5, 0, 0, 1.0E-10, 0, 0}});
  InputTables& in = s.in;
  in.Option[4] = 2;
  in.capInput.Length = 10.0;
  in.capInput.Width = 8.0;
  in.capInput.Thickness = 4.0;
  in.capModel.PositionY = 0.0;
  in.capModel.PositionZ = 0.0;
  in.capModel.DivisionsY = divisionsY;
  in.capModel.DivisionsZ = divisionsZ;
  in.capModel.Modulus = 3.6e6;
  in.capModel.Poisson = 0.2;
  for (LoadCase& c : in.loadCaseTables.Case) set_controls(c, 100, 100, 1e-4, 0.25, 0.01, 0);
  return s;
}

using FlexibleCapExport = RunDir;

TEST_F(FlexibleCapExport, EachCaseWritesItsSlabModelFiles) {
  write_names();
  InputBuilder(exported_cap(1, 1)).write("t.inp");
  const std::string input = slurp("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto names = host::names_records("t.inp");
  const std::string model = names[4], keywords = names[8];
  // Lines written by gfortran from the export's layouts (issue notes): the first case's file.
  const auto slab1 = lines_of(model + ".slab.case1");
  ASSERT_EQ(slab1.size(), 26u);
  EXPECT_EQ(slab1[0], " TEST OF VARNO5_FC");
  EXPECT_EQ(slab1[1], "       8       1       1       8       2       0       0       0       0       0       9       0"
                      "       0       0       4       1");
  EXPECT_EQ(slab1[2], "    0.2500    0.0000    1.0000    0.0100       100  0.10000E-03");
  EXPECT_EQ(slab1[3], "       1       1       1       1       3       8       6       2       5       7       4");
  EXPECT_EQ(slab1[4], "       1       1      0.0000    -60.0000     48.0000");
  EXPECT_EQ(slab1[11], "       8       8      0.0000     60.0000    -48.0000");
  EXPECT_EQ(slab1[12], "       1  0.36000E+07  0.20000E+00  0.48000E+02");
  EXPECT_EQ(slab1[13], "  0.00000E+00  0.00000E+00  0.00000E+00  0.40000E+06  0.40000E+05  0.20000E+05  0.00000E+00"
                       " -0.10000E+07  0.20000E+07");
  EXPECT_EQ(slab1[14], "  0.00000E+00  0.48000E+02  0.00000E+00  0.00000E+00  0.00000E+00  0.26042E+04  0.00000E+00"
                       "  0.00000E+00  0.00000E+00");
  EXPECT_EQ(slab1[22], "  0.00000E+00  0.36000E+02  0.30000E+02  0.10000E+01  0.00000E+00  0.00000E+00  0.00000E+00"
                       "  0.00000E+00  0.00000E+00");
  EXPECT_EQ(slab1[23], "  0.00000E+00  0.36000E+02 -0.30000E+02  0.10000E+01  0.00000E+00  0.00000E+00  0.10000E+01"
                       "  0.10000E+01  0.10000E+01");
  const auto keys1 = lines_of(keywords + ".slab.case1");
  ASSERT_FALSE(keys1.empty());
  EXPECT_EQ(keys1.back(), " END_DATA");
  // The second case: no torsion, one load record; its own files.
  const auto slab2 = lines_of(model + ".slab.case2");
  ASSERT_EQ(slab2.size(), 18u);
  EXPECT_EQ(slab2[1].substr(80, 8), "       1");
  EXPECT_NE(slab1, slab2);
  // The names file names the last hand-over's files, each padded to 75.
  const auto gslab = lines_of("gslab.dat");
  ASSERT_EQ(gslab.size(), 5u);
  auto padded = [](std::string s) {
    if (s.size() < 75) s.resize(75, ' ');
    return s;
  };
  EXPECT_EQ(gslab[0], padded(keywords + ".slab.case2"));
  EXPECT_EQ(gslab[1], padded(model + ".slab.case2"));
  EXPECT_EQ(gslab[2], padded(names[5] + ".slab.case2"));
  // The input data file is untouched; the run's reports go on after the export.
  EXPECT_EQ(slurp("t.inp"), input);
  EXPECT_NE(slurp(names[6]).find("LOAD CASE"), std::string::npos);  // results file
  EXPECT_FALSE(slurp(names[7]).empty());                               // summary file
  EXPECT_NE(slurp(names[9]).find("ANALYSIS COMPLETED"), std::string::npos) << slurp(names[9]);

  // Two divisions along Y: element 2 is 3, 5, 13, 11, 4, 8, 12, 7.
  InputBuilder(exported_cap(2, 1)).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto two = lines_of(model + ".slab.case1");
  ASSERT_GT(two.size(), 4u);
  EXPECT_EQ(two[1].substr(0, 16), "      13       2");
  EXPECT_EQ(two[4], "       2       2       1       3       5      13      11       4       8      12       7");
}

TEST_F(FlexibleCapExport, CapThatCannotBeMeshedStopsTheRun) {
  struct Row {
    const char* name;
    void (*spoil)(RunInput&);
    const char* detail;
  } rows[] = {
      {"no divisions", [](RunInput& s) { s.in.capModel.DivisionsY = 0; }, "DIVISIONS ALONG Y = 0"},
      {"head off the cap", [](RunInput& s) { s.in.piles.Pile[1].HeadY = 5.5; }, "THE HEAD OF PILE 2 LIES OUTSIDE"},
      {"one head position",
       [](RunInput& s) {
         for (InputPile& p : s.in.piles.Pile) {
           p.HeadY = 1.0;
           p.HeadZ = 1.0;
         }
       },
       "ALL PILE HEADS AT ONE POSITION"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    write_names();
    RunInput s = exported_cap(1, 1);
    r.spoil(s);
    InputBuilder(s).write("t.inp");
    EXPECT_EQ(run(), 38);
    const std::string log = slurp("t.log");
    EXPECT_NE(log.find("FLEXIBLE CAP PLATE MODEL STOPPED"), std::string::npos) << log;
    EXPECT_NE(log.find(r.detail), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(host::names_records("t.inp")[4] + ".slab.case1"));
  }
}

}  // namespace
}  // namespace pilecap::testing
