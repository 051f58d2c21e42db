// The clock: today's date and time from the system clock, and the tick count (1/18.2 s
// ticks of steady time). CORV92_TODAY=MM/DD/YY fixes the date for reproducible runs.
#pragma once

#include <cstdint>

namespace corv {

struct DateTime {
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

DateTime currentDateTime();
uint32_t tickCount();

}  // namespace corv
