#pragma once

// Where each tracker tab is: its level, the tracker shown at the books and
// chapters levels and the book shown at the chapters level, and how far its
// books grid is scrolled. One cell of each per workspace tab id; a closed
// tab's cells stay, and tab ids are never reused.

#include <cstdint>
#include <optional>
#include <string>

#include "core/state/container.h"

namespace lumenar {

enum class TrackerViewLevel { list, books, chapters };

struct TrackerNavigationState {
  TrackerViewLevel level = TrackerViewLevel::list;
  std::optional<std::string> trackerGuid{};
  std::optional<std::int64_t> selectedBookUid{};

  // The same tracker at `level`, with the given book (the current one when
  // none is given; no book when clearSelectedBookUid is set).
  TrackerNavigationState copyWith(TrackerViewLevel level, std::optional<std::int64_t> selectedBookUid = std::nullopt,
                                  bool clearSelectedBookUid = false) const;

  bool operator==(const TrackerNavigationState&) const = default;
};

// The list level, no tracker, no book.
inline constexpr auto trackerNavigationProvider = makeStateFamily<TrackerNavigationState, int>(
    "trackerNavigationProvider", [](Ref&, const int&) { return TrackerNavigationState{}; });

inline constexpr auto trackerBooksScrollOffsetProvider =
    makeStateFamily<double, int>("trackerBooksScrollOffsetProvider", [](Ref&, const int&) { return 0.0; });

}  // namespace lumenar
