#include "features/app_shell/models/workspace_tab_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace lumenar {
namespace {

TEST(WorkspaceTabLayout, WidthRules) {
  EXPECT_DOUBLE_EQ(workspaceTabStripWidth(0, 150), 6);
  EXPECT_DOUBLE_EQ(workspaceTabStripWidth(-1, 150), 6);
  EXPECT_DOUBLE_EQ(workspaceTabStripWidth(3, 200), 612);

  EXPECT_DOUBLE_EQ(workspaceTabWidth(0, 1000), 200);
  EXPECT_DOUBLE_EQ(workspaceTabWidth(3, 0), 200);
  EXPECT_DOUBLE_EQ(workspaceTabWidth(3, -5), 200);
  EXPECT_DOUBLE_EQ(workspaceTabWidth(3, 1000), 200);
  EXPECT_DOUBLE_EQ(workspaceTabWidth(3, 500), (500.0 - 6) / 3 - 2);
  EXPECT_DOUBLE_EQ(workspaceTabWidth(10, 500), 120);
  EXPECT_DOUBLE_EQ(workspaceTabWidth(1, 208), 200);
  EXPECT_DOUBLE_EQ(workspaceTabWidth(1, 4), 120);  // max(a - 6, 0)

  EXPECT_FALSE(workspaceTabsOverflow(0, 10));
  EXPECT_FALSE(workspaceTabsOverflow(3, 0));
  EXPECT_FALSE(workspaceTabsOverflow(3, 372));  // 3 × 122 + 6
  EXPECT_TRUE(workspaceTabsOverflow(3, 371.5));
}

TEST(WorkspaceTabLayout, StripInTheArea) {
  struct Case {
    int tabs;
    double area;
    WorkspaceTabStripLayout layout;
  };
  const Case cases[] = {
      // a = 1000: three widest tabs, a strip of 612, the new-tab button after it.
      {3, 1032, {false, false, 200, 612, false}},
      // a = 500: the tabs share the 500 pixels.
      {3, 532, {false, false, (500.0 - 6) / 3 - 2, 500, false}},
      // Overflow with room for the scroll buttons: the narrowest tabs, a strip
      // between the buttons that scrolls.
      {10, 532, {true, true, 120, 436, true}},
      // Overflow without room for them: the tabs keep the width a.
      {10, 90, {true, false, 120, 58, true}},
      {0, 500, {false, false, 200, 6, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tabs) + " tabs in " + std::to_string(c.area));
    EXPECT_EQ(workspaceTabStripLayout(c.tabs, c.area), c.layout);
  }
}

TEST(WorkspaceTabLayout, ScrollingTheStrip) {
  EXPECT_EQ(workspaceTabScrollFlags(0, 300), (WorkspaceTabScrollFlags{false, true}));
  EXPECT_EQ(workspaceTabScrollFlags(300, 300), (WorkspaceTabScrollFlags{true, false}));
  EXPECT_EQ(workspaceTabScrollFlags(10, 300), (WorkspaceTabScrollFlags{true, true}));
  EXPECT_EQ(workspaceTabScrollFlags(0, 0), (WorkspaceTabScrollFlags{false, false}));

  EXPECT_DOUBLE_EQ(workspaceTabScrollButtonTarget(0, 300, 120, 1), 122);
  EXPECT_DOUBLE_EQ(workspaceTabScrollButtonTarget(250, 300, 120, 1), 300);
  EXPECT_DOUBLE_EQ(workspaceTabScrollButtonTarget(100, 300, 120, -1), 0);

  EXPECT_EQ(workspaceTabWheelTarget(100, 300, 0, 30), 130);
  EXPECT_EQ(workspaceTabWheelTarget(100, 300, -40, 0), 60);
  EXPECT_EQ(workspaceTabWheelTarget(100, 300, 50, -20), 80);  // the vertical delta wins
  EXPECT_EQ(workspaceTabWheelTarget(290, 300, 0, 30), 300);
  EXPECT_EQ(workspaceTabWheelTarget(100, 300, 0, 0), std::nullopt);
}

TEST(WorkspaceTabLayout, RevealTheActiveTab) {
  // Tabs of 120 with a gap of 2; a viewport of 400 over a strip that scrolls
  // up to 800.
  EXPECT_DOUBLE_EQ(workspaceTabRevealOffset(1, 120, 0, 400, 800), 0);      // in view
  EXPECT_DOUBLE_EQ(workspaceTabRevealOffset(5, 120, 0, 400, 800), 610 - 400 + 120);  // right of the view
  EXPECT_DOUBLE_EQ(workspaceTabRevealOffset(2, 120, 500, 400, 800), 244);  // left of the view
  EXPECT_DOUBLE_EQ(workspaceTabRevealOffset(9, 120, 0, 400, 800), 800);    // clamped
}

}  // namespace
}  // namespace lumenar
