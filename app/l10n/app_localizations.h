#pragma once

// The localized messages of every screen, in each interface language
// (l10n/interface_languages.h: English, French, Portuguese and Brazilian
// Portuguese).
//
// Reading a message: every key of the message tables is an accessor.
//
//   const AppLocalizations& l10n = ...;  // the set of the interface language
//   title.set_text(l10n.trackerPlaceholderTitle());       // plain: const std::string&
//   setTitle(l10n.desktopWindowTitleWithTab(tabLabel));   // placeholders: std::string
//   l10n.searchSummaryTextSearch(count, occurrences, seconds);  // plural
//   l10n.text(MessageId::appTitle);  // by id, for models that keep ids in tables
//
// A message with placeholders takes them as std::string_view parameters in
// alphabetical order of their names; a plural message takes its std::int64_t
// count first (written in plain digits) and picks the zero form (French only)
// for 0, the one form for exactly 1 and the other form for every other count.
// Numbers shown in other placeholders are formatted by the caller.
//
// Adding a message: add a line "key<TAB>text" to the area's tables under
// app/l10n/messages/<area>/ (en.tsv, fr.tsv, pt.tsv, and pt_BR.tsv only where
// the Brazilian text differs; invariant.tsv for a text that every language shows
// unchanged). app/l10n/messages/README.md describes the format. The build turns
// the tables into MessageId values and accessors (listed with their English
// texts in build/generated/l10n/generated/app_localizations_messages.h), and
// fails when a language lacks a key of English, holds a key that English lacks,
// or uses other placeholders. Every text therefore exists in every language.
//
// Texts are never chosen inline at the point of use ("en ? ... : fr ? ..."):
// keeping each one in the tables is what lets the build check them. Code that
// picks something other than a text by language (a web path, an edition) asks
// languageCode().

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/base/error.h"
#include "l10n/generated/app_localizations_messages.h"
#include "l10n/interface_languages.h"
#include "l10n/message_format.h"

namespace lumenar {

// AppLocale, one value per interface language in table order, comes with the
// generated messages.
static_assert(static_cast<std::size_t>(AppLocale::en) == 0, "English is the first interface language");

// The row of a message set.
constexpr const InterfaceLanguage& interfaceLanguageOf(AppLocale locale) {
  return kInterfaceLanguages[static_cast<std::size_t>(locale)];
}

struct AppLocaleCode {
  std::string_view language;
  std::string_view country;  // empty: any country
};

// The locales that the application supports, in this order; en is the fallback
// of the platform-locale resolution.
inline constexpr std::array<AppLocaleCode, kInterfaceLanguageCount> kSupportedAppLocales = [] {
  std::array<AppLocaleCode, kInterfaceLanguageCount> codes{};
  for (std::size_t i = 0; i < kInterfaceLanguageCount; ++i) {
    codes[i] = {kInterfaceLanguages[i].language, kInterfaceLanguages[i].country};
  }
  return codes;
}();

// The message of a key as the tables write it ("settingsLanguageFrench"), for
// constants: a key that names no message stops the build there.
constexpr MessageId messageIdOfKey(std::string_view key) {
  for (std::size_t i = 0; i < kMessageCount; ++i) {
    if (kMessageKeys[i] == key) return static_cast<MessageId>(i);
  }
  throw InvalidArgumentError("no message has the key " + std::string(key));
}

// By row, the message that one of the rows' message fields names; none where
// the row leaves it empty.
//   kInterfaceLanguageMessages<&InterfaceLanguage::choiceLabelKey>[row]
template <std::string_view InterfaceLanguage::*field>
inline constexpr std::array<std::optional<MessageId>, kInterfaceLanguageCount> kInterfaceLanguageMessages = [] {
  std::array<std::optional<MessageId>, kInterfaceLanguageCount> ids{};
  for (std::size_t i = 0; i < kInterfaceLanguageCount; ++i) {
    const std::string_view key = kInterfaceLanguages[i].*field;
    if (!key.empty()) ids[i] = messageIdOfKey(key);
  }
  return ids;
}();

// Asking for a locale whose language has no message set.
class UnsupportedLocaleError : public InvalidArgumentError {
 public:
  using InvalidArgumentError::InvalidArgumentError;
};

// One message set. Cheap to copy: a locale and a pointer to a static table.
class AppLocalizations : public AppLocalizationsAccessors<AppLocalizations> {
 public:
  explicit AppLocalizations(AppLocale locale);

  // True when the language (after the deprecated-code mapping) is that of an
  // interface language: en, fr or pt.
  static bool isSupported(std::string_view language);

  AppLocale locale() const { return locale_; }
  // "en", "fr", "pt" or "pt_BR".
  std::string_view localeName() const;
  // "en", "fr" or "pt" (also for Brazilian Portuguese).
  std::string_view languageCode() const;

  // The text of a message; for a message with placeholders, its pattern.
  const std::string& text(MessageId id) const;
  // The message's pattern with its placeholders replaced (formatMessage).
  std::string format(MessageId id, std::initializer_list<MessageArg> args) const;

  bool operator==(const AppLocalizations& other) const { return locale_ == other.locale_; }

 private:
  friend class AppLocalizationsAccessors<AppLocalizations>;

  std::string plural(MessageId zero, MessageId one, MessageId other, std::int64_t count,
                     std::initializer_list<MessageArg> args) const;

  AppLocale locale_;
  const AppMessageTable* table_;
};

// The message set for a locale: a language and country that a row names
// together give that row (pt with BR: Brazilian Portuguese); otherwise the
// language alone decides (en, fr, pt). Language and country codes
// are first mapped from their deprecated forms ("iw" to "he"). Any other
// language throws UnsupportedLocaleError with the message
//   AppLocalizations.delegate failed to load unsupported locale "de_DE".
AppLocalizations lookupAppLocalizations(std::string_view language, std::string_view country = {});

}  // namespace lumenar
