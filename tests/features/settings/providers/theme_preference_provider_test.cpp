/*
 * Covers the theme settings from stored JSON to the value the program sees, and back to the file.
 * A pure reading function turns a store into a theme value, and slider functions turn hue and
 * saturation into colours. The notifier writes changes to the store before it changes its own
 * value. The tests therefore look at both sides: the value in the container and the file as a
 * newly opened store reads it.
 */
#include "features/settings/providers/theme_preference_provider.h"

#include <gtest/gtest.h>

#include "features/settings/providers/prefs_fixture.h"

namespace lumenar {
namespace {

// Preset and appearance fall back separately, and a wrong type or different capitals count as no
// value.
TEST(ThemeSpecFromPrefsTest, ReadingRules) {
  struct Case {
    const char* json;
    ThemePresetId preset;
    ThemeAppearance appearance;
  };
  const Case cases[] = {
      {"{}", ThemePresetId::spring, ThemeAppearance::system},
      {R"({"theme.preset": "ink", "theme.appearance": "dark"})", ThemePresetId::ink, ThemeAppearance::dark},
      {R"({"theme.preset": "", "theme.appearance": ""})", ThemePresetId::spring, ThemeAppearance::system},
      {R"({"theme.preset": "Spring", "theme.appearance": "Dark"})", ThemePresetId::spring, ThemeAppearance::system},
      {R"({"theme.preset": "custom", "theme.appearance": "light"})", ThemePresetId::custom, ThemeAppearance::light},
      {R"({"theme.preset": 2})", ThemePresetId::spring, ThemeAppearance::system},
  };
  for (const auto& c : cases) {
    // A new fixture per case gives it a settings file of its own, so nothing carries over from the
    // case before.
    PrefsFixture prefs(c.json);
    ThemeSpec spec = themeSpecFromPrefs(prefs.store());
    EXPECT_EQ(spec.preset, c.preset) << c.json;
    EXPECT_EQ(spec.appearance, c.appearance) << c.json;
  }
}

TEST(ThemeSpecFromPrefsTest, ColoursAndHues) {
  PrefsFixture prefs(R"({"theme.customSeed": 4280253014.0, "theme.customSeedHue": 155,
                         "theme.customPaper": 4294303976, "theme.customPaperHue": "x"})");
  ThemeSpec spec = themeSpecFromPrefs(prefs.store());
  // A whole number written with a decimal point still reads as an integer, and 4280253014 is
  // 0xFF1F7A56. In the other direction, the integer 155 reads as the real 155.0.
  EXPECT_EQ(spec.customSeed, Color(0xFF1F7A56));
  EXPECT_EQ(spec.customSeedHue, 155.0);
  EXPECT_EQ(spec.customPaper, Color(4294303976u));
  // A hue of the wrong type is dropped by itself; the paper colour beside it is kept.
  EXPECT_EQ(spec.customPaperHue, std::nullopt);

  PrefsFixture none(R"({"theme.customSeed": "red"})");
  EXPECT_EQ(themeSpecFromPrefs(none.store()).customSeed, std::nullopt);
  EXPECT_EQ(themeSpecFromPrefs(none.store()).customPaper, std::nullopt);
}

TEST(ThemeSlidersTest, LightnessAndClampedSaturation) {
  auto hsl = [](Color c) { return HslColor::fromColor(c); };
  // A saturation of 2.0 is brought down to 1.0. The tolerances allow for rounding when a colour is
  // converted back to hue, saturation and lightness.
  EXPECT_NEAR(hsl(themeCustomSeedFromSliders(120, 2.0)).saturation, 1.0, 0.01);
  EXPECT_NEAR(hsl(themeCustomSeedFromSliders(120, 0.5)).lightness, 0.40, 0.01);
  EXPECT_NEAR(hsl(themeCustomSeedFromSliders(120, 0.5)).hue, 120, 1);
  // Paper stays paler than the seed: a requested saturation of 0.9 comes out near 0.5, and
  // lightness is about 0.94 against the seed's 0.40.
  EXPECT_NEAR(hsl(themeCustomPaperFromSliders(40, 0.9)).saturation, 0.5, 0.02);
  EXPECT_NEAR(hsl(themeCustomPaperFromSliders(40, 0.2)).lightness, 0.94, 0.01);
  // A negative saturation still has to give an opaque colour.
  EXPECT_EQ(themeCustomPaperFromSliders(40, -1).alpha(), 255);
}

// The test framework builds a new object per test, so each one starts without a settings file.
class ThemePreferenceNotifierTest : public ::testing::Test {
 protected:
  ThemePreferenceNotifier& notifier() { return prefs_.container().notifier(themePreferenceProvider); }
  ThemeSpec value() { return prefs_.container().read(themePreferenceProvider); }

