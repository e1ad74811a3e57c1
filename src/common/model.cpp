#include "common/model.h"

namespace pilecap {

std::string RunFileNames::name(int record) const {
  if (record < 1 || record >= static_cast<int>(Record.size())) return {};
  const std::string& r = Record[static_cast<std::size_t>(record)];
  const auto end = r.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : r.substr(0, end + 1);
}

void Model::fail(std::int32_t& status, std::int32_t code, std::vector<std::string> detail) {
  if (status != 0) return;
  status = code;
  error.code = code;
  error.detail = std::move(detail);
}

}  // namespace pilecap
