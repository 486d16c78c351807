#include "core/widgets/model/desktop_crud_toolbar_layout.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

// From the left, children wrap onto new lines when the width is short;
// centred, every line sits in the middle of the width, whole pixels apart
// from it, and what the children take together does not change.
TEST(DesktopCrudToolbarLayoutTest, ChildrenWrapOntoNewLinesFromTheLeftOrCentred) {
  const std::vector<Size> buttons = {{100, 36}, {110, 36}, {120, 40}, {90, 36}};
  constexpr DesktopWrapAlign start = DesktopWrapAlign::start;
  constexpr DesktopWrapAlign center = DesktopWrapAlign::center;
  struct Case {
    const char* what;
    DesktopWrapAlign align;
    double available;
    std::vector<Point> origins;
    Size size;
  };
  const Case cases[] = {
      {"one line, 8 apart", start, 500, {{0, 0}, {108, 0}, {226, 0}, {354, 0}}, {444, 40}},
      {"exactly wide enough", start, 444, {{0, 0}, {108, 0}, {226, 0}, {354, 0}}, {444, 40}},
      {"the last wraps", start, 443, {{0, 0}, {108, 0}, {226, 0}, {0, 44}}, {346, 80}},
      {"two a line: under the taller line's bottom", start, 230, {{0, 0}, {108, 0}, {0, 40}, {128, 40}}, {218, 80}},
      {"narrower than any: one a line", start, 50, {{0, 0}, {0, 40}, {0, 80}, {0, 124}}, {120, 160}},
      {"centred, 28 free on each side", center, 500, {{28, 0}, {136, 0}, {254, 0}, {382, 0}}, {444, 40}},
      {"centred, an odd pixel left over goes to the right", center, 445, {{0, 0}, {108, 0}, {226, 0}, {354, 0}},
       {444, 40}},
      {"centred, each line on its own", center, 443, {{48, 0}, {156, 0}, {274, 0}, {176, 44}}, {346, 80}},
      {"centred, a child wider than the width starts at the left", center, 50,
       {{0, 0}, {0, 40}, {0, 80}, {0, 124}}, {120, 160}},
  };
  for (const Case& c : cases) {
    const DesktopWrapLayout layout = desktopWrapLayout(buttons, c.available, 8, 4, c.align);
    EXPECT_EQ(layout.origins, c.origins) << c.what;
    EXPECT_EQ(layout.size, c.size) << c.what;
  }
  EXPECT_EQ(desktopWrapLayout({}, 100, 8, 4), DesktopWrapLayout{});
  EXPECT_EQ(desktopWrapLayout({}, 100, 8, 4, center), DesktopWrapLayout{});
}

}  // namespace
}  // namespace lumenar
