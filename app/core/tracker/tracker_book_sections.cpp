/*
 * Expands a section's inclusive uid range into a list; equal ends give one uid.
 */
#include "core/tracker/tracker_book_sections.h"

namespace lumenar {

std::vector<std::int64_t> TrackerBookSection::bookUids() const {
  std::vector<std::int64_t> uids;
  for (std::int64_t uid = firstUid; uid <= lastUid; ++uid) uids.push_back(uid);
  return uids;
}

}  // namespace lumenar
