/*
 * Shows the workspace's tabs as a row of chips that mirrors the tabs provider. Clicks, drags and
 * menu choices go to the provider's notifier, and sync, run by the listener, brings the result
 * back into chips, order and active mark. Sync calls applyLayout, which sets widths and scroll
 * controls from the tab count and the allocated width; changes of the scroll adjustment lead to
 * updateFlags, which sets the buttons and fades. A drag takes a shortcut: it moves the chip on
 * screen at once and reports the new order on release.
 */
#include "features/app_shell/widgets/workspace_tab_strip.h"

#include <gtkmm/image.h>

#include <algorithm>
#include <cmath>

#include "core/widgets/accessible_rows.h"
#include "core/widgets/desktop_popup_menu.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/theme_color_scheme.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "core/workspace/workspace_tour_targets.h"
#include "features/app_shell/models/app_chrome_menu.h"
#include "features/app_shell/models/workspace_tab_label.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

namespace {

constexpr double kButtonScrollMs = 150;
constexpr double kRevealScrollMs = 200;
constexpr int kFadeWidth = 24;
constexpr int kScrollIconSize = 20;
constexpr int kControlButtonSize = 32;
constexpr int kContextMenuMinWidth = 220;
// How far the pointer goes before a press on a tab becomes a drag.
constexpr double kDragThreshold = 4;
// A notch of a wheel without smooth deltas.
constexpr double kWheelNotch = 48;

void iconButton(Gtk::Button& button, const char* name, const char* icon, int iconSize) {
  button.set_name(name);
  button.set_relief(Gtk::RELIEF_NONE);
  button.set_size_request(kControlButtonSize, kControlButtonSize);
  button.set_valign(Gtk::ALIGN_CENTER);
  button.get_style_context()->add_class("lumenar-chrome-icon-button");
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_name(std::string(name) + "-icon");
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(iconSize);
  // The scroll buttons are shown by the strip alone, so show_all never
  // reaches their icons.
  image->show();
  button.add(*image);
}

// The bar's colour under the fades: primary at 0.12 over the highest surface.
Color chromeBarColour(const ColorScheme& scheme) {
  const Color base = scheme.surfaceContainerHighest;
  const Color tint = scheme.primary;
  // Moves a channel 12% of the way from base to tint, rounded: 200 towards 100 gives 188.
  auto mix = [](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * 0.12)); };
  return Color::fromArgb(255, mix(base.red(), tint.red()), mix(base.green(), tint.green()),
                         mix(base.blue(), tint.blue()));
}

}  // namespace

