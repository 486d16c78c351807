/*
 * Checks the GTK stylesheet made from a theme. A `ThemeSpec` and a brightness give a `ThemeData`,
 * and `appThemeCss` writes that out as named colours, widget rules and text classes. The tests
 * look for exact pieces of the text, so spacing, order of properties and number format count.
 * Expected colours are written out where the theme fixes them, and otherwise computed with
 * `cssColor` from the same theme.
 */
#include "core/theme/app_theme_css.h"

#include <gtest/gtest.h>

#include <string>

#include "support/decimal_comma_locale.h"

namespace lumenar {
namespace {

// A plain substring search: a part that ends before the closing brace leaves the rest of its rule
// unchecked.
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(AppThemeCssTest, NamesFollowTheRoles) {
  // Capitals in a role name start a new word. Colour names join the words with underscores, class
  // names with hyphens.
  EXPECT_EQ(colorRoleCssName("onPrimaryContainer"), "lumenar_on_primary_container");
  EXPECT_EQ(colorRoleCssName("surface"), "lumenar_surface");
  EXPECT_EQ(textStyleCssClass(TextStyleRole::titleLarge), "lumenar-title-large");
  EXPECT_EQ(textStyleCssClass(TextStyleRole::displaySmall), "lumenar-display-small");
}

TEST(AppThemeCssTest, ColoursAreHexWhenOpaqueAndRgbaOtherwise) {
  EXPECT_EQ(cssColor(Color(0xFF226A4C)), "#226a4c");
  EXPECT_EQ(cssColor(Color(0xFF000000)), "#000000");
  // Alpha is divided by 255 and kept to three decimals: 0xBF is 191, which gives 0.749, and 0x80
  // is 128, which gives 0.502. A zero alpha is written as a plain 0.
  EXPECT_EQ(cssColor(Color(0xBF1A1A1A)), "rgba(26,26,26,0.749)");
  EXPECT_EQ(cssColor(Color(0x00FFFFFF)), "rgba(255,255,255,0)");
  EXPECT_EQ(cssColor(Color(0x80102030)), "rgba(16,32,48,0.502)");
}

TEST(AppThemeCssTest, EveryRoleIsDefinedWithItsColour) {
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    const ThemeData theme = AppTheme::themeData(ThemeSpec{}.withPreset(ThemePresetId::lavender), brightness);
    const std::string css = appThemeCss(theme);
    // The table pairs each role's name with a pointer to its member in the scheme, so a name
    // written with another role's colour fails here.
    for (const ColorSchemeRole& role : kColorSchemeRoles) {
      EXPECT_TRUE(contains(css, "@define-color " + colorRoleCssName(role.name) + " " +
                                    cssColor(theme.colorScheme.*role.field) + ";\n"))
          << role.name;
    }
  }
}

TEST(AppThemeCssTest, SpringLightStylesheetCarriesThePaperAndTheSeedScheme) {
  const ThemeData theme = AppTheme::themeData(ThemeSpec{}, Brightness::light);
  const std::string css = appThemeCss(theme);
  EXPECT_TRUE(contains(css, "/* Lumenar theme, light */"));
  EXPECT_TRUE(contains(css, "@define-color lumenar_surface #f7f4ee;"));
  EXPECT_TRUE(contains(css, "@define-color lumenar_on_surface #1a1a1a;"));
  EXPECT_TRUE(contains(css, "@define-color lumenar_on_surface_variant rgba(26,26,26,0.749);"));
  EXPECT_TRUE(contains(css, "@define-color lumenar_primary #226a4c;"));
  EXPECT_TRUE(contains(css, "@define-color lumenar_on_primary_container #005236;"));
  // GTK's own colour name points to the role by reference, so widgets styled by the toolkit follow
  // the theme too.
  EXPECT_TRUE(contains(css, "@define-color theme_bg_color @lumenar_surface;"));
  // Paper dialogs.
  EXPECT_TRUE(contains(css, ".lumenar-dialog { background-color: #f7f4ee; }"));
  // The app bar on the surface, flat.
  EXPECT_TRUE(contains(
      css, "headerbar, .titlebar { background-color: #f7f4ee; background-image: none; color: #1a1a1a;"));
  // Text fields: filled, outlined, and a wider primary border with the focus.
  const Color outline = theme.colorScheme.outline;
  EXPECT_TRUE(
      contains(css, "entry { background-color: " + cssColor(theme.colorScheme.surfaceContainerHighest)));
  // An alpha of 89 out of 255 is about 0.349, so the border is written as `rgba(...)` and not as
  // hex. The disabled border below uses 102, which is 0.4.
  EXPECT_TRUE(contains(css, "border: 1px solid " + cssColor(outline.withAlpha(89)) +
                                "; border-radius: 8px;"
                                " padding: 10px 12px;"));
  // The toolkit lays a border of 1.5 pixels out as one pixel: the padding
  // stays, and the field keeps its size with the focus.
  EXPECT_TRUE(
      contains(css, "entry:focus { border-color: #226a4c; border-width: 1.5px; padding: 10px 12px; }"));
  EXPECT_TRUE(contains(css, "entry:disabled { border-color: " + cssColor(outline.withAlpha(102)) + ";"));
}

TEST(AppThemeCssTest, ClassicLightDialogsTakeTheSchemesDialogSurface) {
  // Unlike spring, whose dialogs take the paper colour, classic takes a container colour of its
  // scheme. The value is read from the theme, so the test checks the choice of role and not a
  // particular shade.
  const ThemeData theme =
      AppTheme::themeData(ThemeSpec{}.withPreset(ThemePresetId::classic), Brightness::light);
  const std::string css = appThemeCss(theme);
  EXPECT_TRUE(contains(css, "@define-color lumenar_primary #3e5f90;"));
  EXPECT_TRUE(contains(css, ".lumenar-dialog { background-color: " +
                                cssColor(theme.colorScheme.surfaceContainerHigh) + "; }"));
}

TEST(AppThemeCssTest, DarkStylesheetUsesTheDarkScheme) {
  const ThemeData theme = AppTheme::themeData(ThemeSpec{}.withPreset(ThemePresetId::ink), Brightness::dark);
  const std::string css = appThemeCss(theme);
  EXPECT_TRUE(contains(css, "/* Lumenar theme, dark */"));
  EXPECT_TRUE(contains(css, "@define-color lumenar_primary #c3c0ff;"));
  EXPECT_TRUE(contains(css, "@define-color lumenar_surface " + cssColor(theme.colorScheme.surface) + ";"));
  EXPECT_FALSE(contains(css, "#f0f1f7"));  // ink's paper is for light mode only
}

TEST(AppThemeCssTest, TypeScaleClasses) {
  const std::string css = appThemeCss(AppTheme::themeData(ThemeSpec{}, Brightness::light));
  // Sizes are fractional and written without trailing zeros: 57 * 0.85 gives 48.45 and 14 * 0.85
  // gives 11.9. A letter spacing of zero is still written, as `0px`.
  EXPECT_TRUE(contains(
      css, ".lumenar-display-large { font-size: 48.45px; font-weight: 400; letter-spacing: -0.25px; }"));
  EXPECT_TRUE(
      contains(css, ".lumenar-body-medium { font-size: 11.9px; font-weight: 400; letter-spacing: 0.25px; }"));
  EXPECT_TRUE(
      contains(css, ".lumenar-label-small { font-size: 9.35px; font-weight: 500; letter-spacing: 0.5px; }"));
  EXPECT_TRUE(contains(
      css, ".lumenar-headline-medium { font-size: 23.8px; font-weight: 400; letter-spacing: 0px; }"));
  // The window's text is body medium.
  EXPECT_TRUE(contains(css, "window { font-size: 11.9px;"));
}

TEST(AppThemeCssTest, ManagementDialogRulesOnlyCarryWhatChanges) {
  const std::string css = appThemeCss(AppTheme::themeData(ThemeSpec{}, Brightness::light));
  // Inside these dialogs a rule is added only for a style that differs there. Title large keeps
  // its 18.7px (22 * 0.85) and gets weight 600.
  EXPECT_TRUE(
      contains(css, ".lumenar-config-dialog .lumenar-title-large { font-size: 18.7px; font-weight: 600;"));
  EXPECT_TRUE(
      contains(css, ".lumenar-config-dialog .lumenar-title-small { font-size: 11.9px; font-weight: 600;"));
  EXPECT_TRUE(contains(
      css, ".lumenar-config-dialog .lumenar-popup-menu-item { font-size: 11.9px; font-weight: 400;"));
  // Label large already has weight 500, title medium keeps its own.
  EXPECT_FALSE(contains(css, ".lumenar-config-dialog .lumenar-label-large"));
  EXPECT_FALSE(contains(css, ".lumenar-config-dialog .lumenar-title-medium"));
  EXPECT_FALSE(contains(css, ".lumenar-config-dialog .lumenar-body-medium"));
}

// GTK sets the process locale; numbers in the sheet must not take a decimal comma.
TEST(AppThemeCssTest, NumbersIgnoreTheProcessLocale) {
  const ThemeData theme = AppTheme::themeData(ThemeSpec{}, Brightness::light);
  // Made before the locale is switched, to serve as the reference.
  const std::string expected = appThemeCss(theme);
  std::string css;
  {
    // Lives only in this block, so the earlier locale is back before the results are compared.
    DecimalCommaLocale comma;
    // Without an active comma locale the comparison would pass and prove nothing, so the test
    // stops here and reports the reason.
    ASSERT_TRUE(comma.active()) << comma.error();
    css = appThemeCss(theme);
  }
  EXPECT_EQ(css, expected);
  // Equality alone would also hold if both sheets had a comma, so the decimal point is checked by
  // itself.
  EXPECT_TRUE(contains(css, "font-size: 11.9px"));
}

}  // namespace
}  // namespace lumenar
