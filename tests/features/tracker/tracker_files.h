#pragma once

// Tracker documents for tests, written the way a hand or another program
// might write them.

#include <string>

namespace lumenar::testing {

inline std::string trackerDocument(const std::string& guid, const std::string& name, const std::string& extra = "") {
  return "---\normax:\n  type: tracker\n  version: 1.0\ntracker:\n  GUIDTracker: \"" + guid + "\"\n  Name: \"" + name +
         "\"\n" + extra + "---\n";
}

}  // namespace lumenar::testing
