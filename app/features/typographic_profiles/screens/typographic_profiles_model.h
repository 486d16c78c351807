#pragma once

// What the typographic profiles page and its editor show, without GTK: the
// language labels, the table's order, the editor's language items and
// sample text, and the refusals of a save in the interface language.

#include <string>
#include <string_view>
#include <vector>

#include "core/formatting/typographic_profile/typographic_profile.h"
#include "l10n/app_localizations.h"

namespace lumenar {

enum class ProfileSortColumn { name, language };

// "Français — fr" in menus and in the Language column; a tag other than
// "en", "fr" and "pt" (compared exactly) is returned unchanged.
std::string typographicLanguageMenuLabel(const AppLocalizations& l10n, std::string_view languageTag);
// The language's name in the "Default for" chip; other tags unchanged.
std::string typographicLanguageShortLabel(const AppLocalizations& l10n, std::string_view languageTag);

// A sorted copy: by name then menu label, or by menu label then name,
// comparing UTF-16 code units; descending negates the whole comparison.
std::vector<TypographicProfile> sortedTypographicProfiles(const AppLocalizations& l10n,
                                                          std::vector<TypographicProfile> profiles,
                                                          ProfileSortColumn column, bool ascending);

struct TypographicLanguageItem {
  std::string tag;
  std::string label;
  bool operator==(const TypographicLanguageItem&) const = default;
};
// en, fr and pt, then the edited tag when it is none of them and not empty.
std::vector<TypographicLanguageItem> typographicLanguageItems(const AppLocalizations& l10n,
                                                              std::string_view editedTag);

// The editor's sample line for a tag: French for "fr", Portuguese for "pt",
// English for any other.
std::u16string_view typographicSampleText(std::string_view languageTag);

// The refusal of a save in the interface language; an unknown message is
// returned unchanged.
std::string localizeTypographicValidationError(const AppLocalizations& l10n, const std::string& message);

// The profile that New opens: the English defaults under a new id and the
// localized name, not default for its language.
TypographicProfile newTypographicProfile(const AppLocalizations& l10n, std::string id);

}  // namespace lumenar
