/*
 * Makes the next navigation state from a copy of the current one, so the tracker's GUID carries
 * over.
 */
#include "features/tracker/providers/tracker_navigation_provider.h"

namespace lumenar {

TrackerNavigationState TrackerNavigationState::copyWith(TrackerViewLevel nextLevel,
                                                        std::optional<std::int64_t> nextBookUid,
                                                        bool clearSelectedBookUid) const {
  TrackerNavigationState next = *this;
  next.level = nextLevel;
  if (nextBookUid) next.selectedBookUid = nextBookUid;
  // Clearing comes last and so wins over a book given in the same call.
  if (clearSelectedBookUid) next.selectedBookUid.reset();
  return next;
}

}  // namespace lumenar
