#include "input/input_reader.h"

#include <cmath>
#include <cstdio>

#include "input/input_errors.h"

namespace pilecap {

std::string real_num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string num(long long v) { return std::to_string(v); }

InputReader::InputReader(Model& m, std::int32_t& status, io::FreeReader& in, std::string file)
    : m_(m), status_(status), in_(in), file_(std::move(file)) {}

void InputReader::stamp(int item) {
  m_.error.section = section_;
  if (item >= 0) m_.error.item = item;
  if (m_.error.file.empty()) m_.error.file = file_;
}

namespace {

io::ReadError end_of_file(const std::string& file, int line) {
  io::ReadError e;
  e.kind = io::ReadError::Kind::EndOfFile;
  e.file = file;
  e.line = line;
  e.item = 0;
  e.text = "END OF FILE FOUND";
  return e;
}

bool blank(const std::string& s) {
  for (char c : s)
    if (c != ' ' && c != '\t') return false;
  return true;
}

}  // namespace

bool InputReader::text_line(std::string& out, const std::string& what) {
  if (!ok()) return false;
  std::string line;
  if (!in_.read_line(line)) {
    input_read_error(m_, status_, end_of_file(file_, in_.line() + 1), what);
    stamp(0);
    return false;
  }
  line.resize(80, ' ');
  out = line;
  return true;
}

bool InputReader::title_line(std::string& out, const std::string& what) {
  return text_line(out, what);
}

bool InputReader::char_item(std::string& out, const std::string& what) {
  if (!ok()) return false;
  std::string line;
  for (;;) {
    if (!in_.read_line(line)) {
      input_read_error(m_, status_, end_of_file(file_, in_.line() + 1), what);
      stamp(0);
      return false;
    }
    if (!blank(line)) break;
  }
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string value;
  const char c = line[i];
  if (c == ',' || c == '/') return true;  // a null item leaves the name as it was
  if (c == '\'' || c == '"') {
    const char q = c;
    ++i;
    bool closed = false;
    while (i < line.size()) {
      if (line[i] == q) {
        if (i + 1 < line.size() && line[i + 1] == q) {
          value.push_back(q);
          i += 2;
          continue;
        }
        closed = true;
        break;
      }
      value.push_back(line[i++]);
    }
    if (!closed) {
      io::ReadError e;
      e.kind = io::ReadError::Kind::BadValue;
      e.file = file_;
      e.line = in_.line();
      e.item = 1;
      e.text = line.substr(0, 40);
      input_read_error(m_, status_, e, what);
      stamp(1);
      return false;
    }
  } else {
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',' && line[i] != '/')
      value.push_back(line[i++]);
  }
  value.resize(80, ' ');
  out = value;
  return true;
}

bool InputReader::record(std::span<const io::Target> targets, const std::string& what) {
  if (!ok()) return false;
  if (!in_.read(targets)) {
    io::ReadError e = in_.error();
    if (e.file.empty()) e.file = file_;
    if (e.kind == io::ReadError::Kind::Io) {
      m_.fail(status_, 91, {"    FILE " + file_ + ": " + e.text});
      m_.error.file = file_;
      m_.error.line = e.line;
      m_.error.what = what;
      stamp(e.item);
      return false;
    }
    input_read_error(m_, status_, e, what);
    stamp(e.item);
    return false;
  }
  m_.inputSites.begin_record(what);
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const int line = in_.item_line(k);
    if (const auto* p = std::get_if<double*>(&targets[k])) {
      const double v = **p;
      m_.inputSites.note(*p, line, in_.item_text(k));
      if (!std::isfinite(v) || std::fabs(v) > kMaxInputMagnitude) {
        io::ReadError e;
        e.kind = io::ReadError::Kind::BadValue;
        e.file = file_;
        e.line = line;
        e.item = static_cast<int>(k) + 1;
        if (std::isfinite(v)) {
          e.text = real_num(v);
          input_read_error(m_, status_, e, what + " (AT MOST 1.0E150 IN MAGNITUDE)");
        } else {
          e.text = std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
          input_read_error(m_, status_, e, what + " (A FINITE NUMBER)");
        }
        stamp(e.item);
        return false;
      }
    } else {
      m_.inputSites.note(std::get<std::int32_t*>(targets[k]), line, in_.item_text(k));
    }
  }
  return true;
}

bool InputReader::reals(std::vector<double>& v, int n, const std::string& what) {
  v.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
  std::vector<io::Target> t;
  t.reserve(v.size());
  for (auto& x : v) t.emplace_back(&x);
  return record(std::span<const io::Target>(t.data(), t.size()), what);
}

bool InputReader::count(std::int32_t& n, const std::string& what, long long lo, long long hi) {
  if (!record({&n}, what)) return false;
  return check_count(n, what, lo, hi, in_.line(), 1);
}

bool InputReader::check_count(std::int32_t n, const std::string& what, long long lo, long long hi,
                              int line, int item) {
  if (!ok()) return false;
  if (n >= lo && n <= hi) return true;
  input_count_error(m_, status_, file_, line, what, n, lo, hi);
  stamp(item);
  return false;
}

bool InputReader::within(const double& v, double lo, double hi, const std::string& what) {
  if (!ok()) return false;
  if (v >= lo && v <= hi) return true;
  const std::optional<InputSite> site = m_.inputSites.find(&v);
  return refuse(site ? site->line : in_.line(), site ? site->item : 0, what, real_num(v));
}

bool InputReader::refuse(int line, int item, const std::string& what, const std::string& found) {
  if (!ok()) return false;
  io::ReadError e;
  e.kind = io::ReadError::Kind::BadValue;
  e.file = file_;
  e.line = line;
  e.item = item;
  e.text = found;
  input_read_error(m_, status_, e, what);
  stamp(item);
  return false;
}

bool InputReader::bad_reference(int line, int item, const std::string& what, long long value,
                                const std::string& allowed) {
  if (!ok()) return false;
  input_reference_error(m_, status_, file_, line, what, value, allowed);
  stamp(item);
  return false;
}

}  // namespace pilecap
