#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace corv {

DateTime currentDateTime() {
  DateTime d;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  if (const char* fixed = std::getenv("CORV92_TODAY")) {
    int m = 0, dd = 0, y = 0;
    if (std::sscanf(fixed, "%2d/%2d/%2d", &m, &dd, &y) == 3 && m >= 1 && m <= 12 && dd >= 1 &&
        dd <= 31) {
      d.month = m;
      d.day = dd;
      d.year = 1900 + y;
      d.hour = 12;
      d.minute = 0;
    }
  }
  return d;
}

uint32_t tickCount() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(ms * 182 / 10000);
}

}  // namespace corv
