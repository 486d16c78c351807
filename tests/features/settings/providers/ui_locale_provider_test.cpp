/*
 * Follows the interface language from its two sources, the stored preference and the platform's
 * locale list, to the locale the program uses. Pure functions are tested first: reading the
 * preference, parsing POSIX names, collecting locales from environment variables and matching them
 * to the supported ones. The later tests join these in a container with a fake platform source.
 * There, a change in either source must reach the effective locale, and a failed write must leave
 * the preference as it was.
 */
#include "features/settings/providers/ui_locale_provider.h"

#include <gtest/gtest.h>

#include <map>

#include "features/settings/providers/prefs_fixture.h"

namespace lumenar {
namespace {

// Takes the country before the script, since most cases need only language and country; the
// structure itself has the script in the middle, so the arguments are reordered here.
PlatformLocale loc(std::string language, std::string country = "", std::string script = "") {
  return PlatformLocale{std::move(language), std::move(script), std::move(country)};
}

// The tag must match a selectable one exactly. "pt" and "FR" therefore read as "system", as do a
// missing value and a number.
TEST(UiLocalePreferenceTest, OnlySelectableTagsAreKept) {
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "system"},
      {R"({"ui.locale": "fr"})", "fr"},
      {R"({"ui.locale": "pt_BR"})", "pt_BR"},
      {R"({"ui.locale": "en"})", "en"},
      {R"({"ui.locale": "pt"})", "system"},
      {R"({"ui.locale": "FR"})", "system"},
      {R"({"ui.locale": 3})", "system"},
      {R"({"ui.locale": "system"})", "system"},
  };
  for (const auto& [json, expected] : cases) {
    PrefsFixture prefs(json);
    EXPECT_EQ(uiLocalePreferenceFromPrefs(prefs.store()), expected) << json;
  }
}

TEST(ResolveSupportedAppLocaleTest, BasicLocaleListResolution) {
  struct Case {
    std::vector<PlatformLocale> preferred;
    AppLocale expected;
  };
  // Examples of the order of matching: an empty list gives English, de_DE alone matches nothing
  // and also gives English, but de_DE followed by fr_FR moves on to French. fr_CA matches French
  // by language although the country differs.
  const Case cases[] = {
      {{}, AppLocale::en},
      {{loc("pt", "PT")}, AppLocale::pt},
      {{loc("pt", "BR")}, AppLocale::ptBr},
      {{loc("pt")}, AppLocale::pt},
      {{loc("de", "DE")}, AppLocale::en},
      {{loc("de", "DE"), loc("fr", "FR")}, AppLocale::fr},
      {{loc("fr", "CA")}, AppLocale::fr},
      {{loc("en", "US"), loc("fr")}, AppLocale::en},
      // A language-only first choice waits for a better match of the same
      // language that follows.
      {{loc("pt", "PT"), loc("pt", "BR")}, AppLocale::ptBr},
      // A language-only match wins unless the very next locale matches better.
      {{loc("de"), loc("fr", "CA"), loc("en", "US")}, AppLocale::fr},
      {{loc("de"), loc("fr", "CA"), loc("en")}, AppLocale::en},
      // Nothing by language: the country decides.
      {{loc("de", "BR")}, AppLocale::ptBr},
  };
  for (const auto& c : cases) {
    std::string names;
    // Joins the locales into a readable label, so a failing case can be told apart in the output.
    for (const auto& p : c.preferred) names += p.language + "_" + p.country + " ";
    EXPECT_EQ(resolveSupportedAppLocale(c.preferred), c.expected) << names;
  }
}

TEST(EffectiveUiLocaleTest, AChosenLanguageWinsOverThePlatform) {
  const std::vector<PlatformLocale> french{loc("fr", "FR")};
  EXPECT_EQ(effectiveUiLocaleFromPreference("en", french), AppLocale::en);
  EXPECT_EQ(effectiveUiLocaleFromPreference("pt_BR", french), AppLocale::ptBr);
  // A chosen language needs no platform locales at all.
  EXPECT_EQ(effectiveUiLocaleFromPreference("fr", {}), AppLocale::fr);
  EXPECT_EQ(effectiveUiLocaleFromPreference("system", french), AppLocale::fr);
  // "pt" is not a selectable preference, so the platform decides as it does for "system"; German
  // is not supported, which leaves English.
  EXPECT_EQ(effectiveUiLocaleFromPreference("pt", {loc("de")}), AppLocale::en);
}

