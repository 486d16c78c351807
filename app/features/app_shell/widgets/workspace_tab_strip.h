#pragma once

// The tab-strip area of the chrome bar: the strip of tabs, the two scroll
// buttons that flank it when the tabs overflow, and the new-tab button. It
// takes the width the bar leaves it and lays the strip out by the width
// rules (models/workspace_tab_layout.h): tabs of 120 to 200 pixels, the
// new-tab button right after the last tab, and, once the narrowest tabs no
// longer fit, a strip that scrolls between the buttons and keeps the active
// tab in view.
//
// Built once; each chip lives as long as its tab. A change of the tab set
// adds, removes, reorders or updates chips. A press on a chip selects its
// tab at once; a drag moves it and, on the drop, reorders the tab set; a
// secondary press opens the tab's context menu.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

#include <map>
#include <optional>

#include "core/state/container.h"
#include "core/widgets/frame_animation.h"
#include "core/widgets/widget_lifetime.h"
#include "core/workspace/workspace_tabs_state.h"
#include "features/app_shell/models/workspace_tab_layout.h"
#include "features/app_shell/widgets/workspace_tab_chip.h"

namespace lumenar {

class WorkspaceTabStrip : public Gtk::Box {
 public:
  explicit WorkspaceTabStrip(lumenar::Container& container);

  const WorkspaceTabStripLayout& layout() const { return layout_; }
  WorkspaceTabScrollFlags scrollFlags() const { return flags_; }
  Gtk::Button& scrollLeftButton() { return scrollLeft_; }
  Gtk::Button& scrollRightButton() { return scrollRight_; }
  Gtk::Button& newTabButton() { return newTab_; }
  Gtk::ScrolledWindow& scroller() { return scroller_; }
  // The chip of a tab, or null.
  WorkspaceTabChip* chipOf(int tabId);

 private:
  void sync(const WorkspaceTabsState& tabs);
  void updateTexts();
  void applyLayout();
  void updateFlags();
  void scheduleReveal(int activeId);
  void reveal();
  void scrollByButton(int direction);
  bool onWheel(GdkEventScroll* event);
  void openContextMenu(WorkspaceTabChip& chip, double x, double y);

  void onChipPress(WorkspaceTabChip& chip, const GdkEventButton& event);
  void onChipMotion(WorkspaceTabChip& chip, const GdkEventMotion& event);
  void onChipRelease(WorkspaceTabChip& chip, const GdkEventButton& event);
  // The strip position under a root x coordinate.
  int positionAt(double rootX);

  bool drawFade(const Cairo::RefPtr<Cairo::Context>& cr, Gtk::DrawingArea& fade, bool leftEnd);

  lumenar::Container& container_;
  Gtk::Button scrollLeft_;
  Gtk::Overlay stripOverlay_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box tabsBox_;
  Gtk::DrawingArea leftFade_;
  Gtk::DrawingArea rightFade_;
  Gtk::Button scrollRight_;
  Gtk::Button newTab_;
  std::map<int, WorkspaceTabChip*> chips_;
  std::vector<int> order_;
  WorkspaceTabStripLayout layout_;
  WorkspaceTabScrollFlags flags_;
  // The width the area was last given (0 before the first allocation).
  int areaWidth_ = 0;
  std::optional<int> revealedFor_;
  int activeId_ = 0;
  struct Drag {
    int tabId = 0;
    double startX = 0;
    bool moving = false;
    int position = 0;
  };
  std::optional<Drag> drag_;
  AdjustmentAnimation scroll_;
  Lifetime::Slot layoutPending_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
