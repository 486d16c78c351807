#include "l10n/app_localizations.h"

#include <charconv>
#include <utility>
#include <vector>

namespace lumenar {

namespace {

const AppMessageTable& tableFor(AppLocale locale) {
  switch (locale) {
    case AppLocale::en: return appMessagesEn();
    case AppLocale::fr: return appMessagesFr();
    case AppLocale::pt: return appMessagesPt();
    case AppLocale::ptBr: return appMessagesPtBr();
  }
  return appMessagesEn();
}

// Codes that locale lists may still carry in their withdrawn form.
std::string_view canonicalLanguage(std::string_view language) {
  static constexpr std::pair<std::string_view, std::string_view> kDeprecated[] = {
      {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
  for (const auto& [old, now] : kDeprecated) {
    if (language == old) return now;
  }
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

}  // namespace

AppLocalizations::AppLocalizations(AppLocale locale) : locale_(locale), table_(&tableFor(locale)) {}

bool AppLocalizations::isSupported(std::string_view language) {
  const auto code = canonicalLanguage(language);
  return code == "en" || code == "fr" || code == "pt";
}

std::string_view AppLocalizations::localeName() const {
  switch (locale_) {
    case AppLocale::en: return "en";
    case AppLocale::fr: return "fr";
    case AppLocale::pt: return "pt";
    case AppLocale::ptBr: return "pt_BR";
  }
  return "en";
}

std::string_view AppLocalizations::languageCode() const {
  return locale_ == AppLocale::ptBr ? std::string_view("pt") : localeName();
}

const std::string& AppLocalizations::text(MessageId id) const {
  return (*table_)[static_cast<std::size_t>(id)];
}

std::string AppLocalizations::format(MessageId id, std::initializer_list<MessageArg> args) const {
  return formatMessage(text(id), args);
}

std::string AppLocalizations::plural(MessageId zero, MessageId one, MessageId other,
                                     std::int64_t count,
                                     std::initializer_list<MessageArg> args) const {
  // Only French has a zero form; the other languages write 0 with their other form.
  MessageId form = other;
  if (count == 0 && locale_ == AppLocale::fr) {
    form = zero;
  } else if (count == 1) {
    form = one;
  }
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  std::vector<MessageArg> all(args);
  all.push_back({"count", std::string_view(digits, static_cast<std::size_t>(end - digits))});
  return formatMessage(text(form), all);
}

AppLocalizations lookupAppLocalizations(std::string_view language, std::string_view country) {
  const auto lang = canonicalLanguage(language);
  const auto ctry = canonicalCountry(country);
  if (lang == "pt" && ctry == "BR") return AppLocalizations(AppLocale::ptBr);
  if (lang == "en") return AppLocalizations(AppLocale::en);
  if (lang == "fr") return AppLocalizations(AppLocale::fr);
  if (lang == "pt") return AppLocalizations(AppLocale::pt);
  std::string name(lang);
  if (!ctry.empty()) {
    name += '_';
    name += ctry;
  }
  throw UnsupportedLocaleError("AppLocalizations.delegate failed to load unsupported locale \"" +
                               name + "\".");
}

}  // namespace lumenar
