#include "core/widgets/model/desktop_crud_toolbar_layout.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(DesktopCrudToolbarLayoutTest, ButtonsWrapOntoNewLinesWhenTheWidthIsShort) {
  const std::vector<DesktopSize> buttons = {{100, 36}, {110, 36}, {120, 40}, {90, 36}};
  struct Case {
    const char* what;
    double available;
    std::vector<DesktopPoint> origins;
    DesktopSize size;
  };
  const Case cases[] = {
      {"one line, 8 apart", 500, {{0, 0}, {108, 0}, {226, 0}, {354, 0}}, {444, 40}},
      {"exactly wide enough", 444, {{0, 0}, {108, 0}, {226, 0}, {354, 0}}, {444, 40}},
      {"the last wraps", 443, {{0, 0}, {108, 0}, {226, 0}, {0, 44}}, {346, 80}},
      {"two a line: under the taller line's bottom", 230, {{0, 0}, {108, 0}, {0, 40}, {128, 40}}, {218, 80}},
      {"narrower than any: one a line", 50, {{0, 0}, {0, 40}, {0, 80}, {0, 124}}, {120, 160}},
  };
  for (const Case& c : cases) {
    const DesktopWrapLayout layout = desktopWrapLayout(buttons, c.available, 8, 4);
    EXPECT_EQ(layout.origins, c.origins) << c.what;
    EXPECT_EQ(layout.size, c.size) << c.what;
  }
  EXPECT_EQ(desktopWrapLayout({}, 100, 8, 4), DesktopWrapLayout{});
}

// Centred, every line sits in the middle of the width, whole pixels apart
// from it; what the children take together does not change.
TEST(DesktopCrudToolbarLayoutTest, CentredLinesLeaveEqualMarginsOnBothSides) {
  const std::vector<DesktopSize> chips = {{100, 32}, {110, 32}, {120, 32}, {90, 32}};
  struct Case {
    const char* what;
    double available;
    std::vector<DesktopPoint> origins;
    DesktopSize size;
  };
  const Case cases[] = {
      {"one line, 28 free on each side", 500, {{28, 0}, {136, 0}, {254, 0}, {382, 0}}, {444, 32}},
      {"an odd pixel left over goes to the right", 445, {{0, 0}, {108, 0}, {226, 0}, {354, 0}}, {444, 32}},
      {"each line centred on its own", 443, {{48, 0}, {156, 0}, {274, 0}, {176, 40}}, {346, 72}},
      {"a child wider than the width starts at the left", 50, {{0, 0}, {0, 40}, {0, 80}, {0, 120}}, {120, 152}},
  };
  for (const Case& c : cases) {
    const DesktopWrapLayout layout = desktopWrapLayout(chips, c.available, 8, 8, DesktopWrapAlign::center);
    EXPECT_EQ(layout.origins, c.origins) << c.what;
    EXPECT_EQ(layout.size, c.size) << c.what;
  }
  EXPECT_EQ(desktopWrapLayout({}, 100, 8, 8, DesktopWrapAlign::center), DesktopWrapLayout{});
}

}  // namespace
}  // namespace lumenar
