#pragma once

// Tracker documents for tests, written the way a hand or another program
// might write them, and the names of a list of trackers.

#include <string>
#include <vector>

#include "core/tracker/tracker_model.h"

namespace lumenar::testing {

inline std::string trackerDocument(const std::string& guid, const std::string& name, const std::string& extra = "") {
  return "---\normax:\n  type: tracker\n  version: 1.0\ntracker:\n  GUIDTracker: \"" + guid + "\"\n  Name: \"" + name +
         "\"\n" + extra + "---\n";
}

inline std::vector<std::string> namesOf(const std::vector<ReadingTracker>& trackers) {
  std::vector<std::string> names;
  for (const auto& tracker : trackers) names.push_back(tracker.name);
  return names;
}

}  // namespace lumenar::testing