TEST(PlatformLocalesTest, ParsesPosixNames) {
  // The character set after the dot is dropped, as is the modifier after the at sign in the next
  // case.
  EXPECT_EQ(parsePlatformLocaleName("pt_BR.UTF-8"), loc("pt", "BR"));
  EXPECT_EQ(parsePlatformLocaleName("fr_FR@euro"), loc("fr", "FR"));
  EXPECT_EQ(parsePlatformLocaleName("de"), loc("de"));
  // A hyphen separates language and country just as an underscore does.
  EXPECT_EQ(parsePlatformLocaleName("en-GB"), loc("en", "GB"));
  // C and POSIX are valid locale names but name no language, so they give no value instead of a
  // made-up locale.
  EXPECT_EQ(parsePlatformLocaleName("C.UTF-8"), std::nullopt);
  EXPECT_EQ(parsePlatformLocaleName("POSIX"), std::nullopt);
  EXPECT_EQ(parsePlatformLocaleName(""), std::nullopt);
}

TEST(PlatformLocalesTest, EnvironmentOrder) {
  // The returned lookup holds its own copy of the map, because the parameter is gone once this
  // lambda returns. An unset variable gives no value, which differs from one set to empty text.
  auto envOf = [](std::map<std::string, std::string> vars) -> EnvironmentLookup {
    return [vars](const std::string& name) -> std::optional<std::string> {
      auto it = vars.find(name);
      if (it == vars.end()) return std::nullopt;
      return it->second;
    };
  };
  EXPECT_EQ(platformLocalesFromEnvironment(envOf({{"LANG", "fr_CA.UTF-8"}})), std::vector{loc("fr", "CA")});
  // The colon-separated entries of LANGUAGE come first in their own order, and the locale from
  // LANG is added after them.
  EXPECT_EQ(platformLocalesFromEnvironment(envOf({{"LANGUAGE", "pt_BR:fr"}, {"LANG", "de_DE.UTF-8"}})),
            (std::vector{loc("pt", "BR"), loc("fr"), loc("de", "DE")}));
  // LC_ALL takes the place of LANG instead of being listed in front of it; LC_MESSAGES does the
  // same in the next case.
  EXPECT_EQ(platformLocalesFromEnvironment(envOf({{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}})),
            std::vector{loc("fr", "FR")});
  EXPECT_EQ(platformLocalesFromEnvironment(envOf({{"LC_MESSAGES", "pt_PT"}, {"LANG", "de_DE"}})),
            std::vector{loc("pt", "PT")});
  // LANGUAGE is ignored under the C locale, as gettext does.
  EXPECT_EQ(platformLocalesFromEnvironment(envOf({{"LANGUAGE", "fr"}, {"LANG", "C"}})), std::vector<PlatformLocale>{});
  // LANGUAGE counts only beside a locale variable that names a language, so on its own it gives an
  // empty list.
  EXPECT_EQ(platformLocalesFromEnvironment(envOf({{"LANGUAGE", "fr"}})), std::vector<PlatformLocale>{});
  // fr_FR occurs three times across the two variables and is listed once.
  EXPECT_EQ(platformLocalesFromEnvironment(envOf({{"LANGUAGE", "fr_FR:fr_FR"}, {"LANG", "fr_FR"}})),
            std::vector{loc("fr", "FR")});
}

// A platform whose locale list the test changes.
class FakeLocaleSource final : public PlatformLocaleSource {
 public:
  std::vector<PlatformLocale> list;
  std::map<int, std::function<void()>> observers;
  // Only ever grows, so the id of a removed observer is not given to a later one.
  int nextId = 0;

  std::vector<PlatformLocale> locales() const override { return list; }
  std::function<void()> addObserver(std::function<void()> onChange) override {
    int id = nextId++;
    observers[id] = std::move(onChange);
    // The returned function removes exactly this observer. It holds a plain pointer to the source,
    // so the source must still exist when it is called.
    return [this, id] { observers.erase(id); };
  }
  void change(std::vector<PlatformLocale> next) {
    list = std::move(next);
    // Calls go over a copy because an observer may add or remove observers while it runs, which
    // could invalidate the iteration over the live map.
    auto copy = observers;
    for (auto& [id, fn] : copy) fn();
  }
};

