// The twenty sections of the input data file, read in file order, and the checks
// that run after the last one (capacities of what the set-up will build, references
// between sections).
#pragma once

#include <vector>

#include "input/input_reader.h"

namespace pilecap {

// Where the referring items stand in the file, so that a failed reference check can
// name its line.
struct InputLines {
  std::vector<std::vector<int>> distRow;     // [case][row]: line of the row
  std::vector<std::vector<int>> pair;        // [combination][pair]
  std::vector<int> pileInts;                 // [pile]: line of the integer record
  std::vector<std::vector<int>> sectionRow;  // [set][row]
  std::vector<int> setHead;                  // [set]: line of increments, length, pile type
  std::vector<int> crossHead;                // [cross section]: line of the four integers
  std::vector<int> crossFinal;               // [cross section]: line of the last record
  std::vector<int> request;                  // [request]: line of pile and depth
  std::vector<int> lsList, trList;           // [entry]
  int sectionCountLine = 0;                  // count of cross sections
  int sectionDataCountLine = 0;              // count of section 17 entries
  int lsCountLine = 0;
  int trCountLine = 0;                       // count of section 13 entries
};

// Each reads its section after its title line; false once the status is set.
bool read_options(InputReader& r);            // 1, with the steps that follow it
bool read_pile_cap(InputReader& r);           // 2
bool read_load_cases(InputReader& r, InputLines& at);         // 3
bool read_load_combinations(InputReader& r, InputLines& at);  // 4
bool read_dist_load_sets(InputReader& r);     // 5
bool read_pile_arrangement(InputReader& r, InputLines& at);   // 6
bool read_property_sets(InputReader& r, InputLines& at);      // 7
bool read_cross_sections(InputReader& r, InputLines& at);     // 8
bool read_soil_layers(InputReader& r);        // 9
bool read_py_requests(InputReader& r, InputLines& at);        // 10
bool read_user_py(InputReader& r);            // 11
bool read_pile_list(InputReader& r, std::vector<std::int32_t>& list, std::vector<int>& lines,
                    int& countLine, const char* name);       // 12, 13
// 14, 15: `abscissa` names the second value of a point, which must increase strictly.
bool read_user_curves(InputReader& r, InputCurves& curves, const char* name, const char* abscissa);
bool read_moment_curvature(InputReader& r);   // 16
bool read_section_data(InputReader& r, InputLines& at);       // 17
bool read_depth_factors(InputReader& r);      // 18
bool read_soil_movement(InputReader& r);      // 19
bool read_export_options(InputReader& r);     // 20

// After the last section: the counts of what the set-up derives (93), then every
// reference in file order (94).
// check_derived_counts: counts implied by other sections against their capacities (93).
bool check_derived_counts(InputReader& r, const InputLines& at);
// check_references: every reference between sections in its range, in file order (94);
// then the pile type (1 or 2, else 92) of every set whose curves are generated or exported.
bool check_references(InputReader& r, const InputLines& at);

}  // namespace pilecap
