/*
 * Resolves a language and country to one message set and reads texts from it. A lookup first
 * replaces withdrawn codes, then searches the interface language rows, and either builds a set for
 * the row found or throws. The set keeps its locale for questions about the language and a table
 * pointer for the texts. Plain reads index that table; formatted and plural reads fetch a pattern
 * the same way and pass it to formatMessage.
 */
#include "l10n/app_localizations.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace lumenar {

namespace {

// Codes that locale lists may still carry in their withdrawn form.
std::string_view canonicalLanguage(std::string_view language) {
  static constexpr std::pair<std::string_view, std::string_view> kDeprecated[] = {
      {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
  for (const auto& [old, now] : kDeprecated) {
    if (language == old) return now;
  }
  // Matching is exact, so "IW" passes through unchanged. The returned view then still points at
  // the caller's characters and lives no longer than they do.
  return language;
}

std::string_view canonicalCountry(std::string_view country) {
  static constexpr std::pair<std::string_view, std::string_view> kDeprecated[] = {
      {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"}};
  for (const auto& [old, now] : kDeprecated) {
    if (country == old) return now;
  }
  return country;
}

// The row that names this language and country together, else the row of
// the language alone.
std::optional<AppLocale> localeOf(std::string_view language, std::string_view country) {
  // Kept as a fallback instead of returned at once, since a later row may also name the country:
  // pt with BR must reach the Brazilian row even if plain pt comes first.
  std::optional<AppLocale> languageAlone;
  for (std::size_t i = 0; i < kInterfaceLanguageCount; ++i) {
    const InterfaceLanguage& row = kInterfaceLanguages[i];
    if (row.language != language) continue;
    if (!row.country.empty() && row.country == country) return static_cast<AppLocale>(i);
    if (row.country.empty() && !languageAlone) languageAlone = static_cast<AppLocale>(i);
  }
  return languageAlone;
}

}  // namespace

AppLocalizations::AppLocalizations(AppLocale locale) : locale_(locale), table_(&appMessages(locale)) {}

bool AppLocalizations::isSupported(std::string_view language) {
  const auto code = canonicalLanguage(language);
  return std::any_of(kInterfaceLanguages.begin(), kInterfaceLanguages.end(),
                     [code](const InterfaceLanguage& row) { return row.language == code; });
}

std::string_view AppLocalizations::localeName() const { return interfaceLanguageOf(locale_).name; }

std::string_view AppLocalizations::languageCode() const { return interfaceLanguageOf(locale_).language; }

const std::string& AppLocalizations::text(MessageId id) const {
  // The ids number the table's entries from 0, so an id is its own index.
  return (*table_)[static_cast<std::size_t>(id)];
}

std::string AppLocalizations::format(MessageId id, std::initializer_list<MessageArg> args) const {
  return formatMessage(text(id), args);
}

std::string AppLocalizations::plural(MessageId zero, MessageId one, MessageId other,
                                     std::int64_t count,
                                     std::initializer_list<MessageArg> args) const {
  // Only a language with a zero form (French) uses it; the others write 0 with
  // their other form.
  MessageId form = other;
  if (count == 0 && interfaceLanguageOf(locale_).zeroForm) {
    form = zero;
  } else if (count == 1) {
    // Exactly 1 only: -1 takes the other form.
    form = one;
  }
  // The longest value, -9223372036854775808, has 20 characters, so the conversion always fits.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  std::vector<MessageArg> all(args);
  // The generated accessors pass count separately from args, so its placeholder is added here.
  all.push_back({"count", std::string_view(digits, static_cast<std::size_t>(end - digits))});
  return formatMessage(text(form), all);
}

AppLocalizations lookupAppLocalizations(std::string_view language, std::string_view country) {
  const auto lang = canonicalLanguage(language);
  const auto ctry = canonicalCountry(country);
  if (const auto locale = localeOf(lang, ctry)) return AppLocalizations(*locale);
  // The error names the mapped codes: "iw" with "IL" is reported as "he_IL".
  std::string name(lang);
  if (!ctry.empty()) {
    name += '_';
    name += ctry;
  }
  throw UnsupportedLocaleError("AppLocalizations.delegate failed to load unsupported locale \"" +
                               name + "\".");
}

}  // namespace lumenar
