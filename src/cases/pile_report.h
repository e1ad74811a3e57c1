// Per-pile result tables: which node quantities are printed (PRTSEL), their column
// headings (COLHEAD), the node table at the print increment (DEPTHTAB), the complete
// node table of the detail file (PTABWR) and the extremes along the pile (PILEMNMX).
//
// Everything here writes into a ReportText, a plain text buffer owned by the caller,
// so the tables of many piles can be formatted at the same time and appended to the
// files in pile order afterwards. Nothing holds shared or static scratch.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/model.h"
#include "io/channel.h"
#include "io/format.h"

namespace pilecap {

using PrintFlags = std::array<std::int32_t, limits::NodeQuantities>;

// A text buffer of whole lines, each ended by '\n'. The field helpers mirror WRREAL,
// WRINT, WRBLNK, WRA10, WRA6 and WREOL of the channel writers.
struct ReportText {
  std::string text;
  void real(std::int32_t w, std::int32_t d, double x);
  void integer(std::int32_t w, std::int64_t n);
  void blanks(std::int32_t n);
  void append(std::string_view s) { text.append(s); }
  void a10(std::string_view s);
  void a6(std::string_view s);
  void eol() { text.append(" \n"); }
  void line(std::string_view s) {
    text.append(s);
    text.push_back('\n');
  }
  // One advancing write through a layout.
  void put(const io::Format& f, std::initializer_list<io::Item> items);
  void put(const io::Format& f, const std::vector<io::Item>& items);
};

// Appends the buffer's lines to the channel and empties the buffer.
void emit(io::Channel& ch, ReportText& t);

// One pile's share of a result set: what the tables read.
struct PileWorkSet {
  std::int32_t pile = 0;
  std::array<double, 25> head{};  // head values 1..25 at head[k-1]
  std::int32_t n = 0;             // increments: nodes 0..n
  double h = 0.0;                 // increment length
  std::int32_t axialCurve = 0;    // > 0: user load-settlement curve
  // Quantity q at node j: values[(q-1)*stride+j], read in place from the result set
  // (or from `zeros` when the set holds no rows for the pile's nodes).
  const double* values = nullptr;
  std::size_t stride = 0;
  std::vector<double> zeros;
  double node(std::int32_t q, std::int32_t j) const {
    return values[static_cast<std::size_t>(q - 1) * stride + static_cast<std::size_t>(j)];
  }
};

// Pile p of `rs` (node j from row j+3): the head values copied, the node values a view
// into `rs`, valid while it is.
void form_work_set(const Model& m, const ResultSet& rs, std::int32_t p, PileWorkSet& w);

// The clearing rules of the selection: plane quantities for analysis type 2, the
// axial quantities when `axialArg` > 0 or the distribution switch is 0, the ratios
// while no combination runs.
void prtsel_clear(PrintFlags& flags, std::int32_t axialArg, std::int32_t distSwitch, std::int32_t analysisType,
                  std::int32_t currentComb);

// The print flags of a set of results: mode 0 the running case's (or combination's)
// flags, otherwise the envelope flags; then prtsel_clear.
PrintFlags PRTSEL(const Model& m, std::int32_t mode, std::int32_t axialArg, std::int32_t distSwitch,
                  std::int32_t analysisType);

// The four heading lines: mode 0 with the depth column (results file), 1 and 2 with
// the pile column (summary and case summary files).
void COLHEAD(const ColumnHeads& heads, std::int32_t mode, const PrintFlags& flags, ReportText& out);

// The node table of the selected quantities every `increment` nodes (head always).
void DEPTHTAB(const Model& m, const PrintFlags& flags, std::int32_t increment, const PileWorkSet& w,
              ReportText& out);

// Selection row and every node in internal units (detail file).
void PTABWR(const Model& m, const PileWorkSet& w, ReportText& out);

// Records 5 to 8 of the pile scratch file: minima, their depths, maxima, their depths.
void PILEMNMX(const Model& m, const PileWorkSet& w, ReportText& out);

}  // namespace pilecap
