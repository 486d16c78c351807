/*
 * Shows a long list by laying out the rows in view and drawing them itself. Vertical moves end in
 * relayout(), which measures the rows at the wanted offset, reuses layouts already made, takes the
 * offset that came out, and then brings the bars, the drawing and the accessible in line. Sizes
 * arrive through onRowsAllocated(); until it has given the viewport a height, relayout() does
 * nothing and a jump is lost. Drawing and hit-testing read the records of the last layout, so
 * those must change together with offset_.
 */
#include "core/widgets/virtual_list.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/adjustment.h>

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme_css.h"
#include "core/widgets/kit_style.h"

namespace lumenar {

namespace {

// In a viewport of 600 pixels a page moves 540, so 60 pixels of what was read stay in view.
constexpr double kPageFraction = 0.9;
constexpr double kRowFocusInset = 2;

// The bars lie on the list's own surface in either brightness.
constexpr const char* kCss = R"css(
.lumenar-virtual-list scrollbar { background-color: transparent; border-color: transparent; }
)css";

}  // namespace

// The scroll bars are built on the two adjustments, so the adjustments must stay declared before
// them in the class.
VirtualList::VirtualList(VirtualListDelegate& delegate, double estimatedRowHeight)
    : delegate_(delegate),
      extents_(estimatedRowHeight),
      vadjustment_(Gtk::Adjustment::create(0, 0, 1, 1, 1, 1)),
      hadjustment_(Gtk::Adjustment::create(0, 0, 1, 1, 1, 1)),
      headerBox_(Gtk::ORIENTATION_VERTICAL),
      rows_(*this),
      vscrollbar_(vadjustment_, Gtk::ORIENTATION_VERTICAL),
      hscrollbar_(hadjustment_, Gtk::ORIENTATION_HORIZONTAL) {
  installKitStylesheet("virtual-list", kCss);
  set_name("virtual-list");
  get_style_context()->add_class("lumenar-virtual-list");
  // The header scrolls only with the rows: its own bars never show.
  headerScroller_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  headerScroller_.set_propagate_natural_height(true);
  headerScroller_.add(headerBox_);
  // The scroller stays hidden, whatever show_all a parent runs, until setHeader() shows it.
  headerScroller_.set_no_show_all(true);
  attach(headerScroller_, 0, 0, 1, 1);

  rows_.set_name("virtual-list-rows");
  rows_.set_hexpand(true);
  rows_.set_vexpand(true);
  // A drawing area takes no focus by itself; without this no keys would reach the rows.
  rows_.set_can_focus(true);
  rows_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyMedium));
  // Nor does it receive these events unless they are asked for.
  rows_.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK |
                   Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::KEY_PRESS_MASK);
  attach(rows_, 0, 1, 1, 1);
  vscrollbar_.set_name("virtual-list-vscrollbar");
  hscrollbar_.set_name("virtual-list-hscrollbar");
  attach(vscrollbar_, 1, 1, 1, 1);
  attach(hscrollbar_, 0, 2, 1, 1);
  // syncAdjustments() alone decides whether this bar shows; a parent's show_all must not bring it
  // up with nothing to scroll.
  hscrollbar_.set_no_show_all(true);

  lifetime_.connect(rows_.signal_draw(), [this](const Cairo::RefPtr<Cairo::Context>& cr) { return onDraw(cr); });
  lifetime_.connect(rows_.signal_size_allocate(),
                    [this](Gtk::Allocation& box) { onRowsAllocated(box.get_width(), box.get_height()); });
  lifetime_.connect(rows_.signal_scroll_event(), [this](GdkEventScroll* event) { return onScroll(event); });
  lifetime_.connect(rows_.signal_motion_notify_event(), [this](GdkEventMotion* event) {
    setHovered(indexAtY(event->y));
    // Returning false lets handlers that a screen has connected to the rows area see the event
    // too.
    return false;
  });
  lifetime_.connect(rows_.signal_leave_notify_event(), [this](GdkEventCrossing*) {
    setHovered(std::nullopt);
    return false;
  });
  // The bars move the list; syncing them from the list does not.
  lifetime_.connect(vadjustment_->signal_value_changed(), [this] {
    if (!syncing_) jumpTo(vadjustment_->get_value());
  });
  lifetime_.connect(hadjustment_->signal_value_changed(), [this] {
    if (!syncing_) setHorizontalOffset(hadjustment_->get_value());
  });
  // The header's range grows only once it is laid out at the rows' width;
  // its offset is put back then.
  lifetime_.connect(headerScroller_.get_hadjustment()->signal_changed(), [this] {
    headerScroller_.get_hadjustment()->set_value(hoffset_);
  });
}

