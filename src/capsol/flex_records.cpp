#include "capsol/flex_records.h"

#include <array>
#include <cmath>

#include "capsol/capsolv.h"
#include "capsol/capsolv_report.h"
#include "common/model.h"
#include "io/format.h"

namespace pilecap {

namespace {

const io::Format& record_format() {
  static const io::Format kRecord("(5X,I5,2X,1P,7(G18.8,3X))");
  return kRecord;
}

// The level number and up to seven values as the items of one record.
std::size_t record_items(std::int32_t level, std::span<const double> values, std::array<io::Item, 8>& items) {
  const std::size_t n = std::min<std::size_t>(values.size(), 7);
  items[0] = std::int64_t{level};
  for (std::size_t i = 0; i < n; ++i) items[i + 1] = values[i];
  return n + 1;
}

}  // namespace

std::string flex_record_text(std::int32_t level, std::span<const double> values) {
  std::array<io::Item, 8> items;
  const std::size_t n = record_items(level, values, items);
  return record_format().to_string(std::span<const io::Item>(items.data(), n));
}

void write_flex_record(io::Channel& ch, std::int32_t level, std::span<const double> values) {
  std::array<io::Item, 8> items;
  const std::size_t n = record_items(level, values, items);
  ch.write(record_format(), std::span<const io::Item>(items.data(), n));
}

void write_flex_level(Model& m, std::int32_t level, std::int32_t dof, double F, const double* d) {
  const auto n = static_cast<std::size_t>(dof);
  std::array<double, 7> loadRecord{};
  loadRecord[0] = F;
  std::array<double, 6> column{};
  const bool divide = !(std::fabs(F) < kFlexLoadFloor);
  for (std::size_t i = 0; i < n; ++i) {
    loadRecord[i + 1] = d[i];
    column[i] = divide ? d[i] / F : d[i];
  }
  write_flex_record(m.channels[12], level, std::span<const double>(loadRecord.data(), n + 1));
  write_flex_record(m.channels[12], level, std::span<const double>(column.data(), n));
  write_flex_record(m.channels[11], level, std::span<const double>(column.data(), n));
}

void write_flex_failure(Model& m, std::int32_t level, std::int32_t p, std::int32_t dof) {
  const std::array<double, 7> zeros{};
  const auto n = static_cast<std::size_t>(dof);
  write_flex_record(m.channels[12], -level, std::span<const double>(zeros.data(), n + 1));
  write_flex_record(m.channels[12], -level, std::span<const double>(zeros.data(), n));
  write_unit_column(m, level, p, dof);
}

void flex_level_records(Model& m, const CapSolution& sol, bool failed, const double* entry, std::int32_t p,
                        std::int32_t level, std::int32_t dof) {
  if (failed) {
    write_flex_failure(m, level, p, dof);
    return;
  }
  // A solution that stopped short of the full load carries R times it.
  const double R = sol.converged;
  write_flex_level(m, level, dof, R * entry[p - 1], sol.D.data());
  completion_line(m, R, false);
}

bool flex_point_records(Model& m, const CapSolution& sol, bool failed, const double* entry, std::int32_t dof) {
  const EstimationPoints& ep = m.pileTables.estimationPoints;
  if (ep.Mode != 2) return false;
  flex_level_records(m, sol, failed, entry, ep.CurrentPoint, ep.CurrentLoop, dof);
  return true;
}

void write_unit_column(Model& m, std::int32_t level, std::int32_t p, std::int32_t dof) {
  std::array<double, 6> unit{};
  unit[static_cast<std::size_t>(p - 1)] = 1.0;
  write_flex_record(m.channels[11], level, std::span<const double>(unit.data(), static_cast<std::size_t>(dof)));
}

}  // namespace pilecap
