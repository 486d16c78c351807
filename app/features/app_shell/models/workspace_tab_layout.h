#pragma once

// The width rules of the chrome bar's tab strip, in logical pixels. The strip
// has a margin of 4 on the left and 2 on the right (6 in all) and a gap of 2
// after each tab; tabs are 120 to 200 wide.

#include <optional>

namespace lumenar {

inline constexpr double kWorkspaceTabMinWidth = 120;
inline constexpr double kWorkspaceTabMaxWidth = 200;
inline constexpr double kWorkspaceTabGap = 2;
inline constexpr double kWorkspaceTabStripMargin = 6;
// What the new-tab button takes at the end of the area.
inline constexpr double kWorkspaceNewTabButtonWidth = 32;
// What the two scroll buttons and the new-tab button take together.
inline constexpr double kWorkspaceTabScrollControlsWidth = 96;

// 6 for no tab, else n × (w + 2) + 6.
double workspaceTabStripWidth(int tabCount, double tabWidth);

// 200 for no tab or no width, else (max(a - 6, 0) / n) - 2 within 120 to 200.
double workspaceTabWidth(int tabCount, double width);

// Whether n tabs of the narrowest width do not fit in the width.
bool workspaceTabsOverflow(int tabCount, double width);

// The strip within the tab-strip area of width W.
struct WorkspaceTabStripLayout {
  bool overflow = false;
  // The two scroll buttons flank the strip.
  bool scrollButtons = false;
  double tabWidth = kWorkspaceTabMaxWidth;
  // The strip's own width: its tabs and margins without overflow (the
  // new-tab button follows it), all the width between the scroll buttons
  // with it.
  double stripWidth = kWorkspaceTabStripMargin;
  // Only an overflowing strip scrolls.
  bool scrollable = false;

  bool operator==(const WorkspaceTabStripLayout&) const = default;
};

WorkspaceTabStripLayout workspaceTabStripLayout(int tabCount, double areaWidth);

// Which scroll buttons are enabled (and which fades are shown).
struct WorkspaceTabScrollFlags {
  bool canScrollLeft = false;
  bool canScrollRight = false;

  bool operator==(const WorkspaceTabScrollFlags&) const = default;
};

WorkspaceTabScrollFlags workspaceTabScrollFlags(double offset, double maxOffset);

// A scroll button moves by one tab and its gap (direction -1 or +1), within
// 0 to maxOffset.
double workspaceTabScrollButtonTarget(double offset, double maxOffset, double tabWidth, int direction);

// The mouse wheel moves by the vertical delta, or the horizontal one when the
// vertical is 0, at once; a zero delta gives none.
std::optional<double> workspaceTabWheelTarget(double offset, double maxOffset, double deltaX, double deltaY);

// The offset that shows the whole tab at that position of the strip; the
// current offset when it is already in view.
double workspaceTabRevealOffset(int position, double tabWidth, double offset, double viewportWidth,
                                double maxOffset);

}  // namespace lumenar