WorkspaceTabStrip::WorkspaceTabStrip(lumenar::Container& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      container_(container),
      tabsBox_(Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(kWorkspaceTabGap)),
      scroll_(scroller_, scroller_.get_hadjustment()) {
  set_name("workspace-tab-strip-area");
  const WorkspaceTourTargets targets = container_.read(workspaceTourTargetsProvider);
  iconButton(scrollLeft_, "workspace-tab-scroll-left", "go-previous-symbolic", kScrollIconSize);
  // The keys reach every tab themselves (Control+Tab, Control+Page Up and
  // Down): the strip's scroll buttons are for the pointer.
  scrollLeft_.set_can_focus(false);
  iconButton(scrollRight_, "workspace-tab-scroll-right", "go-next-symbolic", kScrollIconSize);
  scrollRight_.set_can_focus(false);
  iconButton(newTab_, std::string(targets.newTabButton).c_str(), "list-add-symbolic", 16);
  scrollLeft_.set_no_show_all(true);
  scrollRight_.set_no_show_all(true);

  tabsBox_.set_name("workspace-tab-strip");
  exposeAsTabList(tabsBox_);
  tabsBox_.set_margin_top(4);
  // The strip's margins lie outside the scrolled tabs, so that offsets in
  // the strip are offsets among the tabs alone: the gap after the last tab
  // and the strip's own right margin.
  stripOverlay_.set_margin_start(4);
  stripOverlay_.set_margin_end(static_cast<int>(kWorkspaceTabGap) + 2);
  tabsBox_.set_valign(Gtk::ALIGN_END);
  scroller_.set_name("workspace-tab-scroller");
  // It holds nothing the keys go to: no Tab stop of its own.
  scroller_.set_can_focus(false);
  // The external policy lets the tabs be wider than the scroller without a scrollbar; this class
  // moves the offset through the adjustment.
  scroller_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  scroller_.set_propagate_natural_width(true);
  scroller_.set_shadow_type(Gtk::SHADOW_NONE);
  scroller_.set_overlay_scrolling(true);
  scroller_.add(tabsBox_);
  // GTK wraps a child that cannot scroll by itself in a viewport, which has a shadow of its own.
  if (auto* viewport = dynamic_cast<Gtk::Viewport*>(scroller_.get_child())) viewport->set_shadow_type(Gtk::SHADOW_NONE);
  scroller_.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);

  for (auto* fade : {&leftFade_, &rightFade_}) {
    fade->set_size_request(kFadeWidth, -1);
    fade->set_no_show_all(true);
    stripOverlay_.add_overlay(*fade);
    // The fades lie over the outermost visible tabs; pass-through lets clicks there reach the
    // chips below.
    stripOverlay_.set_overlay_pass_through(*fade, true);
  }
  leftFade_.set_name("workspace-tab-fade-left");
  rightFade_.set_name("workspace-tab-fade-right");
  leftFade_.set_halign(Gtk::ALIGN_START);
  rightFade_.set_halign(Gtk::ALIGN_END);
  stripOverlay_.add(scroller_);

  pack_start(scrollLeft_, Gtk::PACK_SHRINK);
  pack_start(stripOverlay_, Gtk::PACK_SHRINK);
  pack_start(scrollRight_, Gtk::PACK_SHRINK);
  pack_start(newTab_, Gtk::PACK_SHRINK);

  lifetime_.connect(leftFade_.signal_draw(),
                    [this](const Cairo::RefPtr<Cairo::Context>& cr) { return drawFade(cr, leftFade_, true); });
  lifetime_.connect(rightFade_.signal_draw(),
                    [this](const Cairo::RefPtr<Cairo::Context>& cr) { return drawFade(cr, rightFade_, false); });
  lifetime_.connect(scrollLeft_.signal_clicked(), [this] { scrollByButton(-1); });
  lifetime_.connect(scrollRight_.signal_clicked(), [this] { scrollByButton(+1); });
  lifetime_.connect(newTab_.signal_clicked(), [this] { container_.notifier(workspaceTabsProvider).newTabPending(); });
  // Connected ahead of the default handler (the false), so that onWheel's true keeps the scrolled
  // window from scrolling as well.
  lifetime_.connect(scroller_.signal_scroll_event(), [this](GdkEventScroll* event) { return onWheel(event); },
                    false);
  auto adjustment = scroller_.get_hadjustment();
  lifetime_.connect(adjustment->signal_value_changed(), [this] { updateFlags(); });
  lifetime_.connect(adjustment->signal_changed(), [this] { updateFlags(); });
  lifetime_.connect(signal_size_allocate(), [this](Gtk::Allocation& allocation) {
    // Applying the layout can cause further allocations; acting on a new width alone ends that
    // cycle.
    if (allocation.get_width() == areaWidth_) return;
    areaWidth_ = allocation.get_width();
    // Sizes set during an allocation wait for the next one: set them after it.
    lifetime_.idle(layoutPending_, [this] { applyLayout(); }, Glib::PRIORITY_HIGH_IDLE);
  });

  updateTexts();
  sync(container_.read(workspaceTabsProvider));
  lifetime_.hold(container_.listen(workspaceTabsProvider, [this](const WorkspaceTabsState& tabs) { sync(tabs); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) {
    updateTexts();
    sync(container_.read(workspaceTabsProvider));
  }));
}

WorkspaceTabChip* WorkspaceTabStrip::chipOf(int tabId) {
  auto it = chips_.find(tabId);
  return it == chips_.end() ? nullptr : it->second;
}

void WorkspaceTabStrip::updateTexts() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  setTooltip(scrollLeft_, l10n.tabStripScrollLeft());
  setTooltip(scrollRight_, l10n.tabStripScrollRight());
  setTooltip(newTab_, newTabButtonTooltip(l10n));
  for (auto& [id, chip] : chips_) setTooltip(chip->closeButton(), l10n.tabCloseTooltip());
}

