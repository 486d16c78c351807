/*
 * Checks where drop-down and context menus open. Placement takes two steps: an anchor or pointer
 * becomes an Edges value, the distances to the overlay's four sides, and placeDesktopMenu turns
 * that and the menu's size into an origin. The larger of the left and right distances decides
 * which way the menu grows, and the result is then kept 8 pixels inside the overlay. The colours
 * and outline of the menu surface are checked separately.
 */
#include "core/widgets/model/desktop_popup_menu_placement.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

const Rect kOverlay{0, 0, 1000, 700};
const Size kOverlaySize{1000, 700};

// Where the menu's box lands for a position.
Rect placed(const Edges& position, Size menu, bool rtl = false) {
  // Only the origin is computed; the menu keeps its size even when it does not fit, which the case
  // of the 900 pixel high menu relies on.
  const Point origin = placeDesktopMenu(position, menu, kOverlaySize, rtl);
  return {origin.x, origin.y, menu.width, menu.height};
}

TEST(DesktopPopupMenuPlacementTest, ADropDownOpensDirectlyUnderItsAnchor) {
  const Rect anchor{100, 40, 120, 32};
  // Right is made one more than left, 101 against 100, so that start grows rightwards wherever the
  // anchor is. It is not the real distance to the right side.
  EXPECT_EQ(desktopMenuPosition(anchor, kOverlay, DesktopMenuAlign::start), (Edges{100, 72, 101, 628}));
  // Here left is the whole overlay width, which makes right the smaller one. Right is 1000 − 220 =
  // 780, measured from the anchor's right edge, so a menu 100 wide starts at 1000 − 780 − 100 =
  // 120.
  EXPECT_EQ(desktopMenuPosition(anchor, kOverlay, DesktopMenuAlign::end), (Edges{1000, 72, 780, 628}));
  EXPECT_EQ(placed(desktopMenuPosition(anchor, kOverlay, DesktopMenuAlign::start), {240, 200}),
            (Rect{100, 72, 240, 200}))
      << "start: the menu's left edge on the anchor's";
  EXPECT_EQ(placed(desktopMenuPosition(anchor, kOverlay, DesktopMenuAlign::end), {240, 200}),
            (Rect{8, 72, 240, 200}))
      << "end: the right edge would meet the anchor's at 220, so the menu is pushed inside the margin";
  EXPECT_EQ(placed(desktopMenuPosition(anchor, kOverlay, DesktopMenuAlign::end), {100, 200}),
            (Rect{120, 72, 100, 200}))
      << "end: the right edge on the anchor's";
}

TEST(DesktopPopupMenuPlacementTest, AnchorsInsideAnOverlayThatIsNotAtTheOrigin) {
  const Rect overlay{50, 30, 1000, 700};
  const Rect anchor{450, 130, 100, 20};
  // Positions are relative to the overlay: the anchor's right edge is 550 − 50 = 500 and its
  // bottom 150 − 30 = 120.
  const Edges end = desktopMenuPosition(anchor, overlay, DesktopMenuAlign::end);
  EXPECT_EQ(end, (Edges{1000, 120, 500, 580}));
  EXPECT_EQ(placed(end, {200, 100}), (Rect{300, 120, 200, 100})) << "right edge on the anchor's at 500";
}

TEST(DesktopPopupMenuPlacementTest, EdgesOfTheWindow) {
  struct Case {
    const char* what;
    Rect anchor;
    DesktopMenuAlign align;
    Size menu;
    Rect expected;
  };
  // With the 8 pixel margin, a menu 220 wide can start no further right than 1000 − 8 − 220 = 772,
  // and one 200 high no lower than 700 − 8 − 200 = 492. When the menu is taller than the window
  // the top margin wins and the bottom runs out of sight.
  const Case cases[] = {
      {"anchor near the right edge, end: right edges meet", {860, 0, 120, 40}, DesktopMenuAlign::end, {220, 300},
       {760, 40, 220, 300}},
      {"anchor flush with the right edge, end: kept the margin inside", {900, 0, 100, 40}, DesktopMenuAlign::end,
       {220, 300}, {772, 40, 220, 300}},
      {"start, too wide for the space right of the anchor: shifted left", {900, 0, 100, 40},
       DesktopMenuAlign::start, {220, 300}, {772, 40, 220, 300}},
      {"anchor near the bottom: shifted up over the anchor, not flipped", {100, 650, 100, 30},
       DesktopMenuAlign::start, {220, 200}, {100, 492, 220, 200}},
      {"a menu taller than the window starts at the top margin", {100, 100, 100, 30}, DesktopMenuAlign::start,
       {220, 900}, {100, 8, 220, 900}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placed(desktopMenuPosition(c.anchor, kOverlay, c.align), c.menu), c.expected) << c.what;
  }
}

TEST(DesktopPopupMenuPlacementTest, AContextMenuOpensAtThePointerTowardsTheWiderSide) {
  // The pointer counts as one pixel wide and high, hence 1000 − 300 − 1 = 699 and 700 − 200 − 1 =
  // 499.
  EXPECT_EQ(contextMenuPosition({300, 200}, kOverlaySize), (Edges{300, 200, 699, 499}));
  EXPECT_EQ(placed(contextMenuPosition({300, 200}, kOverlaySize), {220, 160}), (Rect{300, 200, 220, 160}))
      << "left half: grows to the right of the pointer";
  // Left 700 is more than right 299, so the menu grows leftwards: 1000 − 299 − 220 = 481.
  EXPECT_EQ(placed(contextMenuPosition({700, 200}, kOverlaySize), {220, 160}), (Rect{481, 200, 220, 160}))
      << "right half: its right edge one pixel right of the pointer";
  // x = 499.5 is the middle of a 1000-pixel overlay: both distances are equal.
  const Edges middle = contextMenuPosition({499.5, 10}, kOverlaySize);
  EXPECT_EQ(middle.left, middle.right);
  EXPECT_EQ(placed(middle, {100, 50}).x, 499.5) << "left-to-right grows rightwards";
  // Only a tie asks for the text direction: 1000 − 499.5 − 100 = 400.5.
  EXPECT_EQ(placed(middle, {100, 50}, true).x, 400.5) << "right-to-left grows leftwards";
}

TEST(DesktopPopupMenuPlacementTest, TheShapeAndSurfaceComeFromTheScheme) {
  ColorScheme scheme;
  scheme.surface = Color(0xFFFAFAFA);
  scheme.outlineVariant = Color(0xFF112233);
  scheme.shadow = Color(0xFF000000);
  const DesktopMenuSurface surface = desktopPopupMenuSurface(scheme);
  EXPECT_EQ(surface.background, scheme.surface);
  // The scheme's colour keeps its red, green and blue and gets a new alpha: 0x1F is 31 of 255,
  // about 0.12, and 0xA6 below is 166, about 0.65.
  EXPECT_EQ(surface.shadow, Color(0x1F000000));
  EXPECT_EQ(surface.shape.cornerRadius, 8.0);
  EXPECT_EQ(surface.shape.borderWidth, 1.0);
  EXPECT_EQ(surface.shape.borderColor, Color(0xA6112233));
  EXPECT_EQ(surface.verticalPadding, 4.0);
}

}  // namespace
}  // namespace lumenar