// The accessible name and the semantics are declared after rows_ and so are destroyed before it.
// Detaching first makes the accessible let go of the list while all of it can still be read.
VirtualList::~VirtualList() { rows_.detach(); }

// The semantics supply names, parts, selection and cursor, so all of these are announced anew.
// Null is allowed: the rows then have empty names and the focus ring goes round the viewport.
void VirtualList::setRowSemantics(VirtualListRowSemantics* semantics) {
  semantics_ = semantics;
  rows_.rowsChanged(true);
  rows_.queue_draw();
}

void VirtualList::setAccessibleName(const std::string& name) {
  if (name == accessibleName_) return;
  accessibleName_ = name;
  rows_.nameChanged();
}

void VirtualList::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  rows_.busyChanged(busy);
}

void VirtualList::setRowCount(std::size_t rowCount) {
  // Must precede the new count. The accessible matches rows by index, and would otherwise take row
  // 3 of the new list for row 3 of the old one.
  rows_.rowsReplaced();
  extents_.reset(rowCount);
  // relayout() reuses layouts by index, so those of the old rows must not survive.
  layouts_.clear();
  layout_ = {};
  hovered_.reset();
  const bool barShown = vscrollbar_.get_visible();
  if (hasScrollPosition() && verticalBarWanted() != barShown) {
    // Laid out when the rows are given their new width; the allocation is
    // asked for even should the width come out the same.
    offset_ = 0;
    // Shows or hides the bar, which changes the width left for the rows; onRowsAllocated() then
    // lays them out.
    syncAdjustments();
    rows_.queue_allocate();
    rows_.queue_draw();
    rows_.rowsChanged();
    return;
  }
  relayout(0);
}

bool VirtualList::verticalBarWanted() const {
  // Half a pixel of slack absorbs rounding: in a viewport of 600 a content of 600.4 wants no bar,
  // one of 601 does.
  return std::max(extents_.totalExtent(), viewportHeight_) > viewportHeight_ + 0.5;
}

void VirtualList::invalidateRows() {
  // The row at the viewport's top, and how far into it the viewport starts,
  // survive the new heights.
  std::optional<std::size_t> anchor;
  // Say row 40 begins at 1300 and the viewport at 1310, so within is 10. If row 40 begins at 1280
  // once the heights are forgotten, the viewport is asked to go to 1290.
  double within = 0;
  if (!layout_.rows.empty()) {
    anchor = layout_.rows.front().index;
    within = offset_ - layout_.rows.front().offset;
  }
  extents_.forgetAll();
  layouts_.clear();
  relayout(anchor ? extents_.offsetOf(*anchor) + within : offset_);
  // relayout() has already told of rows coming and going; this second call has names and parts
  // read again.
  rows_.rowsChanged(true);
}

// The pixel offset is held here, not the top row. The other rows in view keep their layouts, and a
// row out of view is not laid out now.
void VirtualList::invalidateRow(std::size_t index) {
  extents_.forget(index);
  layouts_.erase(index);
  relayout(offset_);
  rows_.rowsChanged(true);
}

void VirtualList::redrawRows() {
  rows_.queue_draw();
  // Selection and cursor may have changed along with the drawing, and the accessible has to tell
  // of them.
  rows_.rowsChanged();
}

void VirtualList::setContentWidth(int minimumWidth) {
  if (contentWidth_ == minimumWidth) return;
  contentWidth_ = std::max(0, minimumWidth);
  // Replays the last allocation with the new minimum. Before the first one there is nothing to
  // redo, as onRowsAllocated() reads contentWidth_ itself.
  if (viewportWidth_ > 0) onRowsAllocated(viewportWidth_, static_cast<int>(viewportHeight_));
}

