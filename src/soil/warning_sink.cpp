#include "soil/warning_sink.h"

namespace pilecap {

void ChannelSink::line(int unit, std::string_view text) { channels_[unit].write_line(text); }

void BufferedSink::flush_to(io::Channels& channels) {
  for (const auto& [unit, text] : lines_) channels[unit].write_line(text);
  lines_.clear();
}

void write_block(WarningSink& sink, const io::Format& layout, std::initializer_list<io::Item> items,
                 std::initializer_list<int> units) {
  const std::string text = layout.to_string(items);
  for (int unit : units) {
    std::size_t start = 0;
    while (true) {
      const std::size_t end = text.find('\n', start);
      sink.line(unit, std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
}

}  // namespace pilecap
