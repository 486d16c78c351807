#pragma once

// The editions whose usage notice the user dismissed ("Don't show the usage
// conditions again for this Bible", then "Got it"), for the whole application.
// Stored under "bibles.usageDismissed" as a text holding a sorted JSON array
// of edition keys. An older form, "bibles.usageAccepted" (a text holding a
// JSON object whose keys are edition keys), is merged in when the set is read
// and removed at the next change, so that a dismissal withdrawn later stays
// withdrawn after a restart.

#include <optional>
#include <set>
#include <string>

#include "core/bible_catalog/bible_meta.h"
#include "core/state/container.h"

namespace lumenar {

using DismissedUsageNotices = std::set<std::string>;

// The set the two stored texts describe (either may be none). Blank,
// undecodable or wrongly shaped texts add nothing; of the array only its
// texts count, of the object only the keys whose value is a text.
DismissedUsageNotices usageDismissedFromPrefs(const std::optional<std::string>& dismissedText,
                                              const std::optional<std::string>& legacyAcceptedText);

// The set as a JSON array text, sorted by UTF-16 code units.
std::string usageDismissedToPrefs(const DismissedUsageNotices& dismissed);

// The edition has usage conditions (non-blank after trimming) and the set
// does not hold its edition key.
bool usageNoticePending(const BibleMeta& meta, const DismissedUsageNotices& dismissed);

class BibleUsageNoticeNotifier : public Notifier<DismissedUsageNotices> {
 public:
  DismissedUsageNotices build() override;
  // Adds (dismissed) or removes the key, writes the whole set and drops the
  // older form from the store, and only then publishes the new set. A failed
  // write throws the store's error and leaves the set as it was.
  void setDismissed(const std::string& editionKey, bool dismissed);
};

inline constexpr auto bibleUsageNoticeProvider =
    makeNotifierProvider<BibleUsageNoticeNotifier>("bibleUsageNoticeProvider");

}  // namespace lumenar