void VirtualList::setHeader(Gtk::Widget& header) {
  for (Gtk::Widget* old : headerBox_.get_children()) headerBox_.remove(*old);
  headerBox_.pack_start(header, Gtk::PACK_SHRINK);
  // show_all passes over a widget kept out of it.
  headerScroller_.show();
  headerBox_.show_all();
  // The header must be as wide as the rows to scroll over the same range. With -1 it keeps its
  // natural width until the rows have one.
  headerBox_.set_size_request(rowsWidth_ > 0 ? rowsWidth_ : -1, -1);
}

void VirtualList::jumpTo(double offset) {
  if (!hasScrollPosition()) return;
  relayout(offset);
}

void VirtualList::scrollBy(double delta) { jumpTo(offset_ + delta); }

void VirtualList::scrollByPages(int pages) { scrollBy(pages * viewportHeight_ * kPageFraction); }

bool VirtualList::scrollForKey(unsigned int keyval) {
  // The estimate, not the height of the top row, so that each press moves the same distance. A
  // handled key returns true even when the list is already at its end.
  const double line = extents_.estimatedRowHeight();
  switch (keyval) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      scrollBy(-line);
      return true;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      scrollBy(line);
      return true;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      scrollByPages(-1);
      return true;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      scrollByPages(1);
      return true;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      jumpTo(minScrollOffset());
      return true;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      jumpTo(maxScrollOffset());
      return true;
    default:
      return false;
  }
}

void VirtualList::setHorizontalOffset(double offset) {
  // Rows 900 wide in a viewport of 600 allow 0 to 300. The max keeps the upper bound from going
  // below zero, which std::clamp does not permit.
  const double widest = std::max(0, rowsWidth_ - viewportWidth_);
  offset = std::clamp(offset, 0.0, widest);
  if (offset == hoffset_) return;
  hoffset_ = offset;
  syncAdjustments();
  rows_.queue_draw();
}

std::optional<std::size_t> VirtualList::indexAtY(double y) const {
  const double at = y + offset_;
  for (const VirtualListRow& row : layout_.rows) {
    // The bottom edge belongs to the next row: with rows at 64 to 96 and 96 to 128 and an offset
    // of 50, y = 46 gives 96 and so the second row.
    if (row.offset <= at && at < row.offset + row.height) return row.index;
  }
  return std::nullopt;
}

void VirtualList::relayout(double offset) {
  if (!hasScrollPosition()) return;
  const double before = offset_;
  // Rows still in view keep their layouts; only rows coming into view are
  // laid out.
  auto previous = std::move(layouts_);
  // A moved-from map is valid but not certain to be empty.
  layouts_.clear();
  layout_ = layOutVirtualList(extents_, offset, viewportHeight_, [this, &previous](std::size_t index) {
    auto kept = previous.find(index);
    std::unique_ptr<VirtualListRowLayout> row =
        kept != previous.end() ? std::move(kept->second) : delegate_.layOutRow(index, rowsWidth_, rows_);
    const double height = row->height();
    layouts_[index] = std::move(row);
    return height;
  });
  // A row measured on the way but not among the final records is dropped, so layouts_ holds rows
  // in view and no others.
  std::erase_if(layouts_, [this](const auto& entry) {
    return std::none_of(layout_.rows.begin(), layout_.rows.end(),
                        [&entry](const VirtualListRow& row) { return row.index == entry.first; });
  });
  // The offset the layout settled on, which may differ from the one asked for.
  offset_ = layout_.scrollOffset;
  syncAdjustments();
  rows_.queue_draw();
  rows_.rowsChanged();
  // Emitted last, so that listeners find rows, offset and bars already in agreement.
  if (offset_ != before) scrolled_.emit();
}

void VirtualList::syncAdjustments() {
  // configure() emits value-changed. Without the flag that would call jumpTo() and lay the list
  // out again from within its own layout.
  syncing_ = true;
  // An adjustment's highest value is its upper bound less the page, so the bound must not be less
  // than the viewport.
  const double total = std::max(extents_.totalExtent(), viewportHeight_);
  vadjustment_->configure(offset_, 0, total, extents_.estimatedRowHeight(), viewportHeight_ * kPageFraction,
                          viewportHeight_);
  const double width = std::max(rowsWidth_, viewportWidth_);
  hadjustment_->configure(hoffset_, 0, width, 20, viewportWidth_ * kPageFraction, viewportWidth_);
  headerScroller_.get_hadjustment()->set_value(hoffset_);
  syncing_ = false;
  // A bar that appears or goes changes the rows' width, and the allocation that follows comes back
  // through onRowsAllocated().
  vscrollbar_.set_visible(verticalBarWanted());
  hscrollbar_.set_visible(rowsWidth_ > viewportWidth_);
}

