#pragma once

// The reader's display options menu: one checked entry that switches the
// verse numbers of every reader tab (readerShowVerseNumbersProvider).

#include <optional>
#include <string>
#include <string_view>

#include "core/state/async_value.h"
#include "features/reader/providers/reader_providers.h"
#include "l10n/app_localizations.h"

namespace lumenar {

inline constexpr std::string_view kVerseNumbersMenuValue = "__verse_numbers__";

struct ReaderDisplayOptionsEntry {
  std::string label{};
  std::string value{};
  bool checked = true;

  bool operator==(const ReaderDisplayOptionsEntry&) const = default;
};

// Checked while the numbers show (also before the flag has a value).
inline ReaderDisplayOptionsEntry readerDisplayOptionsEntry(const AsyncValue<bool>& flag, const AppLocalizations& l10n) {
  return {l10n.readerShowVerseNumbersEntry(), std::string(kVerseNumbersMenuValue), readerShowVerseNumbers(flag)};
}

// Only the entry toggles the flag; a dismissed menu changes and writes nothing.
inline bool readerDisplayOptionsToggles(const std::optional<std::string>& result) {
  return result == kVerseNumbersMenuValue;
}

}  // namespace lumenar
