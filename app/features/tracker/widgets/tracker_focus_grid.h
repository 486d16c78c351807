#pragma once

// The tracker's drawn controls for the keyboard and a screen reader: a cell
// drawn by its owner (a book chip, a chapter cell, a colour swatch) that
// takes the focus, acts on Space and Enter as on a click, draws the theme's
// focus ring, keeps itself in view in the scroll pane around it and is named
// with its state; a wrapping grid of them that is one Tab stop (the cell last
// focused in it); and the arrow keys, Home and End, which move among the
// cells of one or more grids in their visual layout (tracker_grid_keys).
//
//   auto& grid = *Gtk::make_managed<TrackerFocusGrid>(8, 8, DesktopWrapAlign::center);
//   grid.add(cell);
//   cell.setMoveHandler([this](TrackerFocusCell& from, TrackerGridMove move) {
//     return moveTrackerFocus(cells_, from, move);
//   });

#include <atkmm/object.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <string>
#include <vector>

#include "core/widgets/wrap_box.h"
#include "features/tracker/models/tracker_grid_keys.h"

namespace lumenar {

class TrackerFocusCell : public Gtk::ToggleButton {
 public:
  using MoveHandler = std::function<bool(TrackerFocusCell& from, TrackerGridMove move)>;

  explicit TrackerFocusCell(std::function<void()> onTap);

  // What a screen reader says of it: its name, its role and whether it is
  // checked (a read chapter, a chosen colour). The cell's look follows its
  // owner's state, never the click itself.
  void setAccessible(const std::string& name, Atk::Role role, bool checked);
  void setMoveHandler(MoveHandler handler) { onMove_ = std::move(handler); }

 protected:
  // Paints the cell over the whole of its allocation; the focus ring comes
  // after it.
  virtual void drawCell(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) = 0;
  // The focus ring while the keyboard's focus is seen: the theme's ring
  // round the allocation, unless the cell's shape asks for another.
  virtual void drawFocus(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height);

  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) final;
  void on_clicked() override;
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_focus_in_event(GdkEventFocus* event) override;

 private:
  void keepInView();

  std::function<void()> onTap_;
  MoveHandler onMove_;
  bool syncing_ = false;
};

// A wrapping row of cells (WrapBox) that Tab enters once, at the cell last
// focused in it, and leaves from any cell. At first Tab enters at the first
// shown cell, or, for a group of choices (enterAtChecked), at the chosen one.
// A screen reader meets it as a list with the name given.
class TrackerFocusGrid : public WrapBox {
 public:
  TrackerFocusGrid(int gap, int lineGap, DesktopWrapAlign align, bool enterAtChecked = false);
  void setAccessibleName(const std::string& name);
  // The cell that Tab enters; none without a shown cell.
  Gtk::Widget* entryCell();
  // Tab enters at the first shown cell again (the cells were remade).
  void forgetCurrent() { current_ = nullptr; }

 protected:
  bool on_focus(Gtk::DirectionType direction) override;
  void on_set_focus_child(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  bool enterAtChecked_;
  Gtk::Widget* current_ = nullptr;
};

// Moves the focus from `from` as the key asks, among the shown cells given
// in reading order, by where they stand on the screen. Claims the key also
// when the focus stays (at an edge), so that the arrows never leave the grid.
bool moveTrackerFocus(const std::vector<TrackerFocusCell*>& cells, TrackerFocusCell& from, TrackerGridMove move);

}  // namespace lumenar