// Makes the chips match the given tabs in three steps: drop those whose tab is gone, create the
// missing ones, then order and redraw them. Surviving chips are kept as they are, so a drag can go
// on while other tabs change. Every id in tabOrder must also be in tabsById, or chips_.at throws.
void WorkspaceTabStrip::sync(const WorkspaceTabsState& tabs) {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  for (auto it = chips_.begin(); it != chips_.end();) {
    if (tabs.tab(it->first)) {
      ++it;
      continue;
    }
    // A drag must not outlive its chip: left set while moving, it would keep the loop below from
    // placing the other chips.
    if (drag_ && drag_->tabId == it->first) drag_.reset();
    destroyManagedWidget(*it->second);
    it = chips_.erase(it);
  }
  for (const WorkspaceTab& tab : tabs.tabsById) {
    if (chips_.count(tab.id)) continue;
    auto* chip = Gtk::make_managed<WorkspaceTabChip>(tab.id, l10n.tabCloseTooltip());
    const int id = tab.id;
    // These handlers sit on the chip's own signals, so the captured pointer is valid when they are
    // called.
    lifetime_.connect(chip->signalPress(), [this, chip](const GdkEventButton& e) { onChipPress(*chip, e); });
    lifetime_.connect(chip->signalMotion(), [this, chip](const GdkEventMotion& e) { onChipMotion(*chip, e); });
    lifetime_.connect(chip->signalRelease(), [this, chip](const GdkEventButton& e) { onChipRelease(*chip, e); });
    lifetime_.connect(chip->signalClose(), [this, id] { container_.notifier(workspaceTabsProvider).closeTab(id); });
    chip->setWidth(static_cast<int>(layout_.tabWidth));
    tabsBox_.pack_start(*chip, Gtk::PACK_SHRINK);
    chips_[tab.id] = chip;
  }
  order_ = tabs.tabOrder;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    WorkspaceTabChip& chip = *chips_.at(order_[i]);
    // A chip being dragged keeps the place the pointer gave it.
    if (!(drag_ && drag_->moving)) tabsBox_.reorder_child(chip, static_cast<int>(i));
    const WorkspaceTab& tab = *tabs.tab(order_[i]);
    chip.update(tab.kind, workspaceTabLabel(tab, l10n), tab.id == tabs.activeTabId);
  }
  activeId_ = tabs.activeTabId;
  applyLayout();
  scheduleReveal(tabs.activeTabId);
}

void WorkspaceTabStrip::applyLayout() {
  const int count = static_cast<int>(order_.size());
  const WorkspaceTabStripLayout next = workspaceTabStripLayout(count, areaWidth_);
  // Chips get whole pixels: a width of 120.7 becomes 120. The reveal, the scroll buttons and
  // positionAt floor it the same way, so their offsets match the chips as drawn.
  const int tabWidth = static_cast<int>(std::floor(next.tabWidth));
  for (auto& [id, chip] : chips_) chip->setWidth(tabWidth);
  if (next == layout_ && stripOverlay_.get_hexpand() == next.overflow) return;
  layout_ = next;
  scrollLeft_.set_visible(layout_.scrollButtons);
  scrollRight_.set_visible(layout_.scrollButtons);
  // Without overflow the strip is as wide as its tabs and the new-tab button
  // follows the last one; with it the strip takes the width between the
  // scroll buttons.
  stripOverlay_.set_hexpand(layout_.overflow);
  // The strip was packed with PACK_SHRINK, which neither expands nor fills; these child properties
  // replace that.
  child_property_expand(stripOverlay_) = layout_.overflow;
  child_property_fill(stripOverlay_) = true;
  // Once the tabs fit, an offset left from earlier scrolling could keep the first ones out of
  // sight.
  if (!layout_.scrollable) scroll_.jumpTo(0);
  updateFlags();
  if (layout_.scrollable) {
    // A new layout can push the active tab out of view, so the record is cleared to let the same
    // id be revealed again.
    revealedFor_.reset();
    scheduleReveal(activeId_);
  }
}

// Works out which ends can still be scrolled towards. The largest offset is the content width less
// the visible width: 900 of tabs in a view of 600 gives 300, and tabs narrower than the view give
// 0, not a negative number.
void WorkspaceTabStrip::updateFlags() {
  auto adjustment = scroller_.get_hadjustment();
  const double maxOffset = std::max(0.0, adjustment->get_upper() - adjustment->get_page_size());
  const WorkspaceTabScrollFlags next =
      layout_.scrollable ? workspaceTabScrollFlags(adjustment->get_value(), maxOffset) : WorkspaceTabScrollFlags{};
  // Only a change of a flag touches the controls, not every scroll step.
  if (next == flags_ && scrollLeft_.get_sensitive() == flags_.canScrollLeft) return;
  flags_ = next;
  scrollLeft_.set_sensitive(flags_.canScrollLeft);
  scrollRight_.set_sensitive(flags_.canScrollRight);
  leftFade_.set_visible(flags_.canScrollLeft);
  rightFade_.set_visible(flags_.canScrollRight);
}

