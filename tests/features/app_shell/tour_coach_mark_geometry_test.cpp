/*
 * Checks the geometry of a tour card that points at a control: where the card goes, the triangle
 * that joins it to the spotlight, the arrow that nudges towards it, and the card's colour against
 * the dimmed window. Placement gives a card of height 0, so the height has to be set before a tail
 * is worked out from it. Tail and arrow find out from the two rectangles on which side of the
 * control the card stands.
 */
#include "features/app_shell/models/tour_coach_mark_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/theme/model/app_theme.h"

namespace lumenar {
namespace {

TEST(TourCardPlacementTest, BelowAboveAndInsideTheWindow) {
  struct Case {
    const char* name;
    double width, height;
    Rect spot;
    double gap;
    Rect card;
  };
  // Below, the card is centred on the control, 640 - 180 = 460, and starts at 40 + 40 + 16 = 96.
  // Above, 600 - 16 - 424 leaves 160 pixels, the room set aside for the card. The side margin is
  // 16, so at the right edge x is 1280 - 16 - 360 = 904. The width is 48 less than the window's
  // but stays between 280 and 360: for a window of 300 it would otherwise be 252.
  const Case cases[] = {
      {"below, centred on the control", 1280, 720, {600, 40, 80, 40}, 16, {460, 96, 360, 0}},
      {"above when a card would not fit below", 1280, 720, {600, 600, 80, 40}, 16, {460, 424, 360, 0}},
      {"kept off the left edge", 1280, 720, {0, 0, 40, 40}, 16, {16, 56, 360, 0}},
      {"kept off the right edge", 1280, 720, {1240, 0, 40, 40}, 44, {904, 84, 360, 0}},
      {"600 wide still takes 360", 600, 720, {100, 0, 40, 40}, 16, {16, 56, 360, 0}},
      {"360 wide takes 312", 360, 720, {100, 0, 40, 40}, 16, {16, 56, 312, 0}},
      {"narrow window", 300, 720, {100, 0, 40, 40}, 16, {16, 56, 280, 0}},
      {"window too low for the card", 800, 150, {100, 0, 40, 40}, 16, {16, 16, 360, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tourCardPlacement(c.width, c.height, c.spot, c.gap), c.card) << c.name;
  }
}

// The tail's tip touches the spotlight's facing edge however far the card
// stands from it, and its base lies one pixel inside the card.
TEST(TourBubbleTailTest, ReachesTheControlFromEitherSide) {
  struct Case {
    const char* name;
    Rect card;
    Rect spot;
    TourTail tail;
  };
  // The tip sits at the control's middle, kept 20 pixels inside the card's sides, and the base
  // reaches 10 pixels to either side of it. With the control on the left the middle is 10, but the
  // tip moves to 16 + 20 = 36. A card above has the base at its bottom edge: 424 + 120 - 1 = 543.
  const Case cases[] = {
      {"card below, 16 away", {460, 96, 360, 120}, {600, 40, 80, 40}, {{640, 80}, {630, 97}, {650, 97}}},
      {"card below, the new-tab step's 44", {460, 124, 360, 120}, {600, 40, 80, 40}, {{640, 80}, {630, 125}, {650, 125}}},
      {"card above", {460, 424, 360, 120}, {600, 600, 80, 40}, {{640, 600}, {630, 543}, {650, 543}}},
      {"control left of the card", {16, 56, 360, 120}, {0, 0, 20, 40}, {{36, 40}, {26, 57}, {46, 57}}},
      {"control right of the card", {904, 84, 360, 120}, {1250, 0, 30, 40}, {{1244, 40}, {1234, 85}, {1254, 85}}},
      // The card's top at the spotlight's middle already counts as below.
      {"card top at the middle", {460, 60, 360, 120}, {600, 40, 80, 40}, {{640, 80}, {630, 61}, {650, 61}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tourBubbleTail(c.card, c.spot), c.tail) << c.name;
  }
}

TEST(TourBubbleTailTest, ReachesTheControlWhereverThePlacementPutsTheCard) {
  // A window 800 x 560 and controls along its top, middle and bottom.
  for (double gap : {16.0, 44.0}) {
    for (double y : {0.0, 240.0, 480.0}) {
      for (double x : {0.0, 380.0, 760.0}) {
        const Rect spot{x, y, 40, 40};
        Rect card = tourCardPlacement(800, 560, spot, gap);
        // Where the tail of a card above starts depends on the height, which placement left at 0.
        // As 134 is less than the 160 set aside, such a card ends further from the control than
        // the gap, and the tail has to bridge the difference.
        card.height = 134;
        const TourTail tail = tourBubbleTail(card, spot);
        const std::string where = "gap " + std::to_string(gap) + " at " + std::to_string(x) + "," + std::to_string(y);
        const bool below = card.y >= spot.centreY();
        EXPECT_EQ(tail.tip.y, below ? spot.bottom() : spot.y) << where;
        EXPECT_EQ(tail.baseStart.y, below ? card.y + 1 : card.bottom() - 1) << where;
        EXPECT_GE(tail.baseStart.x, card.x + 10) << where;
        EXPECT_LE(tail.baseEnd.x, card.right() - 10) << where;
      }
    }
  }
}

TEST(TourNudgeArrowTest, StandsBetweenCardAndControlAndMovesTowardsIt) {
  const Rect spot{600, 40, 80, 40};
  const Rect below{460, 124, 360, 120};
  // The third argument is the phase of the movement: 0 is rest and 0.5 the peak. The box is 22
  // wide, so it starts at 640 - 11 = 629, and at rest it stays 2 pixels off the card: 124 - 2 - 22
  // = 100. The flag is true when the card is below the control.
  EXPECT_EQ(tourNudgeArrow(below, spot, 0), (TourArrow{{629, 100, 22, 22}, true}));
  EXPECT_EQ(tourNudgeArrow(below, spot, 0.5), (TourArrow{{629, 92, 22, 22}, true})) << "8 pixels nearer at the peak";
  const Rect above{460, 300, 360, 120};
  const Rect low{600, 500, 80, 40};
  EXPECT_EQ(tourNudgeArrow(above, low, 0), (TourArrow{{629, 422, 22, 22}, false}));
  // The control's middle is at 10, but the arrow's middle is held at 16 + 16 = 32, so its box
  // starts at 21.
  EXPECT_EQ(tourNudgeArrow({16, 124, 360, 120}, {0, 40, 20, 40}, 0).box.x, 21) << "16 inside the card's side";
}

// Card and tail stand out from the dimmed window (black at 55 % over it) in
// every preset and both appearances, over the workspace's surface and over
// the settings dialog of the last step.
TEST(TourCardFillTest, StandsOutFromTheDimmedWindow) {
  auto dimmed = [](Color c) {
    // Black at 55 % leaves 45 % of a channel: 255 becomes 115.
    auto channel = [](int v) { return static_cast<std::uint32_t>(std::lround(v * 0.45)); };
    return Color(0xFF000000u | channel(c.red()) << 16 | channel(c.green()) << 8 | channel(c.blue()));
  };
  // Dividing the larger value by the smaller makes the order of the two colours irrelevant, and
  // the added 0.05 keeps black from causing a division by zero.
  auto contrast = [](Color a, Color b) {
    const double la = a.relativeLuminance() + 0.05;
    const double lb = b.relativeLuminance() + 0.05;
    return std::max(la, lb) / std::min(la, lb);
  };
  for (ThemePresetId preset : kThemePresetIds) {
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
      const ColorScheme scheme = AppTheme::themeData(ThemeSpec{}.withPreset(preset), brightness).colorScheme;
      const Color fill = tourCardFill(scheme);
      const std::string what =
          std::string(themePresetIdName(preset)) + (brightness == Brightness::dark ? " dark" : " light");
      EXPECT_GE(contrast(fill, dimmed(scheme.surface)), 1.5) << what;
      EXPECT_GE(contrast(fill, dimmed(scheme.surfaceContainerHigh)), 1.4) << what << ", over a dialog";
    }
  }
}

}  // namespace
}  // namespace lumenar
