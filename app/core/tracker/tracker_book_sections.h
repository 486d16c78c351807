#pragma once

// The ten sections of the tracker's books grid, in display order: each names
// its books (uids 1 to 66, each exactly once) and its testament.

#include <array>
#include <cstdint>
#include <vector>

namespace lumenar {

enum class TrackerBookSectionId {
  pentateuch,
  historical,
  poetic,
  majorProphets,
  minorProphets,
  gospels,
  acts,
  pauline,
  generalEpistles,
  revelation,
};

struct TrackerBookSection {
  TrackerBookSectionId id;
  std::int64_t firstUid;
  std::int64_t lastUid;
  bool oldTestament;

  std::vector<std::int64_t> bookUids() const;
};

inline constexpr std::array<TrackerBookSection, 10> trackerBookSections = {{
    {TrackerBookSectionId::pentateuch, 1, 5, true},
    {TrackerBookSectionId::historical, 6, 17, true},
    {TrackerBookSectionId::poetic, 18, 22, true},
    {TrackerBookSectionId::majorProphets, 23, 27, true},
    {TrackerBookSectionId::minorProphets, 28, 39, true},
    {TrackerBookSectionId::gospels, 40, 43, false},
    {TrackerBookSectionId::acts, 44, 44, false},
    {TrackerBookSectionId::pauline, 45, 57, false},
    {TrackerBookSectionId::generalEpistles, 58, 65, false},
    {TrackerBookSectionId::revelation, 66, 66, false},
}};

}  // namespace lumenar
