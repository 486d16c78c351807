#pragma once

// The interface language: the stored choice ("system" or one of the
// selectable tags), the platform's preferred locales, and the language that
// the screens show.
//
//   AppLocale locale = container.read(effectiveUiLocaleProvider);
//   AppLocalizations l10n(locale);
//   container.notifier(uiLocalePreferenceProvider).setPreference("fr");

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/container.h"
#include "features/settings/repositories/data_path_pointer.h"
#include "features/settings/repositories/prefs_store.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// The languages the user can choose, after "system": the interface languages
// that name a choice label. Plain Portuguese is reached only through the
// platform's locales.
inline constexpr auto supportedUiLocalePreferenceTags = selectableInterfaceLanguageNames();

bool isSupportedUiLocaleTag(std::string_view tag);

// "ui.locale" when it is one of the selectable tags, else "system".
std::string uiLocalePreferenceFromPrefs(const PrefsStore& store);

// One of the platform's preferred locales; empty parts are absent.
struct PlatformLocale {
  std::string language;
  std::string script;
  std::string country;

  bool operator==(const PlatformLocale&) const = default;
};

// A POSIX locale name such as "pt_BR.UTF-8" or "sr_RS@latin": language and
// country; the code set and the modifier are dropped. None for "C", "POSIX"
// and names without a language.
std::optional<PlatformLocale> parsePlatformLocaleName(std::string_view name);

// The preferred locales as GLib orders them: LANGUAGE (a ":"-separated list)
// unless the locale in effect is "C", then the first set of LC_ALL,
// LC_MESSAGES and LANG. Duplicates are dropped.
std::vector<PlatformLocale> platformLocalesFromEnvironment(const EnvironmentLookup& env);

// The supported locale that the preferred list resolves to, among en, fr, pt
// and pt_BR: an exact match, else language and script, else language and
// country; a language-only match counts when no better match follows; a
// country-only match comes last; en when nothing matches.
AppLocale resolveSupportedAppLocale(const std::vector<PlatformLocale>& preferred);

// "en", "fr" and "pt_BR" give their locale; any other preference follows the
// platform's list.
AppLocale effectiveUiLocaleFromPreference(std::string_view preference, const std::vector<PlatformLocale>& platform);

// Where the platform's locales come from, and how their changes are heard.
class PlatformLocaleSource {
 public:
  virtual ~PlatformLocaleSource() = default;
  virtual std::vector<PlatformLocale> locales() const = 0;
  // Calls onChange after every change of the list until the returned function
  // is called.
  virtual std::function<void()> addObserver(std::function<void()> onChange) = 0;
};

// The process environment as it was when the library was loaded; it reports
// no changes.
std::shared_ptr<PlatformLocaleSource> environmentPlatformLocaleSource();

inline constexpr auto platformLocaleSourceProvider = makeProvider<std::shared_ptr<PlatformLocaleSource>>(
    "platformLocaleSourceProvider", [](Ref&) { return environmentPlatformLocaleSource(); });

class UiLocalePreferenceNotifier : public Notifier<std::string> {
 public:
  std::string build() override;
  // Writes the text to "ui.locale" as given ("system" or a selectable tag),
  // then takes it. A failed write throws and keeps the previous value.
  void setPreference(const std::string& preference);
};

inline constexpr auto uiLocalePreferenceProvider =
    makeNotifierProvider<UiLocalePreferenceNotifier>("uiLocalePreferenceProvider");

// The platform's preferred locales, in its order; follows their changes.
extern const ComputedProvider<std::vector<PlatformLocale>> platformLocalesProvider;

// The locale the user chose, or none to follow the platform.
extern const ComputedProvider<std::optional<AppLocale>> materialAppLocaleProvider;

// The language the screens show.
extern const ComputedProvider<AppLocale> effectiveUiLocaleProvider;

}  // namespace lumenar
