#include "core/widgets/virtual_widget_list.h"

#include <algorithm>
#include <cmath>

#include "core/widgets/managed_widget.h"
#include "core/widgets/virtual_list.h"

namespace lumenar {

namespace {

constexpr double kPageFraction = 0.9;
// How many rows past the end Tab looks through for the next control.
constexpr int kFocusSearchRows = 64;

}  // namespace

VirtualWidgetList::VirtualWidgetList(double estimatedRowHeight)
    : extents_(estimatedRowHeight),
      vadjustment_(Gtk::Adjustment::create(0, 0, 1, 1, 1, 1)),
      scrollbar_(vadjustment_, Gtk::ORIENTATION_VERTICAL) {
  set_name("virtual-widget-list");
  area_.set_name("virtual-widget-list-rows");
  area_.set_hexpand(true);
  area_.set_vexpand(true);
  area_.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  attach(area_, 0, 0, 1, 1);
  scrollbar_.set_name("virtual-widget-list-vscrollbar");
  scrollbar_.set_no_show_all(true);
  attach(scrollbar_, 1, 0, 1, 1);

  lifetime_.connect(area_.signal_size_allocate(),
                    [this](Gtk::Allocation& box) { onAreaAllocated(box.get_width(), box.get_height()); });
  lifetime_.connect(area_.signal_scroll_event(), [this](GdkEventScroll* event) { return onScroll(event); });
  lifetime_.connect(vadjustment_->signal_value_changed(), [this] {
    if (!syncing_) jumpTo(vadjustment_->get_value());
  });
  // Before the toolkit's own move.
  lifetime_.connect(area_.signal_focus(), [this](Gtk::DirectionType direction) { return onFocus(direction); }, false);
  lifetime_.connect(area_.signal_set_focus_child(), [this](Gtk::Widget* child) { reveal(child); });
}

void VirtualWidgetList::setRows(std::size_t rowCount, RowBuilder builder) {
  dropAll();
  builder_ = std::move(builder);
  extents_.reset(rowCount);
  layout_ = {};
  offset_ = 0;
  relayout(0);
  queue_resize();
}

Gtk::Widget* VirtualWidgetList::builtRow(std::size_t index) const {
  const auto found = built_.find(index);
  return found != built_.end() ? found->second.widget : nullptr;
}

void VirtualWidgetList::jumpTo(double offset) {
  if (viewportHeight_ <= 0) return;
  relayout(offset);
}

void VirtualWidgetList::get_preferred_height_vfunc(int& minimum, int& natural) const {
  const double total = extents_.totalExtent();
  natural = static_cast<int>(std::ceil(total));
  minimum = std::min(natural, static_cast<int>(std::ceil(extents_.estimatedRowHeight())));
}

void VirtualWidgetList::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  get_preferred_height_vfunc(minimum, natural);
}

void VirtualWidgetList::relayout(double offset) {
  if (viewportHeight_ <= 0 || width_ <= 0 || !builder_) return;
  // Rows still in view keep their widgets; only rows coming into view are
  // made.
  auto previous = std::move(built_);
  built_.clear();
  layout_ = layOutVirtualList(extents_, offset, viewportHeight_, [this, &previous](std::size_t index) {
    if (auto kept = built_.find(index); kept != built_.end()) return measure(kept->second);
    BuiltRow row;
    if (auto kept = previous.find(index); kept != previous.end()) {
      row = kept->second;
      previous.erase(kept);
    } else {
      row.widget = &builder_(index);
      area_.put(*row.widget, 0, 0);
      row.widget->show_all();
    }
    const double height = measure(row);
    built_[index] = row;
    return height;
  });
  // The row that holds the focus stays, out of view, so that the focus does
  // not fall out of the list while it scrolls.
  const Gtk::Widget* focus = area_.get_focus_child();
  for (auto& [index, row] : previous) {
    if (row.widget == focus) {
      built_[index] = row;
    } else {
      destroyManagedWidget(*row.widget);
    }
  }
  offset_ = layout_.scrollOffset;
  place();
  syncAdjustment();
  // The natural height follows the whole list's, now that more is measured.
  if (std::abs(extents_.totalExtent() - reportedExtent_) >= 1) {
    reportedExtent_ = extents_.totalExtent();
    lifetime_.idle(resize_, [this] { queue_resize(); });
  }
}

double VirtualWidgetList::measure(BuiltRow& row) {
  if (row.width != width_) {
    row.widget->set_size_request(width_, -1);
    int minimum = 0;
    int natural = 0;
    row.widget->get_preferred_height_for_width(width_, minimum, natural);
    row.width = width_;
    row.height = minimum;
  }
  return row.height;
}

