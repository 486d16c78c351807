#pragma once

// The interface languages, one row each. Everything that lists languages reads
// this table: the message compiler (which tables exist, which falls back to
// which, the generated AppLocale values and message sets), the locale lookup,
// the settings' language choice, the typographic editor's languages and the
// user guide's address. Adding a language is its tables under
// app/l10n/messages/<area>/<name>.tsv and one row here.
//
// Plain data with no other include, so that the message compiler, which runs
// before any message exists, can read it too.

#include <array>
#include <cstddef>
#include <string_view>

namespace lumenar {

struct InterfaceLanguage {
  // "pt_BR": its tables' file name (without ".tsv"), its "ui.locale" value and
  // AppLocalizations::localeName().
  std::string_view name;
  // "ptBr": its AppLocale value; the message set's function is appMessages
  // with it capitalised (appMessagesPtBr).
  std::string_view symbol;
  std::string_view language;  // "pt"
  std::string_view country;   // "BR"; empty: any country
  // The language whose texts it shows where its own tables give none ("pt");
  // empty for a complete language, whose tables must hold every key.
  std::string_view base;
  // Says 0 with a plural message's zero form rather than its other form.
  bool zeroForm = false;
  // The message naming it in the settings' language choice; empty when it is
  // reached only through the platform's locales.
  std::string_view choiceLabelKey;
  // The messages naming it in the typographic editor's language menu and
  // table; empty when it has no typographic language of its own.
  std::string_view typographicMenuKey;
  std::string_view typographicShortKey;
};

// In the order of the message sets; the first is the reference that every
// other table is checked against, and the fallback of every lookup.
inline constexpr std::array<InterfaceLanguage, 4> kInterfaceLanguages{{
    {"en", "en", "en", "", "", false, "settingsLanguageEnglish", "typographicLanguageMenuEn",
     "typographicLanguageShortEn"},
    {"fr", "fr", "fr", "", "", true, "settingsLanguageFrench", "typographicLanguageMenuFr",
     "typographicLanguageShortFr"},
    {"pt", "pt", "pt", "", "", false, "", "typographicLanguageMenuPt", "typographicLanguageShortPt"},
    {"pt_BR", "ptBr", "pt", "BR", "pt", false, "settingsLanguagePortugueseBrazil", "", ""},
}};

inline constexpr std::size_t kInterfaceLanguageCount = kInterfaceLanguages.size();

// The row of a name ("pt_BR"); kInterfaceLanguageCount when there is none.
constexpr std::size_t interfaceLanguageIndex(std::string_view name) {
  for (std::size_t i = 0; i < kInterfaceLanguageCount; ++i) {
    if (kInterfaceLanguages[i].name == name) return i;
  }
  return kInterfaceLanguageCount;
}

// The names of the languages that the settings' language choice offers, in
// table order.
constexpr auto selectableInterfaceLanguageNames() {
  constexpr std::size_t count = [] {
    std::size_t n = 0;
    for (const auto& row : kInterfaceLanguages) n += row.choiceLabelKey.empty() ? 0 : 1;
    return n;
  }();
  std::array<std::string_view, count> names{};
  std::size_t next = 0;
  for (const auto& row : kInterfaceLanguages) {
    if (!row.choiceLabelKey.empty()) names[next++] = row.name;
  }
  return names;
}

}  // namespace lumenar
