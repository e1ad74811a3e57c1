// Writes input data files from a C++ description of a run, for tests.
//
// The description is the records of the data model as the reader should fill them
// (`InputTables`, with the options in `Option[1..21]`), plus knobs for what the file
// may say differently (counts, the first pair count, dropped blocks). The builder
// decides which sections and records are present with its own code, from the options
// and counts it writes; it never calls the reader's gates.
//
// Every record goes on one line, reals with 17 significant digits, section-8 and AISC
// names quoted, case and combination names as the whole line. Variations rewrite the
// lines (split, blank lines, separators, repeats, trailing text, CRLF, truncation,
// replaced items, junk after the end) without changing what a correct reader gets.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/input_tables.h"

namespace pilecap::testing {

struct RunInput {
  std::string title1 = "PILECAP BUILDER RUN";
  std::string title2 = "WRITTEN BY THE TEST FIXTURE BUILDER";
  InputTables in;
  // Section 2: the fifth real and the dropped block (written when `capFlag` is 1).
  double capUnused = 0.0;
  std::int32_t capFlag = 0;
  std::vector<std::vector<double>> droppedCapBlock;
  // Section 17: entries written (default: every entry of in.sectionData).
  std::optional<int> sectionDataEntries;
  // Section 9: extra lines written in place of soil value records when k <= 0 (one per
  // record; default empty lines).
  std::vector<std::string> noValueLines;
  // Overrides of counts as written, by key (see count keys in input_builder.cpp):
  // "3.NC", "3.case1.NL", "4.comb2.pairs", "8.x1.NB", "9.layer1.k", ...
  std::map<std::string, long long> count;
};

// A minimal valid plane run: options 0 but US units and plane analysis, one load case,
// one pile row, one property set, one elastic cross section, one layer.
RunInput minimal_plane();
// The same as a spatial run (option 2 = 3).
RunInput minimal_spatial();
// The minimal run with the pile on typed load-settlement (and, spatial, torque-rotation)
// curves, so that the echo reaches its end without generating a curve.
RunInput with_user_curves(bool spatial);

// A concentrated load at the origin from its six components (Fx, Fy, Fz, Mx, My, Mz).
inline ConcentratedLoad load_of(const std::array<double, 6>& v) {
  ConcentratedLoad q;
  q.Fx = v[0];
  q.Fy = v[1];
  q.Fz = v[2];
  q.Mx = v[3];
  q.My = v[4];
  q.Mz = v[5];
  return q;
}

// One record as written: its key, its section and its items (already text).
struct Record {
  int section = 0;
  std::string key;  // "3.case1.type", "6.pile2.ints", "5.title", ...
  std::vector<std::string> items;
  bool text = false;  // a fixed-text line (titles, names): written as it stands
};

struct RecordVariation {
  bool split = false;          // one item per line
  bool blankBefore = false;    // an empty line before the record
  std::string separator = " ";  // between items: " ", ",", "\t", " , "
  bool repeats = false;        // runs of equal items as r*value
  std::string trailing;        // text after the last item (after a blank)
};

struct FileVariation {
  bool crlf = false;
  std::optional<int> truncateAfter;                     // keep only this many lines
  std::vector<std::string> junkAfterEnd;                // lines after the last record
  std::map<std::string, RecordVariation> perRecord;     // by key; "*" applies to every value record
  // Replace item `index` (1-based) of the record `key` with a text.
  struct Replace {
    std::string key;
    int index = 1;
    std::string text;
  };
  std::vector<Replace> replace;
};

struct LineMap {
  std::map<int, int> titleLine;    // section -> line of its title
  std::map<int, std::string> titleText;
  std::map<std::string, std::vector<int>> itemLine;  // record key -> line of each item (text: one)
  std::map<std::string, int> recordLine;              // record key -> its first line
  int last = 0;                                        // last line of the last section
  int lines = 0;                                       // lines written, junk included
};

class InputBuilder {
 public:
  explicit InputBuilder(RunInput setup) : input_(std::move(setup)) {}
  RunInput& input() { return input_; }
  FileVariation& variation() { return var_; }

  // The records the file holds, in file order.
  std::vector<Record> records() const;
  // The file's text and its line map.
  std::string text(LineMap* map = nullptr) const;
  LineMap write(const std::string& path) const;

 private:
  RunInput input_;
  FileVariation var_;
};

// Text of a real with 17 significant digits.
std::string real_text(double v);

// A user curve of tag `tag` through `points`.
InputCurve user_curve(int tag, std::vector<CurvePoint> points);

// A three-point curve through the origin, symmetric: (-load, -disp), (0, 0), (load, disp).
InputCurve linear_curve(int tag, double load, double disp);

// Makes the first property set, cross section and soil layer of `in` a linear pile:
// a 20-in section of EI 7.5e10 lb-in2, `increments` increments over `lengthFt`, one
// soil layer down to `soilBottomFt` with user p-y curves of Es = 1000 lb/in2 at depths
// 0 and `lastCurveFt`, and linear user load-settlement (1e6 lb/in) and torque-rotation
// (1e6 lb-in/rad) curves numbered 1. Exact answers can then be worked out by hand.
void make_linear_pile(InputTables& in, int increments, double lengthFt, double soilBottomFt, double lastCurveFt);

// A name padded with blanks to the 80 characters of its record.
std::string name80(const std::string& s);

// Static loading with the given iteration limits, tolerance (cap and pile alike), step
// factors and print option, results at every node.
void set_controls(ItemControls& k, int maxIterations, int llpIterations, double tolerance, double stepFactor,
                  double minStepFactor, int printOption);

}  // namespace pilecap::testing
