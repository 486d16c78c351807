#include "core/theme/model/color_scheme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "core/theme/golden_schemes.h"
#include "core/theme/model/hct.h"
#include "core/theme/model/theme_spec.h"

namespace lumenar {
namespace {

const Color* roleOf(const ColorScheme& scheme, std::string_view name) {
  for (const ColorSchemeRole& role : kColorSchemeRoles) {
    if (role.name == name) return &(scheme.*role.field);
  }
  return nullptr;
}

// Our lightness search converges on the exact luminance; the reference stops
// within a small tolerance. A channel that lies within a hundredth of a
// rounding boundary can therefore land one step away, and nothing more.
TEST(ColorSchemeTest, PresetSchemesMatchTheReference) {
  int exact = 0;
  int total = 0;
  for (const golden::GoldenScheme& g : golden::goldenSchemes()) {
    const std::optional<ThemePresetId> preset = themePresetIdFromName(g.preset);
    ASSERT_TRUE(preset) << g.preset;
    const ColorScheme scheme = colorSchemeFromSeed(ThemeSpec{}.withPreset(*preset).seedColor(), g.brightness);
    EXPECT_EQ(scheme.brightness, g.brightness);
    ASSERT_EQ(g.roles.size(), kColorSchemeRoles.size());
    for (const auto& [name, argb] : g.roles) {
      SCOPED_TRACE(std::string(g.preset) + (g.brightness == Brightness::dark ? " dark " : " light ") +
                   std::string(name));
      const Color* actual = roleOf(scheme, name);
      ASSERT_NE(actual, nullptr);
      const Color expected(argb);
      EXPECT_EQ(actual->alpha(), 255);
      EXPECT_LE(std::abs(actual->red() - expected.red()), 1);
      EXPECT_LE(std::abs(actual->green() - expected.green()), 1);
      EXPECT_LE(std::abs(actual->blue() - expected.blue()), 1);
      exact += *actual == expected ? 1 : 0;
      ++total;
    }
  }
  EXPECT_EQ(total, 12 * 46);
  EXPECT_GE(exact, total - 3);
}

// Roles sit at fixed tones of their palettes whatever the seed, so contrast
// between a role and its "on" role is the same for every seed.
TEST(ColorSchemeTest, RoleTonesDoNotDependOnTheSeed) {
  for (std::uint32_t seed : {0xFFFF0000u, 0xFF00A0FFu, 0xFF808080u, 0xFFFFEE00u}) {
    const ColorScheme light = colorSchemeFromSeed(Color(seed), Brightness::light);
    const ColorScheme dark = colorSchemeFromSeed(Color(seed), Brightness::dark);
    EXPECT_NEAR(Hct::fromColor(light.primary).tone(), 40.0, 0.5);
    EXPECT_NEAR(Hct::fromColor(light.surface).tone(), 98.0, 0.5);
    EXPECT_NEAR(Hct::fromColor(light.onPrimaryContainer).tone(), 30.0, 0.5);
    EXPECT_NEAR(Hct::fromColor(dark.primary).tone(), 80.0, 0.5);
    EXPECT_NEAR(Hct::fromColor(dark.surface).tone(), 6.0, 0.5);
    EXPECT_NEAR(Hct::fromColor(dark.surfaceContainerHighest).tone(), 22.0, 0.5);
    EXPECT_EQ(light.onPrimary, Color(0xFFFFFFFF));
    EXPECT_EQ(light.surfaceContainerLowest, Color(0xFFFFFFFF));
    EXPECT_EQ(dark.shadow, Color(0xFF000000));
    EXPECT_EQ(light.surfaceTint, light.primary);
    EXPECT_EQ(dark.surfaceTint, dark.primary);
    // The fixed roles are shared by both brightnesses.
    EXPECT_EQ(light.primaryFixed, dark.primaryFixed);
    EXPECT_EQ(light.onTertiaryFixedVariant, dark.onTertiaryFixedVariant);
    EXPECT_EQ(light.inversePrimary, dark.primary);
  }
}

TEST(ColorSchemeTest, ErrorRolesDoNotDependOnTheSeed) {
  const ColorScheme a = colorSchemeFromSeed(Color(0xFF1F7A56), Brightness::light);
  const ColorScheme b = colorSchemeFromSeed(Color(0xFF3E3B96), Brightness::light);
  EXPECT_EQ(a.error, b.error);
  EXPECT_EQ(a.errorContainer, b.errorContainer);
  EXPECT_NE(a.primary, b.primary);
}

TEST(ColorSchemeTest, RoleTableNamesEveryFieldOnce) {
  ColorScheme scheme;
  std::uint32_t next = 1;
  for (const ColorSchemeRole& role : kColorSchemeRoles) scheme.*role.field = Color(next++);
  std::set<std::uint32_t> seen;
  for (const ColorSchemeRole& role : kColorSchemeRoles) seen.insert((scheme.*role.field).argb());
  EXPECT_EQ(seen.size(), kColorSchemeRoles.size());
  EXPECT_EQ(sizeof(ColorScheme), sizeof(Brightness) + kColorSchemeRoles.size() * sizeof(Color));
}

}  // namespace
}  // namespace lumenar