class UiLocaleCellsTest : public ::testing::Test {
 protected:
  // The container shares the source with the test, which can then change the locale list after the
  // container has been built.
  std::unique_ptr<PrefsFixture> make(const std::string& json) {
    return std::make_unique<PrefsFixture>(
        json, std::vector<Override>{overrideWith(platformLocaleSourceProvider, std::shared_ptr<PlatformLocaleSource>(source_))});
  }
  std::shared_ptr<FakeLocaleSource> source_ = std::make_shared<FakeLocaleSource>();
};

TEST_F(UiLocaleCellsTest, PlatformLocaleChangeReachesTheEffectiveLocale) {
  source_->list = {loc("de", "DE")};
  auto prefs = make("{}");
  Container& c = prefs->container();
  std::vector<AppLocale> seen;
  // The listener hears changes only: the initial English is read below but does not appear in the
  // recorded list.
  auto sub = c.listen(effectiveUiLocaleProvider, [&](const AppLocale& l) { seen.push_back(l); });
  EXPECT_EQ(c.read(effectiveUiLocaleProvider), AppLocale::en);
  // No value here means that no language was chosen and the platform's list decides.
  EXPECT_EQ(c.read(materialAppLocaleProvider), std::nullopt);
  // Listening and reading several times registers one observer, not one per read.
  EXPECT_EQ(source_->observers.size(), 1u);

  source_->change({loc("fr", "CA")});
  prefs->loop().drain();
  EXPECT_EQ(c.read(effectiveUiLocaleProvider), AppLocale::fr);
  EXPECT_EQ(seen, std::vector{AppLocale::fr});
  // The observer of the discarded computation is gone; only the new one is left.
  EXPECT_EQ(source_->observers.size(), 1u);

  // A second change shows that the recomputed value registered a working observer of its own.
  source_->change({loc("pt", "PT")});
  prefs->loop().drain();
  EXPECT_EQ(c.read(effectiveUiLocaleProvider), AppLocale::pt);
}

TEST_F(UiLocaleCellsTest, SetPreferenceWritesFirstThenChangesTheLocale) {
  source_->list = {loc("fr", "FR")};
  // The stored tag is not selectable, so the preference reads as "system" and the platform's
  // French applies.
  auto prefs = make(R"({"ui.locale": "pt"})");
  Container& c = prefs->container();
  EXPECT_EQ(c.read(uiLocalePreferenceProvider), "system");
  EXPECT_EQ(c.read(effectiveUiLocaleProvider), AppLocale::fr);

  c.notifier(uiLocalePreferenceProvider).setPreference("pt_BR");
  // The new values are visible to reads at once, without draining the loop.
  EXPECT_EQ(c.read(uiLocalePreferenceProvider), "pt_BR");
  EXPECT_EQ(c.read(materialAppLocaleProvider), AppLocale::ptBr);
  EXPECT_EQ(c.read(effectiveUiLocaleProvider), AppLocale::ptBr);
  EXPECT_EQ(prefs->reopened()->getString("ui.locale"), "pt_BR");

  // Going back to "system" clears the explicit choice, and the platform's French returns.
  c.notifier(uiLocalePreferenceProvider).setPreference("system");
  EXPECT_EQ(c.read(materialAppLocaleProvider), std::nullopt);
  EXPECT_EQ(c.read(effectiveUiLocaleProvider), AppLocale::fr);
}

TEST_F(UiLocaleCellsTest, AFailedWriteKeepsThePreviousValue) {
  auto prefs = make(R"({"ui.locale": "fr"})");
  Container& c = prefs->container();
  EXPECT_EQ(c.read(uiLocalePreferenceProvider), "fr");
  prefs->store().failWrites = true;
  // The exception reaches the caller, and both the value in memory and the reopened file still
  // hold "fr", so the two cannot drift apart.
  EXPECT_THROW(c.notifier(uiLocalePreferenceProvider).setPreference("en"), std::runtime_error);
  EXPECT_EQ(c.read(uiLocalePreferenceProvider), "fr");
  EXPECT_EQ(prefs->reopened()->getString("ui.locale"), "fr");
}

}  // namespace
}  // namespace lumenar
