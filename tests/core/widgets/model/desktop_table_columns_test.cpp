/*
 * Checks how a table's width in whole pixels is divided among its columns. Each column is given as
 * a flex and an optional fixed width.
 */
#include "core/widgets/model/desktop_table_columns.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(DesktopTableColumnsTest, FixedColumnsTakeTheirWidthAndFlexibleOnesShareTheRest) {
  struct Case {
    const char* what;
    std::vector<DesktopTableColumnSizing> columns;
    int available;
    std::vector<int> expected;
  };
  // Fixed widths come off first: 448 − 48 leaves 400, shared 1 to 3. When nothing is left,
  // flexible columns get 0 and the fixed one still keeps its 300, wider than the band. Of 100 in
  // three, the edges 33.3 and 66.7 round to 33 and 67, which gives 33, 34, 33.
  const Case cases[] = {
      {"equal shares", {{1, {}}, {1, {}}}, 300, {150, 150}},
      {"by flex", {{2, {}}, {1, {}}}, 300, {200, 100}},
      {"a fixed actions column", {{1, {}}, {3, {}}, {1, 48}}, 448, {100, 300, 48}},
      {"rounding adds up to the rest", {{1, {}}, {1, {}}, {1, {}}}, 100, {33, 34, 33}},
      {"fixed wider than the band", {{1, {}}, {1, 300}}, 200, {0, 300}},
      {"no flex takes nothing", {{0, {}}, {1, {}}}, 90, {0, 90}},
      {"a fixed width wins over flex", {{5, 20}, {1, {}}}, 100, {20, 80}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktopTableColumnWidths(c.columns, c.available), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace lumenar
