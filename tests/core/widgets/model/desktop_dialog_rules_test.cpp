/*
 * Checks the size and place of desktop dialogs from window and content sizes alone, without
 * opening a window. Two kinds are covered: wide management dialogs hung from the top, and compact
 * ones centred on both axes. Both keep 24 pixels free on each side of the window and never get a
 * negative size. The outline they are drawn with is checked last.
 */
#include "core/widgets/model/desktop_dialog_rules.h"

#include <gtest/gtest.h>

#include "core/theme/model/color_scheme.h"

namespace lumenar {
namespace {

TEST(DesktopDialogRulesTest, ManagementBodyLimits) {
  struct Case {
    double windowWidth, windowHeight, maxWidth, maxHeight;
  };
  // The limit is the window less 48, so 700 gives 652, while 1200 would give 1152 and is cut to
  // 900. 948 is the width at which both rules agree.
  const Case cases[] = {
      {1200, 800, 900, 752},  // wide windows stop at 900
      {700, 800, 652, 752},   // narrower: the window less both margins
      {948, 500, 900, 452},   // exactly at the limit
      {30, 20, 0, 0},         // smaller than the margins: nothing, not negative
      {1200, 4000, 900, 3952},  // no upper limit on the height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowWidth << " x " << c.windowHeight);
    const BoxConstraints body = managementConstraints(c.windowWidth, c.windowHeight);
    EXPECT_EQ(body.maxWidth, c.maxWidth);
    EXPECT_EQ(body.maxHeight, c.maxHeight);
    EXPECT_EQ(body.minWidth, 0);
    EXPECT_EQ(body.minHeight, 0);
  }
}

TEST(DesktopDialogRulesTest, CompactDialogsAreCentredAsWideAsTheirContentUpTo480) {
  struct Case {
    const char* what;
    double windowWidth, windowHeight, naturalWidth, naturalHeight;
    Rect rect;
    double maxWidth = kCompactDialogMaxWidth;
  };
  // Width is the smallest of the content, the limit and the window less 48; the rest is split
  // evenly. At 400 wide, 900 of content becomes 352 and starts at 24. In the 40 pixel window
  // nothing is left, so an empty rect sits at its centre, 20, 20.
  const Case cases[] = {
      {"narrow content", 1100, 760, 300, 200, {400, 280, 300, 200}},
      {"wide content", 1100, 760, 900, 200, {310, 280, 480, 200}},
      {"narrow window", 400, 760, 900, 200, {24, 280, 352, 200}},
      {"tall content", 1100, 300, 300, 900, {400, 24, 300, 252}},
      {"tiny window", 40, 40, 300, 200, {20, 20, 0, 0}},
      {"a wider limit", 1100, 760, 900, 200, {230, 280, 640, 200}, 640},
      {"a wider limit in a narrow window", 600, 760, 900, 200, {24, 280, 552, 200}, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(compactDialogRect(c.windowWidth, c.windowHeight, c.naturalWidth, c.naturalHeight, c.maxWidth), c.rect);
  }
}

TEST(DesktopDialogRulesTest, ManagementDialogsHangFromTheTopCentre) {
  // The width is the full limit whatever the content needs, so x is (1200 − 900) / 2 = 150; only
  // the height follows the content.
  EXPECT_EQ(managementDialogRect(1200, 800, 300), (Rect{150, 24, 900, 300}));
  EXPECT_EQ(managementDialogRect(1200, 800, 2000), (Rect{150, 24, 900, 752})) << "at most the body's height";
  EXPECT_EQ(managementDialogRect(700, 800, 300), (Rect{24, 24, 652, 300}));
}

TEST(DesktopDialogRulesTest, TheShapeTakesTheOutlineVariantAtALowAlpha) {
  ColorScheme scheme;
  scheme.outlineVariant = Color(0xFF808890);
  const DesktopDialogShape shape = desktopDialogShape(scheme);
  EXPECT_EQ(shape.cornerRadius, 28);
  EXPECT_EQ(shape.borderWidth, 1);
  EXPECT_EQ(shape.borderColor, Color(0x59808890)) << "alpha round(255 × 0.35) = 89";
}

}  // namespace
}  // namespace lumenar
