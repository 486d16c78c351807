/*
 * Keeps the set of editions whose usage notice was dismissed, stored as JSON text in the
 * preferences. build merges the current array and an older object form into one set; setDismissed
 * changes a copy, writes it as an array, drops the older form and then publishes the new state.
 * Stored text that is not JSON or has the wrong shape adds nothing to the set, so the notices
 * concerned show again and loading goes on.
 */
#include "features/reader/providers/bible_usage_notice_provider.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/utf16.h"
#include "core/ormax/ormax_text.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/prefs_keys.h"

namespace lumenar {

namespace {

// The decoded text, or nothing when it is absent, blank or not JSON.
std::optional<nlohmann::json> decodeStored(const std::optional<std::string>& text) {
  if (!text || trimOrmaxText(*text).empty()) return std::nullopt;
  // With exceptions off, a syntax error yields a discarded value, which becomes none below.
  nlohmann::json value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

void mergeDismissedArray(const std::optional<std::string>& text, DismissedUsageNotices& into) {
  const std::optional<nlohmann::json> value = decodeStored(text);
  if (!value || !value->is_array()) return;
  for (const nlohmann::json& element : *value) {
    // Elements are judged one by one: ["a", 5] still adds "a".
    if (element.is_string()) into.insert(element.get<std::string>());
  }
}

void mergeLegacyAcceptedKeys(const std::optional<std::string>& text, DismissedUsageNotices& into) {
  const std::optional<nlohmann::json> value = decodeStored(text);
  if (!value || !value->is_object()) return;
  for (const auto& [key, entry] : value->items()) {
    // Only the key is kept, and only if its value is a string: {"a": "x", "b": null} adds "a"
    // alone.
    if (entry.is_string()) into.insert(key);
  }
}

}  // namespace

DismissedUsageNotices usageDismissedFromPrefs(const std::optional<std::string>& dismissedText,
                                              const std::optional<std::string>& legacyAcceptedText) {
  DismissedUsageNotices dismissed;
  mergeDismissedArray(dismissedText, dismissed);
  mergeLegacyAcceptedKeys(legacyAcceptedText, dismissed);
  return dismissed;
}

std::string usageDismissedToPrefs(const DismissedUsageNotices& dismissed) {
  std::vector<std::u16string> keys;
  keys.reserve(dismissed.size());
  for (const std::string& key : dismissed) keys.push_back(utf8ToUtf16(key));
  // Sorting makes the text independent of the set's own order. UTF-16 order differs from byte
  // order beyond U+FFFF: U+1F600 begins with the unit D83D and so comes before U+FF01.
  std::sort(keys.begin(), keys.end());
  nlohmann::json array = nlohmann::json::array();
  for (const std::u16string& key : keys) array.push_back(utf16ToUtf8(key));
  return array.dump();
}

bool usageNoticePending(const BibleMeta& meta, const DismissedUsageNotices& dismissed) {
  return meta.usageConditions && !trimOrmaxText(*meta.usageConditions).empty() &&
         !dismissed.contains(meta.editionKey());
}

DismissedUsageNotices BibleUsageNoticeNotifier::build() {
  const std::shared_ptr<PrefsStore> store = ref().watch(prefsStoreProvider);
  return usageDismissedFromPrefs(store->getString(kPrefsBiblesUsageDismissed.key),
                                 store->getString(kPrefsBiblesUsageAccepted.key));
}

void BibleUsageNoticeNotifier::setDismissed(const std::string& editionKey, bool dismissed) {
  const std::shared_ptr<PrefsStore> store = container().read(prefsStoreProvider);
  DismissedUsageNotices next = state();
  if (dismissed) {
    next.insert(editionKey);
  } else {
    next.erase(editionKey);
  }
  store->setString(kPrefsBiblesUsageDismissed.key, usageDismissedToPrefs(next));
  // The older form was merged into the set when it was read; left in place it
  // would bring back at the next start every dismissal withdrawn now. It goes
  // only after the new array is on disk, so no dismissal is ever lost.
  if (store->getString(kPrefsBiblesUsageAccepted.key)) store->remove(kPrefsBiblesUsageAccepted.key);
  // The state changes last, so an exception from the store leaves the published set as it was.
  setState(std::move(next));
}

}  // namespace lumenar
