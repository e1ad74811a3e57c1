#include "io/list_directed.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pilecap::io {

std::string list_directed_real(double x) {
  char buf[64];
  std::string body;
  if (x == 0.0) {
    body = std::signbit(x) ? "-0.0000000000000000" : "0.0000000000000000";
  } else {
    std::snprintf(buf, sizeof buf, "%.16e", x);
    const std::string e(buf);
    const std::size_t epos = e.find('e');
    const int ex = std::atoi(e.c_str() + epos + 1);
    if (ex >= -1 && ex <= 15) {
      std::snprintf(buf, sizeof buf, "%.*f", 16 - ex, x);
      body = std::string(buf);
    } else if (ex == 16) {  // seventeen digits before the point, none after
      std::snprintf(buf, sizeof buf, "%.0f.", x);
      body = std::string(buf);
    } else {
      std::snprintf(buf, sizeof buf, "%sE%c%03d", e.substr(0, epos).c_str(), ex < 0 ? '-' : '+', std::abs(ex));
      body = std::string(buf);
      return " " + std::string(25 > body.size() ? 25 - body.size() : 0, ' ') + body;
    }
  }
  return " " + std::string(20 > body.size() ? 20 - body.size() : 0, ' ') + body + "     ";
}

std::string list_directed_int(std::int64_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " %11lld", static_cast<long long>(n));
  return buf;
}

std::string list_directed(std::initializer_list<ListItem> items) {
  std::string out;
  bool afterText = false;
  for (const ListItem& it : items) {
    if (const auto* n = std::get_if<std::int64_t>(&it)) {
      out += list_directed_int(*n);
    } else if (const auto* x = std::get_if<double>(&it)) {
      out += list_directed_real(*x);
    } else {
      if (!afterText) out += ' ';
      out += std::get<std::string_view>(it);
      afterText = true;
      continue;
    }
    afterText = false;
  }
  return out;
}

}  // namespace pilecap::io