  PrefsFixture prefs_;
};

TEST_F(ThemePreferenceNotifierTest, ChoosingCustomStoresTheSpringSeedOnlyWhenNoneIsStored) {
  // No seed is stored yet, so choosing custom also writes the initial one; otherwise the custom
  // theme would have no colour to start from.
  notifier().setPreset(ThemePresetId::custom);
  EXPECT_EQ(prefs_.reopened()->getInt("theme.customSeed"), 4280253014);
  EXPECT_EQ(value().preset, ThemePresetId::custom);
  EXPECT_EQ(value().customSeed, Color(0xFF1F7A56));

  notifier().setCustomSeed(Color(0xFF3E3B96), 242.5);
  // Leaving custom and coming back must not write the initial seed over the colour the user
  // picked.
  notifier().setPreset(ThemePresetId::dawn);
  notifier().setPreset(ThemePresetId::custom);
  EXPECT_EQ(value().customSeed, Color(0xFF3E3B96));
  EXPECT_EQ(prefs_.reopened()->getInt("theme.customSeed"), 0xFF3E3B96);
}

TEST_F(ThemePreferenceNotifierTest, CustomSeedSwitchesToCustomWritingThreeKeysInOrder) {
  // Starting from another preset makes the switch to custom visible.
  notifier().setPreset(ThemePresetId::ink);
  notifier().setCustomSeed(Color(0xFF8A3A78), 312.0);
  EXPECT_EQ(value().preset, ThemePresetId::custom);
  EXPECT_EQ(value().customSeedHue, 312.0);
  // Compares the file as exact text: two-space indentation, no line break at the end, the colour
  // 0xFF8A3A78 as 4287249016, and the hue as 312.0 so that it stays a real number.
  EXPECT_EQ(prefs_.fileText(),
            "{\n"
            "  \"theme.preset\": \"custom\",\n"
            "  \"theme.customSeed\": 4287249016,\n"
            "  \"theme.customSeedHue\": 312.0\n"
            "}");
}

TEST_F(ThemePreferenceNotifierTest, PaperOnAndOff) {
  notifier().setCustomPaper(Color(0xFFF5F0E6), 40.0);
  EXPECT_EQ(value().customPaper, Color(0xFFF5F0E6));
  EXPECT_EQ(value().customPaperHue, 40.0);
  // Passing no colour removes both the colour and its hue, so no hue is left behind without a
  // paper colour.
  notifier().setCustomPaper(std::nullopt);
  EXPECT_EQ(value().customPaper, std::nullopt);
  EXPECT_EQ(value().customPaperHue, std::nullopt);
  auto stored = prefs_.reopened();
  EXPECT_EQ(stored->getInt("theme.customPaper"), std::nullopt);
  EXPECT_EQ(stored->getDouble("theme.customPaperHue"), std::nullopt);

  // Written as try and catch because the message is checked as well as the type; reaching the
  // failure line means nothing was thrown.
  try {
    notifier().setCustomPaper(Color(0xFFF5F0E6));
    FAIL() << "a paper colour without its hue was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "A custom paper colour needs its hue.");
  }
}

TEST_F(ThemePreferenceNotifierTest, EveryOperationNotifiesAndAFailedWriteKeepsTheValue) {
  int changes = 0;
  auto sub = prefs_.container().listen(themePreferenceProvider, [&](const ThemeSpec&) { ++changes; });
  notifier().setAppearance(ThemeAppearance::dark);
  // Notifications are delivered by the loop, so it is drained after each change to let the first
  // one arrive before the second is made.
  prefs_.loop().drain();
  notifier().setAppearance(ThemeAppearance::dark);
  prefs_.loop().drain();
  // The second call set the same appearance again and was still counted, so listeners must expect
  // repeats of an equal value.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(value().appearance, ThemeAppearance::dark);

  prefs_.store().failWrites = true;
  // The store throws before anything reaches the file, and the notifier passes the exception on.
  // The old value survives because the write comes before the change of state.
  EXPECT_THROW(notifier().setAppearance(ThemeAppearance::light), std::runtime_error);
  EXPECT_EQ(value().appearance, ThemeAppearance::dark);
}

}  // namespace
}  // namespace lumenar
