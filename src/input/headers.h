// Report headers: the file-name block and the date block.
#pragma once

#include <ctime>
#include <string>

#include "common/model.h"

namespace pilecap {

// A file name split for the headers: directory with its trailing separator (after
// resolving against the working directory), name, and extension with its point.
struct SplitName {
  std::string drive;
  std::string directory;
  std::string name;
  std::string extension;
};
SplitName split_file_name(const std::string& file);

// "               Date:  March 03, 2016     Time:  09:05:07"
std::string date_line(const std::tm& t);

// The date block on channels 10, 14, 16, 18 and 32, in this order.
void DATETIM(Model& m, const std::tm& now);

// File-name blocks on 16, 14 and 32, date blocks, then one empty line on 14.
void write_report_headers(Model& m);

}  // namespace pilecap
