/*
 * Works out which language the screens show. A stored preference that is a selectable tag decides
 * by itself; any other text hands the decision to the platform's ordered list, which is parsed
 * from environment variables and matched against the supported locales. The supported table and
 * the environment snapshot are built once, at load. The providers at the end join these functions:
 * an observer of the locale source bumps a revision counter, which makes the platform list, and
 * then the effective locale, be computed again.
 */
#include "features/settings/providers/ui_locale_provider.h"

#include <algorithm>
#include <map>
#include <utility>

#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/prefs_keys.h"

namespace lumenar {

namespace {

struct SupportedLocale {
  AppLocale locale;
  PlatformLocale code;
};

// In the interface languages' order: en first, as the fallback.
const std::vector<SupportedLocale> kSupported = [] {
  std::vector<SupportedLocale> supported;
  for (std::size_t i = 0; i < kInterfaceLanguageCount; ++i) {
    const InterfaceLanguage& row = kInterfaceLanguages[i];
    // The row number is cast to AppLocale here and the language index in selectedLocale, so the
    // enumerators must keep the order of kInterfaceLanguages. The script stays empty for every
    // row.
    supported.push_back({static_cast<AppLocale>(i), {std::string(row.language), "", std::string(row.country)}});
  }
  return supported;
}();

// Bumped by the platform observer; platformLocalesProvider watches it.
constexpr auto platformLocalesRevisionProvider =
    makeStateProvider<int>("platformLocalesRevisionProvider", [](Ref&) { return 0; });

// Taken when the library is loaded: the program later points LANGUAGE at the
// interface language for the toolkit's own texts, and that must not count as
// the desktop's choice.
const std::vector<PlatformLocale> kStartupPlatformLocales = platformLocalesFromEnvironment(processEnvironment());

class EnvironmentLocaleSource final : public PlatformLocaleSource {
 public:
  std::vector<PlatformLocale> locales() const override { return kStartupPlatformLocales; }
  // The snapshot cannot change, so the callback is dropped. The returned function does nothing but
  // must be callable, as platformLocalesProvider hands it to onDispose.
  std::function<void()> addObserver(std::function<void()>) override { return [] {}; }
};

std::optional<AppLocale> selectedLocale(std::string_view preference) {
  // This check comes before the index lookup, so "system" and "pt", which is supported but not
  // selectable, both end as no selection.
  if (!isSupportedUiLocaleTag(preference)) return std::nullopt;
  return static_cast<AppLocale>(interfaceLanguageIndex(preference));
}

}  // namespace

bool isSupportedUiLocaleTag(std::string_view tag) {
  // The comparison is exact: "pt_BR" is found, "pt-BR" is not.
  return std::find(supportedUiLocalePreferenceTags.begin(), supportedUiLocalePreferenceTags.end(), tag) !=
         supportedUiLocalePreferenceTags.end();
}

std::string uiLocalePreferenceFromPrefs(const PrefsStore& store) {
  auto stored = store.getString(kPrefsUiLocale.key);
  if (stored && isSupportedUiLocaleTag(*stored)) return *stored;
  return "system";
}

std::optional<PlatformLocale> parsePlatformLocaleName(std::string_view name) {
  // Cutting the code set first lets "C.UTF-8" be recognised as "C". Without a "." or "@" the
  // position is npos and the whole name stays.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
  PlatformLocale locale;
  const auto separator = name.find_first_of("_-");
  locale.language = std::string(name.substr(0, separator));
  // Everything after the first separator becomes the country, and the script is not filled:
  // "pt_BR" and "pt-BR" both give language pt, country BR.
  if (separator != std::string_view::npos) locale.country = std::string(name.substr(separator + 1));
  if (locale.language.empty()) return std::nullopt;
  return locale;
}

std::vector<PlatformLocale> platformLocalesFromEnvironment(const EnvironmentLookup& env) {
  std::optional<std::string> primary;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    auto value = env(name);
    // A variable set to an empty text counts as unset: with LC_ALL empty and LANG "fr_FR.UTF-8",
    // the search goes on to LANG.
    if (value && !value->empty()) {
      primary = value;
      break;
    }
  }
  std::vector<std::string> names;
  // As gettext does, LANGUAGE only counts when a locale other than C is set.
  const bool plainC = !primary || !parsePlatformLocaleName(*primary);
  // LANGUAGE "fr:en" with LANG "pt_BR.UTF-8" gives the names fr, en, pt_BR.UTF-8. With LANG "C"
  // the same LANGUAGE is passed over and the result is empty.
  if (auto language = env("LANGUAGE"); language && !plainC) {
    std::string_view rest = *language;
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      // An empty part, as in "fr::en", is added too; parsePlatformLocaleName drops it below.
      names.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  if (primary) names.push_back(*primary);

  std::vector<PlatformLocale> locales;
  for (const auto& name : names) {
    auto locale = parsePlatformLocaleName(name);
    // Duplicates are compared after parsing, so "fr_FR.UTF-8" and "fr_FR" count as one and keep
    // the earlier place.
    if (locale && std::find(locales.begin(), locales.end(), *locale) == locales.end()) {
      locales.push_back(std::move(*locale));
    }
  }
  return locales;
}

AppLocale resolveSupportedAppLocale(const std::vector<PlatformLocale>& preferred) {
  if (preferred.empty()) return kSupported.front().locale;
  // First supported locale per key, as the toolkits' basic resolution does.
  std::map<std::string, AppLocale> all, languageAndScript, languageAndCountry, language, country;
  for (const auto& s : kSupported) {
    // try_emplace keeps the first locale put under a key, so where two share a language the one
    // earlier in the table answers for it. Absent parts leave their separators in place: pt_BR has
    // the key "pt__BR".
    all.try_emplace(s.code.language + "_" + s.code.script + "_" + s.code.country, s.locale);
    languageAndScript.try_emplace(s.code.language + "_" + s.code.script, s.locale);
    languageAndCountry.try_emplace(s.code.language + "_" + s.code.country, s.locale);
    language.try_emplace(s.code.language, s.locale);
    country.try_emplace(s.code.country, s.locale);
  }
  auto find = [](const std::map<std::string, AppLocale>& map, const std::string& key) -> std::optional<AppLocale> {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
  };

  std::optional<AppLocale> languageMatch;
  std::optional<AppLocale> countryMatch;
  for (std::size_t i = 0; i < preferred.size(); ++i) {
    const PlatformLocale& user = preferred[i];
    if (auto m = find(all, user.language + "_" + user.script + "_" + user.country)) return *m;
    if (!user.script.empty()) {
      if (auto m = find(languageAndScript, user.language + "_" + user.script)) return *m;
    }
    // Locales without a country share the empty country key; this test and the one for
    // countryMatch keep an empty country from matching them.
    if (!user.country.empty()) {
      if (auto m = find(languageAndCountry, user.language + "_" + user.country)) return *m;
    }
    // A language-only match of a higher-ranked locale wins over anything
    // weaker that follows.
    if (languageMatch) return *languageMatch;
    if (auto m = find(language, user.language)) {
      languageMatch = m;
      // The first locale is usually the one that matters: take its language
      // match at once unless the next one has the same language and may match
      // better.
      const bool nextSameLanguage = i + 1 < preferred.size() && preferred[i + 1].language == user.language;
      // With pt_PT then pt_BR, pt is only remembered and the second round returns the exact pt_BR.
      // With fr_CA then pt_BR, the next language differs, so fr is returned at once.
      if (i == 0 && !nextSameLanguage) return *languageMatch;
    }
    // Only the first country match is kept, and it is used only if no language matches: es_BR
    // alone resolves to pt_BR.
    if (!countryMatch && !user.country.empty()) countryMatch = find(country, user.country);
  }
  if (languageMatch) return *languageMatch;
  if (countryMatch) return *countryMatch;
  return kSupported.front().locale;
}

AppLocale effectiveUiLocaleFromPreference(std::string_view preference, const std::vector<PlatformLocale>& platform) {
  if (auto selected = selectedLocale(preference)) return *selected;
  return resolveSupportedAppLocale(platform);
}

std::shared_ptr<PlatformLocaleSource> environmentPlatformLocaleSource() {
  return std::make_shared<EnvironmentLocaleSource>();
}

std::string UiLocalePreferenceNotifier::build() {
  return uiLocalePreferenceFromPrefs(*ref().watch(prefsStoreProvider));
}

void UiLocalePreferenceNotifier::setPreference(const std::string& preference) {
  ref().read(prefsStoreProvider)->setString(kPrefsUiLocale.key, preference);
  setState(preference);
}

const ComputedProvider<std::vector<PlatformLocale>> platformLocalesProvider =
    makeProvider<std::vector<PlatformLocale>>("platformLocalesProvider", [](Ref& ref) {
      // The number itself is not used; watching it is what makes this computation run again after
      // a change.
      ref.watch(platformLocalesRevisionProvider);
      auto source = ref.watch(platformLocaleSourceProvider);
      Container* container = &ref.container();
      // One observer per computation: a change bumps the revision, which
      // replaces this computation and so removes its observer.
      ref.onDispose(source->addObserver(
          [container] { container->update(platformLocalesRevisionProvider, [](int n) { return n + 1; }); }));
      // Read after the observer is in place, so that a change between the two steps is not missed.
      return source->locales();
    });

const ComputedProvider<std::optional<AppLocale>> materialAppLocaleProvider =
    makeProvider<std::optional<AppLocale>>("materialAppLocaleProvider", [](Ref& ref) {
      // Does not watch the platform's list, so a platform change alone leaves this value as it is.
      return selectedLocale(ref.watch(uiLocalePreferenceProvider));
    });

const ComputedProvider<AppLocale> effectiveUiLocaleProvider =
    makeProvider<AppLocale>("effectiveUiLocaleProvider", [](Ref& ref) {
      return effectiveUiLocaleFromPreference(ref.watch(uiLocalePreferenceProvider), ref.watch(platformLocalesProvider));
    });

}  // namespace lumenar
