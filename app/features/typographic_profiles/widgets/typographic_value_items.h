#pragma once

// What the quote, dash and space pickers list and show, and the one-field
// changes of a profile that their sections report. Every value is a code
// point, 0 meaning none; each list holds the value it is given even when no
// quote type, dash type or space kind has it, so that any stored profile
// can be shown.

#include <cstdint>
#include <string>
#include <vector>

#include "core/formatting/typographic_profile/typographic_profile.h"
#include "l10n/app_localizations.h"

namespace lumenar {

struct TypographicValueItem {
  std::int64_t value = 0;
  std::string label;
  bool operator==(const TypographicValueItem&) const = default;
};

// The character of a code point as UTF-8; empty for a value that is not a
// Unicode scalar value.
std::string codePointText(std::int64_t codePoint);

// The closed field of the quote and dash pickers: the character alone, or
// the none text for 0.
std::string compactCodePointLabel(const AppLocalizations& l10n, std::int64_t codePoint);

// The none text for 0 and for a code point that no space kind has, else
// the kind's name.
std::string spaceLabel(const AppLocalizations& l10n, std::int64_t codePoint);

// In ascending code point order: none, every quote type's (every dash
// type's) own, and `current` when none of those has it; a known code point
// reads "“ (doubleLeft)", an unknown one its character alone.
std::vector<TypographicValueItem> quoteMenuItems(const AppLocalizations& l10n, std::int64_t current);
std::vector<TypographicValueItem> dashMenuItems(const AppLocalizations& l10n, std::int64_t current);
// Every space kind's code point and `current` when missing, each read by
// spaceLabel.
std::vector<TypographicValueItem> spaceMenuItems(const AppLocalizations& l10n, std::int64_t current);

// A stored count of spaces as the picker shows it: 1 or 2.
int shownAfterCount(int count);

// The profile with one field of a quote level replaced; a level other than
// 1 and 2 means level 3.
TypographicProfile setOpenForLevel(const TypographicProfile& profile, int level, std::int64_t codePoint);
TypographicProfile setSpaceForLevel(const TypographicProfile& profile, int level, std::int64_t codePoint);
TypographicProfile setCloseForLevel(const TypographicProfile& profile, int level, std::int64_t codePoint);

struct QuoteLevelValues {
  std::int64_t open = 0;
  std::int64_t space = 0;
  std::int64_t close = 0;
};
QuoteLevelValues quoteLevelValues(const TypographicProfile& profile, int level);

}  // namespace lumenar