// Each row is given its place at once, not at the next frame: a press or a
// focus move before then finds it where it shows.
void VirtualWidgetList::place() {
  for (const auto& [index, row] : built_) {
    const int y = static_cast<int>(std::lround(extents_.offsetOf(index) - offset_));
    area_.move(*row.widget, 0, y);
    int minimumWidth = 0;
    int naturalWidth = 0;
    row.widget->get_preferred_width(minimumWidth, naturalWidth);
    Gtk::Allocation box(0, y, std::max(width_, minimumWidth), static_cast<int>(std::lround(row.height)));
    row.widget->size_allocate(box);
  }
}

void VirtualWidgetList::syncAdjustment() {
  syncing_ = true;
  const double total = std::max(extents_.totalExtent(), viewportHeight_);
  vadjustment_->configure(offset_, 0, total, extents_.estimatedRowHeight(), viewportHeight_ * kPageFraction,
                          viewportHeight_);
  syncing_ = false;
  scrollbar_.set_visible(total > viewportHeight_ + 0.5);
}

void VirtualWidgetList::onAreaAllocated(int width, int height) {
  std::optional<std::size_t> anchor;
  double within = 0;
  if (!layout_.rows.empty()) {
    anchor = layout_.rows.front().index;
    within = offset_ - layout_.rows.front().offset;
  }
  const bool newWidth = width != width_;
  width_ = width;
  viewportHeight_ = height;
  // Heights depend on the width: the row at the top keeps its place.
  if (newWidth) extents_.forgetAll();
  relayout(newWidth && anchor ? extents_.offsetOf(*anchor) + within : offset_);
}

bool VirtualWidgetList::onScroll(GdkEventScroll* event) {
  const VirtualListScrollSteps steps = virtualListScrollSteps(*event);
  if (steps.dy == 0) return false;
  jumpTo(offset_ + steps.dy * virtualListWheelStep(viewportHeight_));
  return true;
}

// Tab and the arrow keys go from row to row in the list's order, made as
// they come into view: the toolkit's own move would go by the rows'
// positions of the last frame, before a scroll had moved them.
bool VirtualWidgetList::onFocus(Gtk::DirectionType direction) {
  const bool forward = direction == Gtk::DIR_TAB_FORWARD || direction == Gtk::DIR_DOWN;
  const bool backward = direction == Gtk::DIR_TAB_BACKWARD || direction == Gtk::DIR_UP;
  if ((!forward && !backward) || layout_.rows.empty()) return false;
  const std::optional<std::size_t> current = indexOf(area_.get_focus_child());
  if (!current) {
    // Coming into the list: its first control in view, or its last.
    const std::vector<VirtualListRow> inView = layout_.rows;
    for (std::size_t i = 0; i < inView.size(); ++i) {
      Gtk::Widget* row = builtRow(inView[forward ? i : inView.size() - 1 - i].index);
      if (row != nullptr && row->child_focus(direction)) return true;
    }
    return false;
  }
  if (builtRow(*current)->child_focus(direction)) return true;
  std::size_t next = *current;
  for (int tries = 0; tries < kFocusSearchRows; ++tries) {
    if (forward ? next + 1 >= extents_.rowCount() : next == 0) return false;
    next = forward ? next + 1 : next - 1;
    revealIndex(next);
    if (Gtk::Widget* row = builtRow(next); row != nullptr && row->child_focus(direction)) return true;
  }
  return false;
}

void VirtualWidgetList::reveal(Gtk::Widget* child) {
  if (const std::optional<std::size_t> index = indexOf(child)) revealIndex(*index);
}

void VirtualWidgetList::revealIndex(std::size_t index) {
  if (viewportHeight_ <= 0) return;
  // Twice: a row made by the first jump is measured then, and may end lower
  // than its estimate said.
  for (int pass = 0; pass < 2; ++pass) {
    const double top = extents_.offsetOf(index);
    const double bottom = top + extents_.heightOf(index);
    if (top < offset_) {
      jumpTo(top);
    } else if (bottom > offset_ + viewportHeight_ + 0.5) {
      jumpTo(std::min(top, bottom - viewportHeight_));
    }
  }
}

std::optional<std::size_t> VirtualWidgetList::indexOf(const Gtk::Widget* widget) const {
  if (widget == nullptr) return std::nullopt;
  for (const auto& [index, row] : built_) {
    if (row.widget == widget) return index;
  }
  return std::nullopt;
}

void VirtualWidgetList::dropAll() {
  for (auto& [index, row] : built_) destroyManagedWidget(*row.widget);
  built_.clear();
}

}  // namespace lumenar
