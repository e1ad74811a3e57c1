// Where the soil lookups and the node set-up write their warning and fatal blocks.
// Serial code writes straight to the channels; a pile loop gives each pile a buffer
// and writes the buffers in pile order after the loop, so the report does not depend
// on the thread count.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/channel.h"
#include "io/format.h"

namespace pilecap {

class WarningSink {
 public:
  virtual ~WarningSink() = default;
  // One whole line for channel `unit`.
  virtual void line(int unit, std::string_view text) = 0;
};

// Writes each line to the run's channel at once.
class ChannelSink final : public WarningSink {
 public:
  explicit ChannelSink(io::Channels& channels) : channels_(channels) {}
  void line(int unit, std::string_view text) override;

 private:
  io::Channels& channels_;
};

// Keeps the lines of one pile until the caller writes them out. Storage grows only
// when a block is written, which ends or disturbs the analysis anyway.
class BufferedSink final : public WarningSink {
 public:
  void line(int unit, std::string_view text) override { lines_.emplace_back(unit, std::string(text)); }
  const std::vector<std::pair<int, std::string>>& lines() const { return lines_; }
  bool empty() const { return lines_.empty(); }
  // Writes the kept lines in order and forgets them.
  void flush_to(io::Channels& channels);
  void clear() { lines_.clear(); }

 private:
  std::vector<std::pair<int, std::string>> lines_;
};

// Drops everything (callers that want the value only).
class NullSink final : public WarningSink {
 public:
  void line(int, std::string_view) override {}
};

// Writes one formatted block to each of `units` in turn: the whole block to the first
// unit, then the whole block to the next.
void write_block(WarningSink& sink, const io::Format& layout, std::initializer_list<io::Item> items,
                 std::initializer_list<int> units);

}  // namespace pilecap
