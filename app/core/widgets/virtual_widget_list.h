#pragma once

// A long list of widget rows of which only those in view exist: a row is
// made when it scrolls into view and destroyed when it leaves, its height is
// kept as the virtual list keeps it (VirtualListExtents), and the scroll bar
// spans the whole list. For rows that hold controls (buttons, chips,
// tooltips) that keys and assistive tools reach as they reach any widget;
// rows that only draw text belong in VirtualList. The row that holds the
// focus stays made while it is scrolled away, Tab and the arrow keys go on
// past the last row in view (it scrolls), and a row that takes the focus is
// scrolled into view.
//
//   VirtualWidgetList list_;
//   list_.setRows(rows.size(), [this](std::size_t i) -> Gtk::Widget& { return makeRow(i); });
//
// Its natural height is the whole list's (estimated for rows not yet made),
// so that a short list takes only the room of its rows.

#include <gtkmm/adjustment.h>
#include <gtkmm/grid.h>
#include <gtkmm/layout.h>
#include <gtkmm/scrollbar.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/widgets/model/virtual_list_extents.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

class VirtualWidgetList : public Gtk::Grid {
 public:
  // Makes the managed widget of row `index`.
  using RowBuilder = std::function<Gtk::Widget&(std::size_t index)>;

  explicit VirtualWidgetList(double estimatedRowHeight = 48);

  // A new set of rows: the old ones go, heights are forgotten, back to the
  // top; the rows in view are made at once.
  void setRows(std::size_t rowCount, RowBuilder builder);
  std::size_t rowCount() const { return extents_.rowCount(); }

  // The row made for index, or none while it is not in view.
  Gtk::Widget* builtRow(std::size_t index) const;
  std::size_t builtRowCount() const { return built_.size(); }

  double scrollOffset() const { return offset_; }
  double viewportHeight() const { return viewportHeight_; }
  double maxScrollOffset() const { return virtualListMaxScrollOffset(extents_, viewportHeight_); }
  // Kept within the list; the rows coming into view are made at once.
  void jumpTo(double offset);
  Glib::RefPtr<Gtk::Adjustment> vadjustment() const { return vadjustment_; }

 protected:
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;

 private:
  struct BuiltRow {
    Gtk::Widget* widget = nullptr;
    int width = 0;
    double height = 0;
  };

  void relayout(double offset);
  double measure(BuiltRow& row);
  void place();
  void syncAdjustment();
  void onAreaAllocated(int width, int height);
  bool onScroll(GdkEventScroll* event);
  bool onFocus(Gtk::DirectionType direction);
  void reveal(Gtk::Widget* child);
  void revealIndex(std::size_t index);
  std::optional<std::size_t> indexOf(const Gtk::Widget* widget) const;
  void dropAll();

  VirtualListExtents extents_;
  VirtualListLayout layout_;
  RowBuilder builder_;
  std::map<std::size_t, BuiltRow> built_;
  int width_ = 0;
  double viewportHeight_ = 0;
  double offset_ = 0;
  double reportedExtent_ = -1;
  bool syncing_ = false;
  Glib::RefPtr<Gtk::Adjustment> vadjustment_;
  Gtk::Layout area_;
  Gtk::Scrollbar scrollbar_;
  Lifetime::Slot resize_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