// The recorded id stops later syncs with the same active tab from pulling the strip back after the
// user has scrolled away. Before the first allocation nothing is recorded, so the request is not
// lost: applyLayout asks again once the width is known and the tabs scroll.
void WorkspaceTabStrip::scheduleReveal(int activeId) {
  if (areaWidth_ <= 0 || revealedFor_ == activeId) return;
  revealedFor_ = activeId;
  // New chip sizes reach the adjustment in the next layout pass; measured now, the range could
  // still be the old one.
  lifetime_.afterFramePainted(*this, [this] { reveal(); });
}

// Uses the active tab and range as they are when the frame has been painted, not when the reveal
// was scheduled, and does nothing if the tabs no longer scroll or the tab is not in the order.
void WorkspaceTabStrip::reveal() {
  if (!layout_.scrollable) return;
  auto it = std::find(order_.begin(), order_.end(), activeId_);
  if (it == order_.end()) return;
  auto adjustment = scroller_.get_hadjustment();
  const double maxOffset = std::max(0.0, adjustment->get_upper() - adjustment->get_page_size());
  const double target =
      workspaceTabRevealOffset(static_cast<int>(it - order_.begin()), std::floor(layout_.tabWidth),
                               adjustment->get_value(), adjustment->get_page_size(), maxOffset);
  if (target != adjustment->get_value()) scroll_.animateTo(target, kRevealScrollMs, Easing::easeOutCubic);
}

// Starts from the scroller's target, not the present offset, so quick clicks add up: a second
// click during the animation continues from where the first is heading.
void WorkspaceTabStrip::scrollByButton(int direction) {
  auto adjustment = scroller_.get_hadjustment();
  const double maxOffset = std::max(0.0, adjustment->get_upper() - adjustment->get_page_size());
  scroll_.animateTo(workspaceTabScrollButtonTarget(scroll_.target(), maxOffset, std::floor(layout_.tabWidth),
                                                   direction),
                    kButtonScrollMs, Easing::easeOutCubic);
}

bool WorkspaceTabStrip::onWheel(GdkEventScroll* event) {
  if (!layout_.scrollable) return true;
  double dx = 0;
  double dy = 0;
  switch (event->direction) {
    case GDK_SCROLL_UP:
      dy = -kWheelNotch;
      break;
    case GDK_SCROLL_DOWN:
      dy = kWheelNotch;
      break;
    case GDK_SCROLL_LEFT:
      dx = -kWheelNotch;
      break;
    case GDK_SCROLL_RIGHT:
      dx = kWheelNotch;
      break;
    case GDK_SCROLL_SMOOTH:
      dx = event->delta_x * kWheelNotch;
      dy = event->delta_y * kWheelNotch;
      break;
  }
  auto adjustment = scroller_.get_hadjustment();
  const double maxOffset = std::max(0.0, adjustment->get_upper() - adjustment->get_page_size());
  if (auto target = workspaceTabWheelTarget(adjustment->get_value(), maxOffset, dx, dy)) scroll_.jumpTo(*target);
  return true;
}

void WorkspaceTabStrip::onChipPress(WorkspaceTabChip& chip, const GdkEventButton& event) {
  // GDK reports double and triple clicks as extra events besides the ordinary presses; skipping
  // them makes each press count once.
  if (event.type != GDK_BUTTON_PRESS) return;
  if (event.button == 3) {
    openContextMenu(chip, event.x, event.y);
    return;
  }
  if (event.button != 1) return;
  // The tab is selected on the press, before it is known whether a drag follows. Its position is
  // read after that, as the drag's starting slot.
  container_.notifier(workspaceTabsProvider).selectTab(chip.tabId());
  const auto position = container_.read(workspaceTabsProvider).positionOf(chip.tabId());
  drag_ = Drag{chip.tabId(), event.x_root, false, position.value_or(0)};
}

// A press becomes a drag once the pointer has gone 4 pixels either way: from 100, 103 is still a
// click and 104 starts the drag. From then on the chip moves from slot to slot, and the box is
// touched when the slot changes.
void WorkspaceTabStrip::onChipMotion(WorkspaceTabChip& chip, const GdkEventMotion& event) {
  // Motion also arrives with no button down; the mask keeps a chip from following the pointer
  // after a release that was not seen.
  if (!drag_ || drag_->tabId != chip.tabId() || !(event.state & GDK_BUTTON1_MASK)) return;
  if (!drag_->moving) {
    if (std::abs(event.x_root - drag_->startX) < kDragThreshold) return;
    drag_->moving = true;
    chip.setDragged(true);
  }
  const int position = positionAt(event.x_root);
  if (position == drag_->position) return;
  drag_->position = position;
  tabsBox_.reorder_child(chip, position);
}

