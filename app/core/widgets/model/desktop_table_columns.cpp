#include "core/widgets/model/desktop_table_columns.h"

#include <algorithm>
#include <cmath>

namespace lumenar {

std::vector<int> desktopTableColumnWidths(const std::vector<DesktopTableColumnSizing>& columns, int available) {
  int fixed = 0;
  long long totalFlex = 0;
  for (const DesktopTableColumnSizing& column : columns) {
    if (column.width) {
      fixed += std::max(0, *column.width);
    } else if (column.flex > 0) {
      totalFlex += column.flex;
    }
  }
  const int rest = std::max(0, available - fixed);

  std::vector<int> widths;
  widths.reserve(columns.size());
  // Each flexible column ends where its share of the running total ends, so
  // the rounding never adds up to more or less than the rest.
  long long flexSoFar = 0;
  int endSoFar = 0;
  for (const DesktopTableColumnSizing& column : columns) {
    if (column.width) {
      widths.push_back(std::max(0, *column.width));
      continue;
    }
    if (column.flex <= 0 || totalFlex == 0) {
      widths.push_back(0);
      continue;
    }
    flexSoFar += column.flex;
    const int end = static_cast<int>(std::llround(static_cast<double>(rest) * flexSoFar / totalFlex));
    widths.push_back(end - endSoFar);
    endSoFar = end;
  }
  return widths;
}

}  // namespace lumenar
