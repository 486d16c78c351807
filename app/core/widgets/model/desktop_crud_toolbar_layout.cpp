#include "core/widgets/model/desktop_crud_toolbar_layout.h"

#include <algorithm>

namespace lumenar {

DesktopWrapLayout desktopWrapLayout(const std::vector<DesktopSize>& children, double available, double gap,
                                    double lineGap) {
  DesktopWrapLayout layout;
  double x = 0;
  double lineTop = 0;
  double lineHeight = 0;
  bool lineEmpty = true;
  for (const DesktopSize& child : children) {
    if (!lineEmpty && x + gap + child.width > available) {
      lineTop += lineHeight + lineGap;
      lineHeight = 0;
      x = 0;
      lineEmpty = true;
    }
    if (!lineEmpty) x += gap;
    layout.origins.push_back({x, lineTop});
    x += child.width;
    lineHeight = std::max(lineHeight, child.height);
    layout.size.width = std::max(layout.size.width, x);
    lineEmpty = false;
  }
  layout.size.height = children.empty() ? 0 : lineTop + lineHeight;
  return layout;
}

DesktopWrapWidths desktopWrapWidths(const std::vector<DesktopSize>& children, double gap, double lineGap) {
  DesktopWrapWidths widths;
  for (const DesktopSize& child : children) widths.minimum = std::max(widths.minimum, child.width);
  widths.natural = desktopWrapLayout(children, 1e9, gap, lineGap).size.width;
  return widths;
}

}  // namespace lumenar
