/*
 * Resolves a key row against the store: an absent value or one of another kind gives the row's
 * fallback, and so does an enumerated text outside its choices.
 */
#include "features/settings/repositories/prefs_keys.h"

#include <algorithm>

namespace lumenar {

bool readPrefsBool(const PrefsStore& store, const PrefsKey& key) {
  if (auto stored = store.getBool(key.key)) return *stored;
  const bool* fallback = std::get_if<bool>(&key.fallback);
  return fallback != nullptr && *fallback;
}

std::string readPrefsText(const PrefsStore& store, const PrefsKey& key) {
  const std::string_view* fallback = std::get_if<std::string_view>(&key.fallback);
  std::string fallbackText = fallback != nullptr ? std::string(*fallback) : std::string();
  std::optional<std::string> stored = store.getString(key.key);
  if (!stored) return fallbackText;
  if (key.choices.empty()) return *stored;
  // The comparison is exact: a stored "Dark" for theme.appearance equals none of "system", "light"
  // and "dark", so the result is "system".
  auto match = std::find(key.choices.begin(), key.choices.end(), std::string_view(*stored));
  return match != key.choices.end() ? std::string(*match) : fallbackText;
}

}  // namespace lumenar
