#pragma once

// Calendar days written the short way in tracker tests.

#include "core/tracker/tracker_dates.h"

namespace lumenar::testing {

inline TrackerDate ymd(int year, unsigned month, unsigned day) {
  return TrackerDate(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day));
}

}  // namespace lumenar::testing
