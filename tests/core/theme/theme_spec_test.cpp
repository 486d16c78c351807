/*
 * Checks the value type that holds a theme choice: a preset, an appearance and optional custom
 * colours with their hues. Presets and appearances are stored as names and must convert back to
 * the same enumerators. A spec then resolves to a seed colour and an optional light paper, using
 * the custom parts only when the preset is custom. The builders return changed copies, so calls
 * can be chained from a default spec.
 */
#include "core/theme/model/theme_spec.h"

#include <gtest/gtest.h>

#include <string>

namespace lumenar {
namespace {

TEST(ThemeSpecTest, PresetNamesAreTheStoredForms) {
  const char* names[] = {"spring", "dawn", "lavender", "harvest", "ink", "classic", "custom"};
  // Fatal on a mismatch, since the loop below indexes names by the size of kThemePresetIds and
  // would otherwise run past its end.
  ASSERT_EQ(std::size(names), kThemePresetIds.size());
  for (std::size_t i = 0; i < kThemePresetIds.size(); ++i) {
    EXPECT_EQ(themePresetIdName(kThemePresetIds[i]), names[i]);
    EXPECT_EQ(themePresetIdFromName(names[i]), kThemePresetIds[i]);
    // Ties each enumerator's value to its place in the list, so inserting or reordering a preset
    // fails here.
    EXPECT_EQ(static_cast<std::size_t>(kThemePresetIds[i]), i);
  }
}

TEST(ThemeSpecTest, AppearanceNamesAreTheStoredForms) {
  const char* names[] = {"system", "light", "dark"};
  for (std::size_t i = 0; i < kThemeAppearances.size(); ++i) {
    EXPECT_EQ(themeAppearanceName(kThemeAppearances[i]), names[i]);
    EXPECT_EQ(themeAppearanceFromName(names[i]), kThemeAppearances[i]);
  }
}

TEST(ThemeSpecTest, NamesMatchExactly) {
  // Lookup neither trims nor folds case, and a prefix or a longer word is no match. A miss is
  // nullopt, not a default, which leaves the choice of fallback to the caller.
  for (const char* text : {"", "Spring", "SPRING", " spring", "spring ", "sprin", "springs", "Custom"}) {
    EXPECT_EQ(themePresetIdFromName(text), std::nullopt) << '"' << text << '"';
  }
  for (const char* text : {"", "Dark", "LIGHT", "auto", "system "}) {
    EXPECT_EQ(themeAppearanceFromName(text), std::nullopt) << '"' << text << '"';
  }
  // The explicit length keeps the NUL and the x in the string. A comparison that stopped at the
  // NUL would wrongly find "ink".
  EXPECT_EQ(themePresetIdFromName(std::string("ink\0x", 5)), std::nullopt);
}

TEST(ThemeSpecTest, DefaultIsSpringFollowingTheSystem) {
  const ThemeSpec spec;
  EXPECT_EQ(spec.preset, ThemePresetId::spring);
  EXPECT_EQ(spec.appearance, ThemeAppearance::system);
  EXPECT_FALSE(spec.customSeed);
  EXPECT_FALSE(spec.customPaper);
  EXPECT_FALSE(spec.customSeedHue);
  EXPECT_FALSE(spec.customPaperHue);
}

TEST(ThemeSpecTest, PresetTable) {
  struct Row {
    ThemePresetId preset;
    std::uint32_t seed;
    // Optional because classic has no paper of its own, which is different from having a white
    // one.
    std::optional<std::uint32_t> paper;
  };
  const Row rows[] = {
      {ThemePresetId::spring, 0xFF1F7A56, 0xFFF7F4EE},   {ThemePresetId::dawn, 0xFFC2505C, 0xFFF8F3EE},
      {ThemePresetId::lavender, 0xFF8A3A78, 0xFFF6F0F4}, {ThemePresetId::harvest, 0xFF8E7616, 0xFFF8F5EC},
      {ThemePresetId::ink, 0xFF3E3B96, 0xFFF0F1F7},      {ThemePresetId::classic, 0xFF0074D9, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(themePresetIdName(row.preset)));
    // Custom colours in the spec do not concern the named presets.
    const ThemeSpec spec = ThemeSpec{}
                               .withPreset(row.preset)
                               .withCustomSeed(Color(0xFF123456))
                               .withCustomPaper(Color(0xFFEEEEEE));
    EXPECT_EQ(spec.seedColor(), Color(row.seed));
    if (row.paper) {
      EXPECT_EQ(spec.lightPaper(), Color(*row.paper));
    } else {
      EXPECT_EQ(spec.lightPaper(), std::nullopt);
    }
  }
}

TEST(ThemeSpecTest, CustomPresetTakesItsOwnColours) {
  const ThemeSpec bare = ThemeSpec{}.withPreset(ThemePresetId::custom);
  // Without a custom seed the custom preset borrows spring's seed, but it does not borrow spring's
  // paper: that stays absent.
  EXPECT_EQ(bare.seedColor(), kSpringSeedColor);
  EXPECT_EQ(bare.lightPaper(), std::nullopt);

  const ThemeSpec full = ThemeSpec{}
                             .withPreset(ThemePresetId::custom)
                             .withCustomSeed(Color(0xFF884422))
                             .withCustomPaper(Color(0xFFF0E8E0));
  EXPECT_EQ(full.seedColor(), Color(0xFF884422));
  EXPECT_EQ(full.lightPaper(), Color(0xFFF0E8E0));
}

TEST(ThemeSpecTest, BuildersReplaceOnePartOnly) {
  const ThemeSpec base =
      ThemeSpec{}.withCustomSeed(Color(0xFF884422), 20.0).withCustomPaper(Color(0xFFF0E8E0), 30.0);
  const ThemeSpec dark = base.withAppearance(ThemeAppearance::dark).withPreset(ThemePresetId::ink);
  EXPECT_EQ(dark.preset, ThemePresetId::ink);
  EXPECT_EQ(dark.appearance, ThemeAppearance::dark);
  EXPECT_EQ(dark.customSeed, Color(0xFF884422));
  EXPECT_EQ(dark.customSeedHue, 20.0);
  EXPECT_EQ(dark.customPaperHue, 30.0);
  // The builders worked on copies, so base still has the default preset after the chain above.
  EXPECT_EQ(base.preset, ThemePresetId::spring);

  // Switching the paper off takes its hue with it.
  const ThemeSpec plain = base.withCustomPaper(std::nullopt);
  EXPECT_EQ(plain.customPaper, std::nullopt);
  EXPECT_EQ(plain.customPaperHue, std::nullopt);
  EXPECT_EQ(plain.customSeed, Color(0xFF884422));
}

// For 1F7A56 the channels are 31, 122 and 86, so the hue is 120 + 60 × (86 - 31) / (122 - 31) =
// 156.26. The stored hue matters only when the channels are equal. Even FFFFFE, one step from
// white, counts as coloured and gives yellow's 60.
TEST(ThemeSpecTest, HueFromColorFallsBackOnlyForGreys) {
  // A coloured accent keeps its own hue even when a hue is stored.
  EXPECT_NEAR(ThemeSpec::hueFromColor(Color(0xFF1F7A56), 200.0), 156.2637362637, 1e-9);
  EXPECT_NEAR(ThemeSpec::hueFromColor(Color(0xFF1F7A56), std::nullopt), 156.2637362637, 1e-9);
  // A grey has no hue: the stored one, else 0.
  EXPECT_DOUBLE_EQ(ThemeSpec::hueFromColor(Color(0xFF808080), 200.0), 200.0);
  EXPECT_DOUBLE_EQ(ThemeSpec::hueFromColor(Color(0xFF808080), std::nullopt), 0.0);
  EXPECT_DOUBLE_EQ(ThemeSpec::hueFromColor(Color(0xFFFFFFFF), 42.0), 42.0);
  // The smallest saturation that 8 bits allow near white is well above 0.001.
  EXPECT_NEAR(ThemeSpec::hueFromColor(Color(0xFFFFFFFE), 42.0), 60.0, 1e-9);
}

}  // namespace
}  // namespace lumenar