void WorkspaceTabStrip::onChipRelease(WorkspaceTabChip& chip, const GdkEventButton& event) {
  if (event.button != 1 || !drag_ || drag_->tabId != chip.tabId()) return;
  const Drag drag = *drag_;
  // Cleared before the provider is told, because the sync that follows leaves the chips unordered
  // while a moving drag is set.
  drag_.reset();
  if (!drag.moving) return;
  chip.setDragged(false);
  auto& tabs = container_.notifier(workspaceTabsProvider);
  const auto from = container_.read(workspaceTabsProvider).positionOf(drag.tabId);
  if (from && *from != drag.position) {
    tabs.reorderTab(*from, drag.position);
  } else {
    // The tab is back in its old slot or gone, so no reorder will bring a sync; this one puts the
    // chips in the provider's order.
    sync(container_.read(workspaceTabsProvider));
  }
}

// Finds the slot under a root x by dividing by tab width plus gap: with slots of 100, 250 into the
// tabs gives slot 2. Left of the first tab gives 0 and past the last gives the last index. Without
// a window to measure from, the drag keeps its slot.
int WorkspaceTabStrip::positionAt(double rootX) {
  int originX = 0;
  int originY = 0;
  auto window = tabsBox_.get_window();
  if (!window) return drag_ ? drag_->position : 0;
  // The box has no window of its own, so this is the viewport's inner window. That one moves as
  // the tabs scroll, so its origin already includes the scroll offset.
  window->get_origin(originX, originY);
  const double x = rootX - originX - tabsBox_.get_allocation().get_x() - tabsBox_.get_margin_start();
  const double slot = std::floor(layout_.tabWidth) + kWorkspaceTabGap;
  const int last = std::max(0, static_cast<int>(order_.size()) - 1);
  return std::clamp(static_cast<int>(std::floor(x / slot)), 0, last);
}

void WorkspaceTabStrip::openContextMenu(WorkspaceTabChip& chip, double x, double y) {
  const auto position = DesktopPopupMenu::positionAtPointer(chip, x, y);
  const WorkspaceTabsState tabs = container_.read(workspaceTabsProvider);
  const WorkspaceTab* tab = tabs.tab(chip.tabId());
  if (!position || !tab) return;
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  std::vector<DesktopMenuEntry<TabContextMenuAction>> entries;
  for (const TabContextMenuEntry& entry :
       tabContextMenuEntries(l10n, workspaceTabLabel(*tab, l10n), static_cast<int>(tabs.tabOrder.size()))) {
    entries.push_back(DesktopPopupMenu::item(entry.label, entry.action, {.enabled = entry.enabled}));
  }
  // The choice comes later, when the tab may be closed and its chip destroyed, so the callback
  // keeps the id. The guarded wrapper ties it to this strip, whose container it uses.
  const int id = chip.tabId();
  DesktopPopupMenu::show<TabContextMenuAction>(
      chip, std::move(entries), *position,
      lifetime_.guarded([this, id](std::optional<TabContextMenuAction> chosen) {
        if (!chosen) return;
        auto& notifier = container_.notifier(workspaceTabsProvider);
        switch (*chosen) {
          case TabContextMenuAction::newTab:
            notifier.newTabPending(id);
            break;
          case TabContextMenuAction::closeTab:
            notifier.closeTab(id);
            break;
          case TabContextMenuAction::closeOthers:
            notifier.closeOtherTabs(id);
            break;
        }
      }),
      {.minWidth = kContextMenuMinWidth});
}

// Paints the bar's colour from solid at the outer end to clear towards the tabs. leftEnd swaps the
// gradient's ends: a fade 24 wide runs from 0 to 24 on the left and from 24 to 0 on the right. The
// colour is worked out on each draw, so the next draw picks up a changed theme.
bool WorkspaceTabStrip::drawFade(const Cairo::RefPtr<Cairo::Context>& cr, Gtk::DrawingArea& fade, bool leftEnd) {
  const Color colour = chromeBarColour(themeColorSchemeOf(*this));
  const double width = fade.get_allocated_width();
  auto gradient = Cairo::LinearGradient::create(leftEnd ? 0 : width, 0, leftEnd ? width : 0, 0);
  gradient->add_color_stop_rgba(0, colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0, 1);
  gradient->add_color_stop_rgba(1, colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0, 0);
  cr->set_source(gradient);
  cr->paint();
  return true;
}

}  // namespace lumenar
