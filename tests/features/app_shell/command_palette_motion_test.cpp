#include "features/app_shell/models/command_palette_motion.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(CommandPaletteMotionTest, TheLookFadesAndLiftsTheCardByAShareOfTheWindow) {
  struct Case {
    double shown;
    double windowHeight;
    PaletteLook look;
  };
  const Case cases[] = {
      {0, 720, {0, -21.6}},
      {0.5, 720, {0.5, -10.8}},
      {1, 720, {1, 0}},
      {0, 1000, {0, -30}},
      {-0.2, 720, {0, -21.6}},
      {1.4, 720, {1, 0}},
  };
  for (const Case& c : cases) {
    const PaletteLook look = paletteLook(c.shown, c.windowHeight);
    EXPECT_NEAR(look.opacity, c.look.opacity, 1e-9) << c.shown << " of " << c.windowHeight;
    EXPECT_NEAR(look.cardOffset, c.look.cardOffset, 1e-9) << c.shown << " of " << c.windowHeight;
  }
}

TEST(CommandPaletteMotionTest, EntranceEasesOutAndExitEasesInOverTheWholeTime) {
  struct Case {
    bool entering;
    double elapsedMs;
    double shown;
  };
  const Case cases[] = {
      {true, 0, 0},     {true, 100, 0.875},  {true, 200, 1},  {true, 500, 1}, {true, -10, 0},
      {false, 0, 1},    {false, 100, 0.125}, {false, 200, 0}, {false, 500, 0},
  };
  for (const Case& c : cases) {
    const PaletteTransition run = c.entering ? PaletteTransition::entering(0) : PaletteTransition::leaving(1);
    EXPECT_EQ(run.isEntering(), c.entering);
    EXPECT_DOUBLE_EQ(run.durationMs(), kPaletteTransitionMs);
    EXPECT_NEAR(run.shownAfter(c.elapsedMs), c.shown, 1e-9) << (c.entering ? "in " : "out ") << c.elapsedMs;
  }
}

// Closed while it comes, or opened again while it goes: the new run starts
// where the palette stands, takes only the time left of its way, and ends at
// its own end.
TEST(CommandPaletteMotionTest, ATurnMidwayStartsFromWhatIsOnScreen) {
  const double midEntrance = PaletteTransition::entering(0).shownAfter(40);
  const double midExit = PaletteTransition::leaving(1).shownAfter(150);
  ASSERT_GT(midEntrance, 0.4);
  ASSERT_LT(midExit, 0.5);
  for (double from : {midEntrance, midExit}) {
    for (const PaletteTransition run : {PaletteTransition::leaving(from), PaletteTransition::entering(from)}) {
      EXPECT_NEAR(run.shownAfter(0), from, 1e-9);
      EXPECT_GT(run.durationMs(), 0);
      EXPECT_LT(run.durationMs(), kPaletteTransitionMs);
      EXPECT_NEAR(run.shownAfter(run.durationMs()), run.isEntering() ? 1 : 0, 1e-9);
      // Each frame moves the same way, no step back.
      double last = run.shownAfter(0);
      for (double ms = 10; ms <= run.durationMs(); ms += 10) {
        const double shown = run.shownAfter(ms);
        EXPECT_TRUE(run.isEntering() ? shown >= last : shown <= last) << from << " at " << ms;
        last = shown;
      }
    }
  }
  // Turned back 40 ms into its entrance (most of the way in, as ease-out
  // covers ground early), the exit has most of its 200 ms to go.
  EXPECT_GT(PaletteTransition::leaving(midEntrance).durationMs(), 150);
}

TEST(CommandPaletteMotionTest, TheRevealCentresTheRowWithinTheListsRange) {
  struct Case {
    double rowTop;
    double rowHeight;
    double page;
    double upper;
    double offset;
  };
  const Case cases[] = {
      // 600 pixels of rows in a 400-pixel viewport: scrolls 0 to 200.
      {380, 40, 400, 600, 200},   // the last row: as far as the list goes
      {300, 40, 400, 600, 120},   // its middle (320) in the viewport's middle
      {40, 40, 400, 600, 0},      // near the top: no further than the top
      {100, 40, 400, 300, 0},     // every row fits: no scroll
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(paletteRevealOffset(c.rowTop, c.rowHeight, c.page, 0, c.upper), c.offset) << c.rowTop;
  }
}

}  // namespace
}  // namespace lumenar
