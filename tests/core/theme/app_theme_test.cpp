/*
 * Checks how a ThemeSpec and a brightness become a ThemeData: colour scheme, dialog, app bar, text
 * fields and type scale. Expected colours come from two sources: colorSchemeFromSeed gives the
 * plain scheme, and paperTones recomputes the surfaces that a paper colour puts over it in light
 * mode. Comparing with both shows which roles the paper replaces and which keep their seed values.
 * The last tests cover the text scale on its own and configDialogTheme, which derives a dialog's
 * theme from a finished one.
 */
#include "core/theme/model/app_theme.h"

#include <gtest/gtest.h>

#include <string>

namespace lumenar {
namespace {

// The paper tones of a colour P, as the light theme's surfaces take them.
struct PaperTones {
  // paperTones fills these by position, so the order here must match its return list.
  Color dim, lowest, low, container, high, highest, outline, outlineVariant;
};

PaperTones paperTones(Color paper, double hue) {
  const HslColor p = HslColor::fromColor(paper);
  // Clamping matters for dark papers, where the subtraction takes the lightness below 0.
  auto tone = [&](double s, double l) { return HslColor{1, hue, clampUnit(s), clampUnit(l)}.toColor(); };
  const double s = p.saturation, l = p.lightness;
  return {tone(0.875 * s, l - 0.02), tone(0.75 * s, l - 0.04),  tone(0.625 * s, l - 0.06),
          tone(0.5 * s, l - 0.08),   tone(0.375 * s, l - 0.10), tone(0.25 * s, l - 0.12),
          tone(0.15 * s, l - 0.18),  tone(0.10 * s, l - 0.12)};
}

// The paper itself must appear unchanged in surface, surfaceBright and surfaceTint; the other
// surfaces and both outlines are the derived tones.
void expectPaperSurfaces(const ColorScheme& scheme, Color paper, double hue) {
  const PaperTones t = paperTones(paper, hue);
  EXPECT_EQ(scheme.surface, paper);
  EXPECT_EQ(scheme.surfaceBright, paper);
  EXPECT_EQ(scheme.surfaceTint, paper);
  EXPECT_EQ(scheme.surfaceDim, t.dim);
  EXPECT_EQ(scheme.surfaceContainerLowest, t.lowest);
  EXPECT_EQ(scheme.surfaceContainerLow, t.low);
  EXPECT_EQ(scheme.surfaceContainer, t.container);
  EXPECT_EQ(scheme.surfaceContainerHigh, t.high);
  EXPECT_EQ(scheme.surfaceContainerHighest, t.highest);
  EXPECT_EQ(scheme.outline, t.outline);
  EXPECT_EQ(scheme.outlineVariant, t.outlineVariant);
}

TEST(AppThemeTest, NamedPresetsInLightModeHavePaperSurfaces) {
  for (ThemePresetId preset : {ThemePresetId::spring, ThemePresetId::dawn, ThemePresetId::lavender,
                               ThemePresetId::harvest, ThemePresetId::ink}) {
    SCOPED_TRACE(std::string(themePresetIdName(preset)));
    const ThemeSpec spec = ThemeSpec{}.withPreset(preset);
    const ThemeData theme = AppTheme::themeData(spec, Brightness::light);
    // The baseline for the roles that the paper must leave alone.
    const ColorScheme seedScheme = colorSchemeFromSeed(spec.seedColor(), Brightness::light);
    // Dereferenced without a check, so the list above may hold only presets that have a paper.
    const Color paper = *spec.lightPaper();
    expectPaperSurfaces(theme.colorScheme, paper, HslColor::fromColor(paper).hue);
    // Every paper of the table is light: dark ink on it.
    EXPECT_EQ(theme.colorScheme.onSurface, Color(0xFF1A1A1A));
    // The same ink at 75% opacity: 0.75 * 255 = 191.25, rounded to 191 = 0xBF.
    EXPECT_EQ(theme.colorScheme.onSurfaceVariant, Color(0xBF1A1A1A));
    // The accents keep their seed-scheme values.
    EXPECT_EQ(theme.colorScheme.primary, seedScheme.primary);
    EXPECT_EQ(theme.colorScheme.secondaryContainer, seedScheme.secondaryContainer);
    EXPECT_EQ(theme.colorScheme.inverseSurface, seedScheme.inverseSurface);
    EXPECT_EQ(theme.colorScheme.scrim, seedScheme.scrim);
    EXPECT_EQ(theme.dialog.backgroundColor, paper);
    EXPECT_EQ(theme.dialog.surfaceTintColor, paper);
  }
}

TEST(AppThemeTest, ClassicInLightModeKeepsPlainSurfacesAndDefaultDialogs) {
  const ThemeSpec spec = ThemeSpec{}.withPreset(ThemePresetId::classic);
  const ThemeData theme = AppTheme::themeData(spec, Brightness::light);
  // Comparing whole schemes shows that no role, surfaces included, was moved away from the seed
  // scheme.
  EXPECT_EQ(theme.colorScheme, colorSchemeFromSeed(Color(0xFF0074D9), Brightness::light));
  EXPECT_EQ(theme.dialog, DialogStyle{});
}

TEST(AppThemeTest, DarkModeNeverUsesThePaper) {
  for (ThemePresetId preset : kThemePresetIds) {
    SCOPED_TRACE(std::string(themePresetIdName(preset)));
    // A paper is set for each preset, so the custom one also has something to ignore in the dark.
    const ThemeSpec spec = ThemeSpec{}.withPreset(preset).withCustomPaper(Color(0xFFF0E0D0));
    const ThemeData theme = AppTheme::themeData(spec, Brightness::dark);
    EXPECT_EQ(theme.brightness, Brightness::dark);
    EXPECT_EQ(theme.colorScheme, colorSchemeFromSeed(spec.seedColor(), Brightness::dark));
    EXPECT_EQ(theme.dialog, DialogStyle{});
  }
}

TEST(AppThemeTest, CustomWithoutColoursLooksLikeSpringsAccentOnPlainSurfaces) {
  const ThemeData custom =
      AppTheme::themeData(ThemeSpec{}.withPreset(ThemePresetId::custom), Brightness::light);
  // The default spec serves as spring here, with its paper; the surfaces therefore differ below
  // while the accents agree.
  const ThemeData spring = AppTheme::themeData(ThemeSpec{}, Brightness::light);
  EXPECT_EQ(custom.colorScheme.primary, spring.colorScheme.primary);
  EXPECT_EQ(custom.colorScheme.tertiaryContainer, spring.colorScheme.tertiaryContainer);
  EXPECT_EQ(custom.colorScheme, colorSchemeFromSeed(kSpringSeedColor, Brightness::light));
  EXPECT_NE(custom.colorScheme.surface, spring.colorScheme.surface);
  EXPECT_EQ(custom.dialog, DialogStyle{});
}

TEST(AppThemeTest, GreyCustomPaperTakesTheStoredHue) {
  const Color grey(0xFFEEEEEE);
  const ThemeSpec withHue = ThemeSpec{}.withPreset(ThemePresetId::custom).withCustomPaper(grey, 30.0);
  const ThemeSpec withoutHue = ThemeSpec{}.withPreset(ThemePresetId::custom).withCustomPaper(grey);
  // At saturation 0 the hue drops out of the tones, so 30 and 0 lead to the same greys. For dim,
  // 238 / 255 - 0.02 is about 0.913, which is channel 233.
  expectPaperSurfaces(AppTheme::themeData(withHue, Brightness::light).colorScheme, grey, 30.0);
  expectPaperSurfaces(AppTheme::themeData(withoutHue, Brightness::light).colorScheme, grey, 0.0);
  // With 8-bit channels any colour that is not a grey has a saturation of at
  // least 1/255, so only true greys fall back, and their tones stay grey. A
  // coloured paper ignores the stored hue.
  const Color cream(0xFFF4ECDC);
  // The cream's own hue is 60 * (236 - 220) / (244 - 220) = 40, far enough from 250 that using the
  // stored hue would change the tones.
  const ThemeSpec colouredWithHue =
      ThemeSpec{}.withPreset(ThemePresetId::custom).withCustomPaper(cream, 250.0);
  expectPaperSurfaces(AppTheme::themeData(colouredWithHue, Brightness::light).colorScheme, cream,
                      HslColor::fromColor(cream).hue);
}

TEST(AppThemeTest, DarkCustomPaperGetsLightInkEvenInTheLightTheme) {
  const Color darkPaper(0xFF2A3440);
  // The premise of the test: the paper must count as dark. If the colour above is changed to a
  // lighter one, the test stops here instead of failing on the ink.
  ASSERT_LE(darkPaper.relativeLuminance(), 0.5);
  const ThemeData theme = AppTheme::themeData(
      ThemeSpec{}.withPreset(ThemePresetId::custom).withCustomPaper(darkPaper), Brightness::light);
  EXPECT_EQ(theme.colorScheme.onSurface, Color(0xFFE8E8E8));
  EXPECT_EQ(theme.colorScheme.onSurfaceVariant, Color(0xBFE8E8E8));
  expectPaperSurfaces(theme.colorScheme, darkPaper, HslColor::fromColor(darkPaper).hue);
}

TEST(AppThemeTest, PaperTonesClampAtBlack) {
  // Lightness is (16 + 10) / 510, about 0.051. Taking off 0.12 for the highest container or 0.18
  // for the outline goes below 0, so both end at black.
  const Color nearBlack(0xFF0A0A10);
  const ThemeData theme = AppTheme::themeData(
      ThemeSpec{}.withPreset(ThemePresetId::custom).withCustomPaper(nearBlack), Brightness::light);
  EXPECT_EQ(theme.colorScheme.surfaceContainerHighest, Color(0xFF000000));
  EXPECT_EQ(theme.colorScheme.outline, Color(0xFF000000));
}

TEST(AppThemeTest, AppBarAndTextFieldsFollowTheScheme) {
  // Dawn has a paper only in light mode, so the two passes check that these styles follow the
  // final scheme, with and without paper surfaces.
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    const ThemeData theme = AppTheme::themeData(ThemeSpec{}.withPreset(ThemePresetId::dawn), brightness);
    const ColorScheme& s = theme.colorScheme;
    EXPECT_EQ(theme.appBar.backgroundColor, s.surface);
    EXPECT_EQ(theme.appBar.foregroundColor, s.onSurface);
    EXPECT_EQ(theme.appBar.elevation, 0.0);
    EXPECT_EQ(theme.appBar.scrolledUnderElevation, 1.0);

    const TextFieldStyle& f = theme.textField;
    EXPECT_TRUE(f.dense);
    EXPECT_EQ(f.fillColor, s.surfaceContainerHighest);
    EXPECT_EQ(f.paddingHorizontal, 12.0);
    EXPECT_EQ(f.paddingVertical, 10.0);
    EXPECT_EQ(f.cornerRadius, 8.0);
    // Alphas are rounded shares of 255: 0.4 gives 102 for the border, 0.35 gives 89.25 and so 89
    // for the enabled one.
    EXPECT_EQ(f.border, s.outline.withAlpha(102));
    EXPECT_EQ(f.enabledBorder, s.outline.withAlpha(89));
    EXPECT_EQ(f.focusedBorder, s.primary);
    EXPECT_EQ(f.focusedBorderWidth, 1.5);
    EXPECT_TRUE(theme.compactDensity);
  }
}

TEST(AppThemeTest, TypeScaleIsEightyFivePercent) {
  const ThemeData theme = AppTheme::themeData(ThemeSpec{}, Brightness::light);
  const TextTheme base = materialTextTheme();
  for (std::size_t i = 0; i < kTextStyleRoleCount; ++i) {
    const auto role = static_cast<TextStyleRole>(i);
    SCOPED_TRACE(std::string(textStyleRoleName(role)));
    // An assertion, because the optional size is dereferenced on the next line.
    ASSERT_TRUE(base[role].fontSize);
    EXPECT_DOUBLE_EQ(*theme.textTheme[role].fontSize, *base[role].fontSize * 0.85);
    EXPECT_EQ(theme.textTheme[role].fontWeight, base[role].fontWeight);
    EXPECT_EQ(theme.textTheme[role].letterSpacing, base[role].letterSpacing);
    EXPECT_EQ(theme.textTheme[role].height, base[role].height);
  }
  EXPECT_EQ(theme.primaryTextTheme, theme.textTheme);
  // Fixed numbers back up the loop, which takes its base from materialTextTheme: 14 * 0.85 = 11.9
  // and 57 * 0.85 = 48.45.
  EXPECT_DOUBLE_EQ(*theme.textTheme[TextStyleRole::bodyMedium].fontSize, 11.9);
  EXPECT_DOUBLE_EQ(*theme.textTheme[TextStyleRole::displayLarge].fontSize, 48.45);
  // Unset in the app theme; configDialogTheme is what fills it in.
  EXPECT_EQ(theme.popupMenuLabelStyle, std::nullopt);
}

TEST(AppTypeScaleTest, StylesWithoutASizeAreNotScaled) {
  TextTheme theme;
  theme[TextStyleRole::titleSmall].fontSize = 14.0;
  theme[TextStyleRole::titleSmall].fontWeight = 500;
  theme[TextStyleRole::labelSmall].fontWeight = 700;
  theme[TextStyleRole::labelSmall].letterSpacing = 0.5;
  const TextTheme scaled = scaledTextTheme(theme, kAppTypeScaleFactor);
  EXPECT_DOUBLE_EQ(*scaled[TextStyleRole::titleSmall].fontSize, 11.9);
  EXPECT_EQ(scaled[TextStyleRole::titleSmall].fontWeight, 500);
  // Without a size the style must come through whole, weight and spacing included; a missing size
  // must not turn into 0.
  EXPECT_EQ(scaled[TextStyleRole::labelSmall], theme[TextStyleRole::labelSmall]);
  EXPECT_EQ(scaled[TextStyleRole::bodyLarge], TextStyle{});
}

TEST(AppTypeScaleTest, MaterialScale) {
  const TextTheme t = materialTextTheme();
  // Both arrays are indexed by the numeric value of TextStyleRole, so reordering the roles means
  // reordering these too.
  const double sizes[] = {57, 45, 36, 32, 28, 24, 22, 16, 14, 16, 14, 12, 14, 12, 11};
  const int weights[] = {400, 400, 400, 400, 400, 400, 400, 500, 500, 400, 400, 400, 500, 500, 500};
  for (std::size_t i = 0; i < kTextStyleRoleCount; ++i) {
    EXPECT_EQ(t.styles[i].fontSize, sizes[i]) << i;
    EXPECT_EQ(t.styles[i].fontWeight, weights[i]) << i;
  }
  // Height is a multiple of the font size: 20 / 14 at size 14 makes a line of 20. This is why
  // scaling the size can leave height untouched.
  EXPECT_DOUBLE_EQ(*t[TextStyleRole::bodyMedium].height, 20.0 / 14.0);
  EXPECT_EQ(textStyleRoleName(TextStyleRole::headlineMedium), "headlineMedium");
}

TEST(ConfigDialogThemeTest, BoldsTitlesAndLabelsAndSetsMenuLabels) {
  const ThemeData theme = AppTheme::themeData(ThemeSpec{}.withPreset(ThemePresetId::ink), Brightness::dark);
  const ThemeData dialog = configDialogTheme(theme);
  EXPECT_EQ(dialog.textTheme[TextStyleRole::titleLarge].fontWeight, 600);
  EXPECT_EQ(dialog.textTheme[TextStyleRole::titleSmall].fontWeight, 600);
  EXPECT_EQ(dialog.textTheme[TextStyleRole::labelLarge].fontWeight, 500);
  // Only the weight changes; the size stays the already scaled one and must not be scaled twice.
  EXPECT_EQ(dialog.textTheme[TextStyleRole::titleLarge].fontSize,
            theme.textTheme[TextStyleRole::titleLarge].fontSize);
  // A sample of roles that must pass through unchanged, among them titleMedium and labelMedium,
  // neighbours of the bolded ones.
  for (TextStyleRole role : {TextStyleRole::titleMedium, TextStyleRole::bodyMedium,
                             TextStyleRole::labelMedium, TextStyleRole::displayLarge}) {
    EXPECT_EQ(dialog.textTheme[role], theme.textTheme[role]);
  }
  // The menu label takes the complete bodyMedium style of the theme passed in.
  EXPECT_EQ(dialog.popupMenuLabelStyle, theme.textTheme[TextStyleRole::bodyMedium]);
  EXPECT_EQ(dialog.colorScheme, theme.colorScheme);
  EXPECT_EQ(dialog.primaryTextTheme, theme.primaryTextTheme);
}

}  // namespace
}  // namespace lumenar
