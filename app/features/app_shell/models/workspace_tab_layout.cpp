/*
 * Computes the tab strip's sizes and scroll offsets from plain numbers, without keeping state.
 * workspaceTabStripLayout first decides on overflow, then on the width left for the tabs, and last
 * on the tab width that follows from it. The scroll targets all pass through clampOffset.
 */
#include "features/app_shell/models/workspace_tab_layout.h"

#include <algorithm>

namespace lumenar {

namespace {

// std::clamp needs an upper bound that is not below the lower one, so a negative maxOffset is
// raised to 0.
double clampOffset(double value, double maxOffset) { return std::clamp(value, 0.0, std::max(maxOffset, 0.0)); }

}  // namespace

double workspaceTabStripWidth(int tabCount, double tabWidth) {
  if (tabCount <= 0) return kWorkspaceTabStripMargin;
  return tabCount * (tabWidth + kWorkspaceTabGap) + kWorkspaceTabStripMargin;
}

double workspaceTabWidth(int tabCount, double width) {
  if (tabCount <= 0 || !(width > 0)) return kWorkspaceTabMaxWidth;
  // Five tabs in a width of 706 get 700 / 5 - 2 = 138 each.
  const double each = std::max(width - kWorkspaceTabStripMargin, 0.0) / tabCount - kWorkspaceTabGap;
  return std::clamp(each, kWorkspaceTabMinWidth, kWorkspaceTabMaxWidth);
}

bool workspaceTabsOverflow(int tabCount, double width) {
  // Three tabs need at least 3 × 122 + 6 = 372, so they overflow at 371 and fit at 372.
  return tabCount > 0 && width > 0 && width < workspaceTabStripWidth(tabCount, kWorkspaceTabMinWidth);
}

WorkspaceTabStripLayout workspaceTabStripLayout(int tabCount, double areaWidth) {
  WorkspaceTabStripLayout layout;
  const double available = std::max(areaWidth - kWorkspaceNewTabButtonWidth, 0.0);
  layout.overflow = workspaceTabsOverflow(tabCount, available);
  // Four tabs in an area of 500 have 468 available but need 494, so they overflow; the strip
  // becomes 500 - 96 = 404 wide and the tabs 120. An overflowing area of 96 or less gets no scroll
  // buttons, yet can still scroll.
  layout.scrollButtons = layout.overflow && areaWidth - kWorkspaceTabScrollControlsWidth > 0;
  const double tabsWidth = layout.scrollButtons ? areaWidth - kWorkspaceTabScrollControlsWidth : available;
  layout.tabWidth = workspaceTabWidth(tabCount, tabsWidth);
  layout.scrollable = layout.overflow;
  layout.stripWidth =
      layout.overflow ? tabsWidth : std::min(workspaceTabStripWidth(tabCount, layout.tabWidth), tabsWidth);
  return layout;
}

WorkspaceTabScrollFlags workspaceTabScrollFlags(double offset, double maxOffset) {
  return {offset > 0, offset < maxOffset};
}

double workspaceTabScrollButtonTarget(double offset, double maxOffset, double tabWidth, int direction) {
  return clampOffset(offset + direction * (tabWidth + kWorkspaceTabGap), maxOffset);
}

std::optional<double> workspaceTabWheelTarget(double offset, double maxOffset, double deltaX, double deltaY) {
  const double delta = deltaY != 0 ? deltaY : deltaX;
  if (delta == 0) return std::nullopt;
  return clampOffset(offset + delta, maxOffset);
}

double workspaceTabRevealOffset(int position, double tabWidth, double offset, double viewportWidth,
                                double maxOffset) {
  const double left = position * (tabWidth + kWorkspaceTabGap);
  double target = offset;
  if (left < offset) {
    target = left;
  } else if (left + tabWidth > offset + viewportWidth) {
    // Aligns the tab's right edge with the viewport's: at position 3, with tabs of 120, offset 0
    // and a viewport of 404, the target is 366 + 120 - 404 = 82.
    target = left + tabWidth - viewportWidth;
  }
  return clampOffset(target, maxOffset);
}

}  // namespace lumenar
