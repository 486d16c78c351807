/*
 * Checks the rules that turn a saved window frame into one that suits a display, and the store
 * that keeps the frame in the settings file. normalizeWindowFrame() gives no frame for a size
 * below 400 x 300 or for numbers that are not finite, and otherwise corrects size and position.
 * The store knows five keys and nothing about displays, so a frame it reads can still lie off the
 * screen until it has been normalized.
 */
#include "features/app_shell/models/window_frame.h"

#include <gtest/gtest.h>

#include "features/app_shell/print_frames.h"

#include <cmath>
#include <limits>

#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"

namespace lumenar {


namespace {

const Rect kFullHd{0, 0, 1920, 1040};

// An empty expected value means that the saved frame is given up and not corrected.
struct NormalizeCase {
  const char* name;
  WindowFrameState saved;
  Rect display;
  std::optional<WindowFrameState> expected;
};

TEST(NormalizeWindowFrameTest, ClampsTheFrameOntoTheDisplay) {
  // A frame far past the right edge moves back to 1920 - 800 = 1120, while the bottom may hang
  // over as long as 300 pixels stay: 1040 - 300 = 740. Small offsets are left alone, up to 100
  // pixels on the left and 40 at the top. They count from the display's own corner: with its top
  // at 30, y = 0 is 30 above and stays, but y = -20 is 50 above and becomes 30.
  const NormalizeCase cases[] = {
      {"fits as it is", {100, 80, 1200, 700, false}, kFullHd, WindowFrameState{100, 80, 1200, 700, false}},
      {"more than 100 px beyond the left edge", {-500, 50, 800, 600, false}, kFullHd,
       WindowFrameState{0, 50, 800, 600, false}},
      {"exactly 100 px beyond the left edge stays", {-100, 50, 800, 600, false}, kFullHd,
       WindowFrameState{-100, 50, 800, 600, false}},
      {"beyond the right edge", {1800, 50, 800, 600, false}, kFullHd, WindowFrameState{1120, 50, 800, 600, false}},
      {"too low: at least 300 px above the bottom", {10, 1000, 800, 700, false}, kFullHd,
       WindowFrameState{10, 740, 800, 700, false}},
      {"more than 40 px above the top", {10, -41, 800, 600, false}, kFullHd, WindowFrameState{10, 0, 800, 600, false}},
      {"40 px above the top stays", {10, -40, 800, 600, false}, kFullHd, WindowFrameState{10, -40, 800, 600, false}},
      {"wider than the display", {0, 0, 2500, 600, false}, kFullHd, WindowFrameState{0, 0, 1920, 600, false}},
      {"taller than the display", {0, 0, 800, 1500, false}, kFullHd, WindowFrameState{0, 0, 800, 1040, false}},
      {"width 399 is not restored", {0, 0, 399, 600, false}, kFullHd, std::nullopt},
      {"height 299 is not restored", {0, 0, 800, 299, false}, kFullHd, std::nullopt},
      {"the minimum size is restored", {0, 0, 400, 300, false}, kFullHd, WindowFrameState{0, 0, 400, 300, false}},
      {"maximized is kept", {-500, 0, 800, 600, true}, kFullHd, WindowFrameState{0, 0, 800, 600, true}},
      {"display with an offset", {0, 0, 800, 600, false}, {1920, 30, 1280, 1000},
       WindowFrameState{1920, 0, 800, 600, false}},
      {"display with an offset, far above it", {0, -20, 800, 600, false}, {1920, 30, 1280, 1000},
       WindowFrameState{1920, 30, 800, 600, false}},
      {"not a number", {std::nan(""), 0, 800, 600, false}, kFullHd, std::nullopt},
      {"infinite width", {0, 0, std::numeric_limits<double>::infinity(), 600, false}, kFullHd, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalizeWindowFrame(c.saved, c.display), c.expected) << c.name;
  }
}

TEST(WindowFrameStateTest, BoundsAndFromBoundsAreInverse) {
  const WindowFrameState frame{10, 20, 800, 600, false};
  // The edges hold right and bottom in place of width and height: 10 + 800 = 810 and 20 + 600 =
  // 620. They carry no maximized flag, so the way back gives a frame that is not maximized.
  EXPECT_EQ(frame.bounds(), (Edges{10, 20, 810, 620}));
  EXPECT_EQ(WindowFrameState::fromBounds(frame.bounds()), frame);
  EXPECT_TRUE(frame.copyWith(true).maximized);
  EXPECT_EQ(frame.copyWith(true).copyWith(false), frame);
}

class WindowFrameStoreTest : public ::testing::Test {
 protected:
  std::shared_ptr<JsonPrefsStore> open() { return JsonPrefsStore::open(folder_.path("conf/settings.json")); }
  // The file is replaced before the store opens, so one case leaves nothing behind for the next.
  std::shared_ptr<JsonPrefsStore> openWith(const std::string& json) {
    folder_.write("conf/settings.json", json);
    return open();
  }

  TempFolder folder_;
};

TEST_F(WindowFrameStoreTest, WritesTheFiveKeysInOrderAndReadsThemBack) {
  auto prefs = open();
  WindowFrameStore store(*prefs);
  store.write(WindowFrameState{12.5, -3, 1024, 700, true});
  // Comparing the full text fixes the order of the keys and the number format as well: a whole
  // number such as -3 is written as -3.0.
  EXPECT_EQ(folder_.read("conf/settings.json"),
            "{\n"
            "  \"window.x\": 12.5,\n"
            "  \"window.y\": -3.0,\n"
            "  \"window.width\": 1024.0,\n"
            "  \"window.height\": 700.0,\n"
            "  \"window.maximized\": true\n"
            "}");
  auto reopened = open();
  EXPECT_EQ(WindowFrameStore(*reopened).read(), (WindowFrameState{12.5, -3, 1024, 700, true}));
}

TEST_F(WindowFrameStoreTest, ReadRules) {
  struct Case {
    const char* json;
    std::optional<WindowFrameState> expected;
  };
  // The four numbers must be present as numbers, or there is no frame; the string "1" does not
  // count. The flag is optional and reads as false when it is absent or not a boolean, but it
  // makes no frame by itself.
  const Case cases[] = {
      {"{}", std::nullopt},
      {R"({"window.x": 1, "window.y": 2, "window.width": 1200, "window.height": 700})",
       WindowFrameState{1, 2, 1200, 700, false}},
      {R"({"window.x": 1, "window.y": 2, "window.width": 1200})", std::nullopt},
      {R"({"window.x": "1", "window.y": 2, "window.width": 1200, "window.height": 700})", std::nullopt},
      {R"({"window.x": 1, "window.y": 2, "window.width": 1200, "window.height": 700, "window.maximized": "yes"})",
       WindowFrameState{1, 2, 1200, 700, false}},
      {R"({"window.maximized": true})", std::nullopt},
  };
  for (const auto& c : cases) {
    auto prefs = openWith(c.json);
    EXPECT_EQ(WindowFrameStore(*prefs).read(), c.expected) << c.json;
  }
}

TEST_F(WindowFrameStoreTest, AFrameThatIsNotFiniteWritesNothing) {
  auto prefs = open();
  WindowFrameStore store(*prefs);
  // The frame is refused before the first key is written. The file does not come into being, so no
  // part of a frame can be left in it.
  EXPECT_THROW(store.write(WindowFrameState{0, 0, std::nan(""), 600, false}), std::invalid_argument);
  EXPECT_FALSE(folder_.exists("conf/settings.json"));
}

}  // namespace
}  // namespace lumenar
