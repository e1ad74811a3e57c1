#include "common/export_block.h"

#include "io/channel.h"
#include "io/format.h"

namespace pilecap {

namespace {

using io::Format;
using io::Item;

void append_record(std::string& text, const Format& f, std::span<const Item> items) {
  // Each layout here writes exactly one record.
  io::OpenLine line;
  f.write(line, items, [&](std::string_view rec) {
    text.append(rec);
    text.push_back('\n');
  });
}

std::int64_t i64(std::int32_t v) { return v; }

}  // namespace

void ExportBlock::end_record() {
  ++records_;
  if (formatted_) return;
  const auto& b = rec_.bytes();
  bytes_.insert(bytes_.end(), b.begin(), b.end());
  ends_.push_back(bytes_.size());
  rec_.clear();
}

void ExportBlock::ints3(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (formatted_) {
    static const Format f("(3I10)");
    const Item items[] = {i64(a), i64(b), i64(c)};
    append_record(text_, f, items);
  } else {
    rec_.add(a).add(b).add(c);
  }
  end_record();
}

void ExportBlock::ints2(std::int32_t a, std::int32_t b) {
  if (formatted_) {
    static const Format f("(I10,I10)");
    const Item items[] = {i64(a), i64(b)};
    append_record(text_, f, items);
  } else {
    rec_.add(a).add(b);
  }
  end_record();
}

void ExportBlock::station(std::int32_t j, double x) {
  if (formatted_) {
    static const Format f("(I10,F10.4)");
    const Item items[] = {i64(j), x};
    append_record(text_, f, items);
  } else {
    rec_.add(j).add(x);
  }
  end_record();
}

void ExportBlock::point(std::int32_t k, double a, double b) {
  if (formatted_) {
    static const Format f("(1P,I10,2(1X,G15.8))");
    const Item items[] = {i64(k), a, b};
    append_record(text_, f, items);
  } else {
    rec_.add(k).add(a).add(b);
  }
  end_record();
}

void ExportBlock::values(std::span<const double> v) {
  if (formatted_) {
    static const Format f("(1P,10X,6(1X,G15.8))");
    Item items[6];
    const std::size_t n = v.size() < 6 ? v.size() : 6;
    for (std::size_t i = 0; i < n; ++i) items[i] = v[i];
    append_record(text_, f, std::span<const Item>(items, n));
  } else {
    for (double x : v) rec_.add(x);
  }
  end_record();
}

void ExportBlock::write_to(io::Channel& ch) {
  if (formatted_) {
    if (!text_.empty()) {
      text_.pop_back();  // write_line ends the last record
      ch.write_line(text_);
    }
  } else {
    std::size_t start = 0;
    for (std::size_t end : ends_) {
      ch.write_record(std::span<const std::byte>(bytes_.data() + start, end - start));
      start = end;
    }
  }
  records_ = 0;
  text_.clear();
  bytes_.clear();
  ends_.clear();
}

}  // namespace pilecap
