#pragma once

// A list for tens of thousands of rows: only the rows in view are laid out
// (each as a Pango-drawn VirtualListRowLayout that the delegate makes), their
// heights are kept so offsets stay put, and the rows in view are exposed as
// (index, offset, height) records for the selection, hit-testing, paging and
// reveal rules of the screens. One horizontal offset moves an optional
// header and every row together. The wheel and the scroll bars scroll it;
// keys do what the screen binds them to (scrollForKey for plain scrolling).
//
//   class HitRows : public VirtualListDelegate {
//     std::unique_ptr<VirtualListRowLayout> layOutRow(std::size_t i, int width, Gtk::Widget& list) override;
//   };
//   VirtualList list_{rows_};
//   list_.setRowCount(hits.size());
//   list_.setHeader(headerStrip_);
//   for (const VirtualListRow& row : list_.laidOutRows()) ...;
//   list_.jumpTo(list_.maxScrollOffset());
//
// Assistive tools see the laid-out rows as list items (virtual_list_accessible.h)
// once the screen says what they mean (setRowSemantics); while the rows area
// has the keyboard focus the theme's focus ring goes round the row under the
// keyboard, or round the whole list when no row is.

#include <cairomm/context.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/grid.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/scrolledwindow.h>
#include <sigc++/signal.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/widgets/model/virtual_list_extents.h"
#include "core/widgets/virtual_list_accessible.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

struct VirtualListRowState {
  std::size_t index = 0;
  // The rows' width (at least the content width the screen asked for).
  int width = 0;
  bool hovered = false;
};

// One laid-out row, kept while it is in view.
class VirtualListRowLayout {
 public:
  virtual ~VirtualListRowLayout() = default;
  virtual double height() const = 0;
  // Draws the row with its top-left corner at the origin.
  virtual void draw(const Cairo::RefPtr<Cairo::Context>& cr, const VirtualListRowState& state) const = 0;
};

class VirtualListDelegate {
 public:
  virtual ~VirtualListDelegate() = default;
  // Lays out row index for the width; list is the drawing widget, whose Pango
  // context and style the row takes its fonts and colours from.
  virtual std::unique_ptr<VirtualListRowLayout> layOutRow(std::size_t index, int width, Gtk::Widget& list) = 0;
};

// How far a wheel or touchpad scroll event moves, in steps, across (dx) and
// down (dy); with Shift held a move down goes across.
struct VirtualListScrollSteps {
  double dx = 0;
  double dy = 0;
};
VirtualListScrollSteps virtualListScrollSteps(const GdkEventScroll& event);

class VirtualList : public Gtk::Grid {
 public:
  // The delegate outlives the list.
  explicit VirtualList(VirtualListDelegate& delegate, double estimatedRowHeight = 32);
  ~VirtualList() override;

  // A new list of rows: heights forgotten, back to the top. The rows in view
  // are laid out at once, unless the new count brings the vertical bar in or
  // takes it away: the rows then get a new width in this frame's layout pass
  // and are laid out then, once, at that width.
  void setRowCount(std::size_t rowCount);
  std::size_t rowCount() const { return extents_.rowCount(); }
  // The rows' contents changed: they are laid out again, the row at the top
  // keeping its place.
  void invalidateRows();
  void invalidateRow(std::size_t index);
  // Only their drawing changed (selection, say).
  void redrawRows();

  // Rows are laid out at least this wide; a wider content than the viewport
  // scrolls sideways, header included.
  void setContentWidth(int minimumWidth);
  // A managed header strip above the rows, sharing their horizontal offset.
  void setHeader(Gtk::Widget& header);

  // False until the list has been given its size once.
  bool hasScrollPosition() const { return viewportHeight_ > 0; }
  // The width the rows are laid out at.
  int rowsWidth() const { return rowsWidth_; }
  double scrollOffset() const { return offset_; }
  double viewportHeight() const { return viewportHeight_; }
  double minScrollOffset() const { return 0; }
  double maxScrollOffset() const { return virtualListMaxScrollOffset(extents_, viewportHeight_); }
  // Jumps (without animation) so that the viewport's top is at offset, kept
  // within the content; the rows in view are laid out at once.
  void jumpTo(double offset);
  void scrollBy(double delta);
  // A page is nine tenths of the viewport.
  void scrollByPages(int pages);
  // Up and Down scroll by a row, Page Up and Page Down by a page, Home and
  // End to the ends; true when the key was one of them.
  bool scrollForKey(unsigned int keyval);

  double horizontalOffset() const { return hoffset_; }
  void setHorizontalOffset(double offset);

  // The rows in view, by index, with offsets from the top of the content.
  const std::vector<VirtualListRow>& laidOutRows() const { return layout_.rows; }
  // The laid-out row at y of the rows area (its own coordinates); none
  // outside the laid-out rows.
  std::optional<std::size_t> indexAtY(double y) const;
  const VirtualListExtents& extents() const { return extents_; }

  // The drawing area of the rows: it takes the focus and the pointer, so the
  // screens connect their keys, presses and drags to it.
  Gtk::DrawingArea& rowsArea() { return rows_; }

  // The scroll offset moved (by the wheel, a bar, a key or jumpTo).
  sigc::signal<void()>& signalScrolled() { return scrolled_; }

  // What the rows mean, for assistive tools and the focus ring; the screen
  // outlives the list or sets none before it goes.
  void setRowSemantics(VirtualListRowSemantics* semantics);
  VirtualListRowSemantics* rowSemantics() const { return semantics_; }
  // The list's name for assistive tools ("Search results").
  void setAccessibleName(const std::string& name);
  const std::string& accessibleName() const { return accessibleName_; }
  // The screen is changing what the rows hold (a search runs): assistive
  // tools read the list as busy until it is done.
  void setBusy(bool busy);
  bool busy() const { return busy_; }

 private:
  void relayout(double offset);
  void syncAdjustments();
  void onRowsAllocated(int width, int height);
  // The content is taller than the viewport.
  bool verticalBarWanted() const;
  bool onDraw(const Cairo::RefPtr<Cairo::Context>& cr);
  void drawFocus(const Cairo::RefPtr<Cairo::Context>& cr);
  bool onScroll(GdkEventScroll* event);
  void setHovered(std::optional<std::size_t> index);

  VirtualListDelegate& delegate_;
  VirtualListExtents extents_;
  VirtualListLayout layout_;
  std::map<std::size_t, std::unique_ptr<VirtualListRowLayout>> layouts_;
  int rowsWidth_ = 0;
  int viewportWidth_ = 0;
  double viewportHeight_ = 0;
  int contentWidth_ = 0;
  double offset_ = 0;
  double hoffset_ = 0;
  std::optional<std::size_t> hovered_;
  bool syncing_ = false;
  Glib::RefPtr<Gtk::Adjustment> vadjustment_;
  Glib::RefPtr<Gtk::Adjustment> hadjustment_;
  Gtk::ScrolledWindow headerScroller_;
  Gtk::Box headerBox_;
  VirtualListRowsArea rows_;
  Gtk::Scrollbar vscrollbar_;
  Gtk::Scrollbar hscrollbar_;
  sigc::signal<void()> scrolled_;
  VirtualListRowSemantics* semantics_ = nullptr;
  std::string accessibleName_;
  bool busy_ = false;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
