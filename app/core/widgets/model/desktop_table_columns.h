#pragma once

// How a table's width is shared among its columns: the header cells and the
// owners' row cells take the same widths, so the columns line up.

#include <optional>
#include <vector>

namespace lumenar {

struct DesktopTableColumnSizing {
  // Share of the width left over by the fixed columns; 0 or less takes none.
  int flex = 1;
  // When given, the column takes exactly this width and flex is not used.
  std::optional<int> width;

  bool operator==(const DesktopTableColumnSizing&) const = default;
};

// The width of each column, in column order, for a band `available` pixels
// wide: fixed columns their width, the others the rest in proportion to their
// flex, in whole pixels that add up to the rest exactly. Fixed columns wider
// than the band leave nothing to the others.
std::vector<int> desktopTableColumnWidths(const std::vector<DesktopTableColumnSizing>& columns, int available);

}  // namespace lumenar
