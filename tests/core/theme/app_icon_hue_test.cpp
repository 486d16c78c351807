/*
 * Checks which icon goes with a theme. `hueIdFor` gives two presets an icon of their own and turns
 * the accent of the others into a hue, which is rounded to a step of 30 degrees and written as an
 * id. The tests follow that path from whole theme, to step, to id text, to image path, and confirm
 * that the ids produced belong to the known list.
 */
#include "core/theme/model/app_icon_hue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

namespace lumenar {
namespace {

ThemeSpec preset(ThemePresetId id) { return ThemeSpec{}.withPreset(id); }

// Without a seed the custom theme has no accent of its own. The separate hue stands for the one
// picked by the user and matters only when the seed is a grey.
ThemeSpec customAccent(std::optional<Color> seed, std::optional<double> hue = std::nullopt) {
  ThemeSpec spec = preset(ThemePresetId::custom);
  spec.customSeed = seed;
  spec.customSeedHue = hue;
  return spec;
}

// A saturated accent of the given hue, as the theme page's slider makes it.
Color accentOfHue(double hue) { return HslColor{1.0, hue, 0.6, 0.4}.toColor(); }

TEST(AppIconHueTest, IconIdOfEachThemeChoice) {
  // Equal red, green and blue leave the hue undefined, which is what sends the choice to the
  // picked hue.
  const Color grey(0xFF808080);
  struct Case {
    const char* what;
    ThemeSpec spec;
    const char* id;
  };
  const Case cases[] = {
      {"spring", preset(ThemePresetId::spring), "spring"},
      {"classic", preset(ThemePresetId::classic), "classic"},
      {"dawn", preset(ThemePresetId::dawn), "h000"},
      {"lavender", preset(ThemePresetId::lavender), "h300"},
      {"harvest", preset(ThemePresetId::harvest), "h060"},
      {"ink", preset(ThemePresetId::ink), "h240"},
      // Looks like spring, but its accent's hue (about 156) picks a hue icon.
      {"custom without accent", customAccent(std::nullopt), "h150"},
      {"custom hue 151", customAccent(accentOfHue(151)), "h150"},
      {"custom hue 163", customAccent(accentOfHue(163)), "h150"},
      {"custom hue 166", customAccent(accentOfHue(166)), "h180"},
      {"custom hue 200", customAccent(accentOfHue(200)), "h210"},
      // A grey has no hue of its own: the picked hue decides, else 0.
      {"grey with hue 200", customAccent(grey, 200.0), "h210"},
      {"grey without hue", customAccent(grey), "h000"},
      {"grey with hue 345", customAccent(grey, 345.0), "h000"},
      {"grey with hue 344.9", customAccent(grey, 344.9), "h330"},
      {"grey with hue 15", customAccent(grey, 15.0), "h030"},
      {"black with hue 90", customAccent(Color(0xFF000000), 90.0), "h090"},
      // The picked hue is only a fallback for greys.
      {"coloured accent ignores the picked hue", customAccent(accentOfHue(120), 300.0), "h120"},
      // The appearance and the paper play no part.
      {"ink in dark mode", preset(ThemePresetId::ink).withAppearance(ThemeAppearance::dark), "h240"},
      {"custom with paper", customAccent(accentOfHue(270)).withCustomPaper(Color(0xFFF0E0D0), 30.0), "h270"},
  };
  for (const auto& c : cases) EXPECT_EQ(hueIdFor(c.spec), c.id) << c.what;
}

TEST(AppIconHueTest, NearestHueStep) {
  // Steps lie 30 degrees apart and a halfway value goes up, so 15 gives 30 and 14.99 gives 0. From
  // 345 on the nearest step is 360, which is written as 0.
  struct Case {
    double hue;
    int step;
  };
  // Hues outside one turn are wrapped first. For example -15.1 becomes 344.9 and gives 330, 375
  // becomes 15 and gives 30, and 1e9 leaves 280, which is nearest to 270.
  const Case cases[] = {
      {0, 0},       {14.99, 0},   {15, 30},     {44.9, 30},    {45, 60},    {151, 150},  {163, 150},
      {165, 180},   {329, 330},   {344.9, 330}, {345, 0},      {359.9, 0},  {360, 0},    {375, 30},
      {719, 0},     {-15, 0},     {-15.1, 330}, {-30, 330},    {-360, 0},   {-1e-12, 0}, {1e9, 270},
  };
  for (const auto& c : cases) EXPECT_EQ(nearestHueStep(c.hue), c.step) << c.hue;
  // These have no place on the circle and cannot be converted to an integer, so they must give 0
  // before any rounding.
  for (double odd : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(nearestHueStep(odd), 0) << odd;
  }
}

TEST(AppIconHueTest, HueIdsAreZeroPaddedToThreeDigits) {
  EXPECT_EQ(nearestHueId(2), "h000");
  EXPECT_EQ(nearestHueId(31), "h030");
  EXPECT_EQ(nearestHueId(95), "h090");
  EXPECT_EQ(nearestHueId(330), "h330");
  EXPECT_EQ(nearestHueId(346), "h000");
}

TEST(AppIconHueTest, EveryHueIdIsAKnownIconId) {
  const std::set<std::string_view> ids(kAppIconIds.begin(), kAppIconIds.end());
  // Twelve hue steps (360 / 30) plus spring and classic make 14. A set drops duplicates, so a
  // repeated id would not be counted.
  EXPECT_EQ(ids.size(), 14u);
  // Three full turns, one of them negative, reach each step several times and cross the wrap at 0
  // and 360.
  for (int hue = -360; hue <= 720; ++hue) {
    EXPECT_TRUE(ids.count(nearestHueId(hue))) << hue;
  }
  for (ThemePresetId id : kThemePresetIds) EXPECT_TRUE(ids.count(hueIdFor(preset(id)))) << hueIdFor(preset(id));
}

TEST(AppIconHueTest, AssetOfEachId) {
  // Spring uses the main app icon, outside the folder that holds the other icons.
  EXPECT_EQ(appIconPngAsset("spring"), "assets/graphics/lumenar_app_icon.png");
  EXPECT_EQ(appIconPngAsset("classic"), "assets/graphics/app_icon_hues/classic.png");
  EXPECT_EQ(appIconPngAsset("h000"), "assets/graphics/app_icon_hues/h000.png");
  EXPECT_EQ(appIconPngAsset("h330"), "assets/graphics/app_icon_hues/h330.png");
}

}  // namespace
}  // namespace lumenar
