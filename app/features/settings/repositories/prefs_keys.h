#pragma once

// Every key that the application keeps in the preferences file, with the kind
// of its value and what applies when the key is absent or holds another kind.
// Owners read through these rows so that a key's spelling and default live in
// one place.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "features/settings/repositories/prefs_store.h"
#include "l10n/interface_languages.h"

namespace lumenar {

enum class PrefsValueKind { string, boolean, integer, real };

// What an owner takes when the key is absent or of the wrong kind; monostate
// where the owner then has no value at all (no saved frame, no custom seed).
using PrefsFallback = std::variant<std::monostate, bool, std::int64_t, double, std::string_view>;

struct PrefsKey {
  std::string_view key;
  PrefsValueKind kind;
  PrefsFallback fallback;
  // The recognised texts of an enumerated string, in the enumeration's
  // order; empty for free text and for other kinds.
  std::span<const std::string_view> choices;
};

// "system", then the interface languages that the settings offer.
inline constexpr auto kUiLocaleChoices = [] {
  constexpr auto languages = selectableInterfaceLanguageNames();
  std::array<std::string_view, languages.size() + 1> choices{"system"};
  for (std::size_t i = 0; i < languages.size(); ++i) choices[i + 1] = languages[i];
  return choices;
}();
inline constexpr std::array<std::string_view, 7> kThemePresetChoices = {
    "spring", "dawn", "lavender", "harvest", "ink", "classic", "custom"};
inline constexpr std::array<std::string_view, 3> kThemeAppearanceChoices = {"system", "light", "dark"};
inline constexpr std::array<std::string_view, 4> kWorkspaceTabKindChoices = {
    "pending", "search", "reader", "tracker"};
inline constexpr std::array<std::string_view, 4> kSearchAffixChoices = {"full", "prefix", "infix", "suffix"};
inline constexpr std::array<std::string_view, 3> kSearchCombineChoices = {"anyOrder", "inOrder", "phrase"};
inline constexpr std::array<std::string_view, 3> kUpdateConsentChoices = {"unset", "enabled", "disabled"};

using PrefsText = std::string_view;

inline constexpr PrefsKey kPrefsUiLocale{"ui.locale", PrefsValueKind::string, PrefsText("system"),
                                         kUiLocaleChoices};
inline constexpr PrefsKey kPrefsThemePreset{"theme.preset", PrefsValueKind::string, PrefsText("spring"),
                                            kThemePresetChoices};
inline constexpr PrefsKey kPrefsThemeAppearance{"theme.appearance", PrefsValueKind::string,
                                                PrefsText("system"), kThemeAppearanceChoices};
// ARGB with alpha in the top byte.
inline constexpr PrefsKey kPrefsThemeCustomSeed{"theme.customSeed", PrefsValueKind::integer, {}, {}};
// Stored when the preset "custom" is chosen while no seed is stored yet.
inline constexpr std::int64_t kInitialCustomSeed = 0xFF1F7A56;
inline constexpr PrefsKey kPrefsThemeCustomSeedHue{"theme.customSeedHue", PrefsValueKind::real, {}, {}};
inline constexpr PrefsKey kPrefsThemeCustomPaper{"theme.customPaper", PrefsValueKind::integer, {}, {}};
inline constexpr PrefsKey kPrefsThemeCustomPaperHue{"theme.customPaperHue", PrefsValueKind::real, {}, {}};
inline constexpr PrefsKey kPrefsWorkspaceDefaultTabKind{"workspace.defaultTabKind", PrefsValueKind::string,
                                                        PrefsText("search"), kWorkspaceTabKindChoices};
inline constexpr PrefsKey kPrefsSearchOptionsOpenOnHover{"search.optionsOpenOnHover",
                                                         PrefsValueKind::boolean, false, {}};
// "auto" or an edition abbreviation.
inline constexpr PrefsKey kPrefsSearchDefaultEditionAbbr{"search.defaultEditionAbbr", PrefsValueKind::string,
                                                         PrefsText("auto"), {}};
inline constexpr PrefsKey kPrefsSearchDefaultAffix{"search.defaultAffix", PrefsValueKind::string,
                                                   PrefsText("prefix"), kSearchAffixChoices};
inline constexpr PrefsKey kPrefsSearchDefaultCombine{"search.defaultCombine", PrefsValueKind::string,
                                                     PrefsText("anyOrder"), kSearchCombineChoices};
inline constexpr PrefsKey kPrefsSearchDefaultIgnoreCase{"search.defaultIgnoreCase", PrefsValueKind::boolean,
                                                        true, {}};
inline constexpr PrefsKey kPrefsSearchDefaultIgnoreAccents{"search.defaultIgnoreAccents",
                                                           PrefsValueKind::boolean, true, {}};
inline constexpr PrefsKey kPrefsSearchDefaultIgnorePunct{"search.defaultIgnorePunct",
                                                         PrefsValueKind::boolean, false, {}};
inline constexpr PrefsKey kPrefsDesktopUseSystemTitleBar{"desktop.useSystemTitleBar",
                                                         PrefsValueKind::boolean, false, {}};
// Only true is ever written.
inline constexpr PrefsKey kPrefsTourWorkspaceIntroSeen{"tour.workspaceIntroSeen", PrefsValueKind::boolean,
                                                       false, {}};
// The restored window frame in logical pixels; saved only when all four exist.
inline constexpr PrefsKey kPrefsWindowX{"window.x", PrefsValueKind::real, {}, {}};
inline constexpr PrefsKey kPrefsWindowY{"window.y", PrefsValueKind::real, {}, {}};
inline constexpr PrefsKey kPrefsWindowWidth{"window.width", PrefsValueKind::real, {}, {}};
inline constexpr PrefsKey kPrefsWindowHeight{"window.height", PrefsValueKind::real, {}, {}};
inline constexpr PrefsKey kPrefsWindowMaximized{"window.maximized", PrefsValueKind::boolean, false, {}};
inline constexpr PrefsKey kPrefsReaderShowVerseNumbers{"reader.showVerseNumbers", PrefsValueKind::boolean,
                                                       true, {}};
// A string holding a sorted JSON array of edition keys; absent means none.
inline constexpr PrefsKey kPrefsBiblesUsageDismissed{"bibles.usageDismissed", PrefsValueKind::string, {}, {}};
// The older form, a string holding a JSON object; read, never written.
inline constexpr PrefsKey kPrefsBiblesUsageAccepted{"bibles.usageAccepted", PrefsValueKind::string, {}, {}};
inline constexpr PrefsKey kPrefsTypographyAutomatic{"typography.automatic", PrefsValueKind::boolean, true, {}};
inline constexpr PrefsKey kPrefsTypographySpecificId{"typography.specificId", PrefsValueKind::string, {}, {}};
inline constexpr PrefsKey kPrefsAppUpdateCheckConsent{"appUpdate.checkConsent", PrefsValueKind::string,
                                                      PrefsText("unset"), kUpdateConsentChoices};
// Milliseconds since 1970-01-01 UTC; a value of 0 or less counts as none.
inline constexpr PrefsKey kPrefsAppUpdateLastCheckSuccessMs{"appUpdate.lastCheckSuccessMs",
                                                            PrefsValueKind::integer, {}, {}};

inline constexpr std::array<PrefsKey, 29> kPrefsKeyTable = {
    kPrefsUiLocale,
    kPrefsThemePreset,
    kPrefsThemeAppearance,
    kPrefsThemeCustomSeed,
    kPrefsThemeCustomSeedHue,
    kPrefsThemeCustomPaper,
    kPrefsThemeCustomPaperHue,
    kPrefsWorkspaceDefaultTabKind,
    kPrefsSearchOptionsOpenOnHover,
    kPrefsSearchDefaultEditionAbbr,
    kPrefsSearchDefaultAffix,
    kPrefsSearchDefaultCombine,
    kPrefsSearchDefaultIgnoreCase,
    kPrefsSearchDefaultIgnoreAccents,
    kPrefsSearchDefaultIgnorePunct,
    kPrefsDesktopUseSystemTitleBar,
    kPrefsTourWorkspaceIntroSeen,
    kPrefsWindowX,
    kPrefsWindowY,
    kPrefsWindowWidth,
    kPrefsWindowHeight,
    kPrefsWindowMaximized,
    kPrefsReaderShowVerseNumbers,
    kPrefsBiblesUsageDismissed,
    kPrefsBiblesUsageAccepted,
    kPrefsTypographyAutomatic,
    kPrefsTypographySpecificId,
    kPrefsAppUpdateCheckConsent,
    kPrefsAppUpdateLastCheckSuccessMs,
};

// The stored boolean, else the key's fallback (false when it has none).
bool readPrefsBool(const PrefsStore& store, const PrefsKey& key);

// The stored text. For an enumerated key, the first choice equal to it, else
// the fallback; for free text, the stored text, else the fallback (empty when
// it has none).
std::string readPrefsText(const PrefsStore& store, const PrefsKey& key);

}  // namespace lumenar