void VirtualList::onRowsAllocated(int width, int height) {
  const int rowsWidth = std::max(width, contentWidth_);
  const bool newWidth = rowsWidth != rowsWidth_;
  viewportWidth_ = width;
  viewportHeight_ = height;
  if (newWidth) {
    rowsWidth_ = rowsWidth;
    headerBox_.set_size_request(rowsWidth_, -1);
    // Heights depend on the width: every row is laid out again.
    invalidateRows();
  } else {
    relayout(offset_);
  }
  // The range may have shrunk: with rows 900 wide, an offset of 300 becomes 100 when the viewport
  // grows from 600 to 800.
  setHorizontalOffset(hoffset_);
}

bool VirtualList::onDraw(const Cairo::RefPtr<Cairo::Context>& cr) {
  for (const VirtualListRow& row : layout_.rows) {
    auto layout = layouts_.find(row.index);
    if (layout == layouts_.end()) continue;
    cr->save();
    // A row at 1280 in a list scrolled to 1300 is drawn from -20, its top cut off.
    cr->translate(-hoffset_, row.offset - offset_);
    layout->second->draw(cr, {row.index, rowsWidth_, hovered_ == row.index});
    cr->restore();
  }
  drawFocus(cr);
  return true;
}

// The theme's ring, round the visible part of the row under the keyboard:
// inside the row by two more pixels, clear of whatever edge the row draws
// for itself.
void VirtualList::drawFocus(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!rows_.has_visible_focus()) return;
  // Searched among the rows in view, so a cursor scrolled out of sight puts the ring round the
  // whole viewport.
  const auto cursor = std::find_if(layout_.rows.begin(), layout_.rows.end(), [this](const VirtualListRow& row) {
    return semantics_ != nullptr && semantics_->rowIsCursor(row.index);
  });
  auto context = rows_.get_style_context();
  if (cursor == layout_.rows.end()) {
    context->render_focus(cr, 0, 0, viewportWidth_, viewportHeight_);
  } else {
    context->render_focus(cr, kRowFocusInset, cursor->offset - offset_ + kRowFocusInset,
                          viewportWidth_ - 2 * kRowFocusInset, cursor->height - 2 * kRowFocusInset);
  }
}

VirtualListScrollSteps virtualListScrollSteps(const GdkEventScroll& event) {
  VirtualListScrollSteps steps;
  switch (event.direction) {
    case GDK_SCROLL_UP:
      steps.dy = -1;
      break;
    case GDK_SCROLL_DOWN:
      steps.dy = 1;
      break;
    case GDK_SCROLL_LEFT:
      steps.dx = -1;
      break;
    case GDK_SCROLL_RIGHT:
      steps.dx = 1;
      break;
    case GDK_SCROLL_SMOOTH:
      gdk_event_get_scroll_deltas(reinterpret_cast<const GdkEvent*>(&event), &steps.dx, &steps.dy);
      break;
  }
  // Swapped only when nothing moves sideways yet, so a Shift scroll that already arrives as a
  // sideways one is not turned back: (0, 1) becomes (1, 0), while (1, 0) stays.
  if ((event.state & GDK_SHIFT_MASK) && steps.dx == 0) std::swap(steps.dx, steps.dy);
  return steps;
}

bool VirtualList::onScroll(GdkEventScroll* event) {
  const VirtualListScrollSteps steps = virtualListScrollSteps(*event);
  if (steps.dy != 0) scrollBy(steps.dy * virtualListWheelStep(viewportHeight_));
  if (steps.dx != 0) setHorizontalOffset(hoffset_ + steps.dx * virtualListWheelStep(viewportWidth_));
  // The rows moved under a pointer that stood still, so no motion event will correct the hover.
  setHovered(indexAtY(event->y));
  // Taken even when nothing could move, so that a scroller around the list does not move instead.
  return true;
}

// Hover is handed to draw() and needs no new layout. The early return spares a redraw for every
// motion within one row.
void VirtualList::setHovered(std::optional<std::size_t> index) {
  if (hovered_ == index) return;
  hovered_ = index;
  rows_.queue_draw();
}

}  // namespace lumenar
