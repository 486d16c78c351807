#include "core/widgets/model/desktop_table_colors.h"

#include <gtest/gtest.h>

#include "core/theme/model/theme_spec.h"

namespace lumenar {
namespace {

// A scheme whose roles are easy to tell apart and to blend by hand.
ColorScheme plainScheme() {
  ColorScheme scheme;
  scheme.surface = Color(0xFFFFFFFF);
  scheme.surfaceContainerLow = Color(0xFFF0F0F0);
  scheme.onSurface = Color(0xFF000000);
  scheme.primaryContainer = Color(0xFF0000FF);
  return scheme;
}

TEST(DesktopTableColorsTest, AlphaBlendLaysTheForegroundOverTheBackground) {
  struct Case {
    Color foreground;
    Color background;
    Color expected;
  };
  const Case cases[] = {
      {Color(0x00123456), Color(0xFF808080), Color(0xFF808080)},  // transparent: the background alone
      {Color(0xFF123456), Color(0xFF808080), Color(0xFF123456)},  // opaque: the foreground alone
      // 0.35 blue over white: 89 parts of 255 blue, channels truncated.
      {Color(0x590000FF), Color(0xFFFFFFFF), Color(0xFFA6A6FF)},
      // Over a translucent background the alphas add up: 128 + 128 × 127 / 255
      // = 191, and each channel is weighted by its share of that.
      {Color(0x80FF0000), Color(0x800000FF), Color(0xBFAA0054)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(alphaBlend(c.foreground, c.background).argb(), c.expected.argb())
        << std::hex << c.foreground.argb() << " over " << c.background.argb();
  }
}

TEST(DesktopTableColorsTest, RowsAlternateFromSurfaceOnTheFirstRow) {
  const ColorScheme scheme = plainScheme();
  EXPECT_EQ(desktopTableStripeColor(scheme, 0), scheme.surface);
  EXPECT_EQ(desktopTableStripeColor(scheme, 1), scheme.surfaceContainerLow);
  EXPECT_EQ(desktopTableStripeColor(scheme, 2), scheme.surface);
  for (int index : {0, 1, 2}) {
    EXPECT_EQ(desktopTableRowFill(scheme, false, index, false), desktopTableStripeColor(scheme, index));
  }
}

TEST(DesktopTableColorsTest, HoverTintsTheRowsOwnBaseSelectedOrStriped) {
  const ColorScheme scheme = plainScheme();
  // On-surface at 0.06 (alpha 15) over white.
  EXPECT_EQ(desktopTableHoverFill(scheme, scheme.surface), Color(0xFFF0F0F0));
  const Color selected = desktopTableRowFill(scheme, false, 1, true);
  EXPECT_EQ(selected, Color(0xFFA6A6FF)) << "the selection is blended over surface, not over the stripe";
  EXPECT_TRUE(selected.isOpaque());
  EXPECT_EQ(desktopTableRowFill(scheme, true, 1, true), desktopTableHoverFill(scheme, selected));
  EXPECT_EQ(desktopTableRowFill(scheme, true, 1, false), desktopTableHoverFill(scheme, scheme.surfaceContainerLow));
}

TEST(DesktopTableColorsTest, TheSelectedItemColourIsTranslucentAndOnlyForSelectedItems) {
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    const ThemeData theme = AppTheme::themeData(ThemeSpec{}, brightness);
    EXPECT_EQ(desktopTableRowColor(theme, false), std::nullopt);
    EXPECT_EQ(desktopTableRowColor(theme, true), theme.colorScheme.primaryContainer.withAlpha(89));
  }
}

}  // namespace
}  // namespace lumenar
