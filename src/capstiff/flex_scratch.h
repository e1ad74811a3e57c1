// Reads the flexibility scratch file (channel 11) and the point results scratch file
// (channel 12) back: one record per line, its level number first, then the reals
// asked for; what else the line holds is ignored. The files hold what this run wrote,
// so a record that is missing, unreadable or out of its level order is a fault of the
// file: it ends the run with 95 naming the file's Names.dat record, never a read past
// the end.
#pragma once

#include <cstdint>
#include <string>

namespace pilecap {

struct Model;

class FlexScratchReader {
 public:
  // Opens the file of `channel` (11 or 12) for reading on that channel; a file that
  // cannot be opened ends the run with 95.
  FlexScratchReader(Model& m, int channel, std::int32_t& status);
  ~FlexScratchReader();
  FlexScratchReader(const FlexScratchReader&) = delete;
  FlexScratchReader& operator=(const FlexScratchReader&) = delete;

  bool ok() const { return status_ == 0; }
  // Reads the next record into `values` (n of them) and checks that its level number is
  // `expected` (either sign when `anySign`). False, with 95 recorded, otherwise.
  bool next(std::int32_t expected, bool anySign, double* values, int n, std::int32_t* level = nullptr);
  // Closes the channel (the destructor does too).
  void close();

 private:
  bool fail(const std::string& reason);

  Model& m_;
  int channel_;
  std::int32_t& status_;
  std::int32_t record_ = 0;  // records read so far
};

}  // namespace pilecap
