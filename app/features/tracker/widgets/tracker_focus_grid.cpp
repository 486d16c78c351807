/*
 * Draws focusable cells that report taps and key moves through callbacks, and groups them in a
 * wrapping grid that Tab treats as one stop. A key press in a cell becomes a move, which goes to
 * the owner's handler; that handler can call moveTrackerFocus, which measures the cells and
 * focuses the target. Gaining focus scrolls the cell into view and lets its grid remember it as
 * the next entry point. A cell's checked state is set through setAccessible, since a tap runs the
 * owner's callback without toggling the button.
 */
#include "features/tracker/widgets/tracker_focus_grid.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <optional>

namespace lumenar {

namespace {

// The move a key asks for; none for any other key, or with Control, Alt or
// the logo key held (those belong to the window's shortcuts).
std::optional<TrackerGridMove> moveOfKey(const GdkEventKey& event) {
  // Shift and the lock keys are not in the mask, so an arrow pressed with them still moves.
  if (event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK)) return std::nullopt;
  switch (event.keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      return TrackerGridMove::left;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return TrackerGridMove::right;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      return TrackerGridMove::up;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      return TrackerGridMove::down;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      return TrackerGridMove::first;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      return TrackerGridMove::last;
    default:
      return std::nullopt;
  }
}

// Room kept between the focused cell and the pane's edges.
constexpr double kInViewMargin = 12;

// A cell is as large as its owner asks: none of a button's padding, border
// or least size.
const Glib::RefPtr<Gtk::CssProvider>& cellSizing() {
  // Built on the first call and shared by every cell after that.
  static const Glib::RefPtr<Gtk::CssProvider> provider = [] {
    auto css = Gtk::CssProvider::create();
    css->load_from_data("button { padding: 0; min-width: 0; min-height: 0; border-width: 0; }");
    return css;
  }();
  return provider;
}

}  // namespace

TrackerFocusCell::TrackerFocusCell(std::function<void()> onTap) : onTap_(std::move(onTap)) {
  set_can_focus(true);
  set_focus_on_click(true);
  // One step above the application priority, so these zeros win over application style sheets that
  // size buttons.
  get_style_context()->add_provider(cellSizing(), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

void TrackerFocusCell::setAccessible(const std::string& name, Atk::Role role, bool checked) {
  const Glib::RefPtr<Atk::Object> accessible = get_accessible();
  if (accessible->get_role() != role) accessible->set_role(role);
  if (accessible->get_name() != name) accessible->set_name(name);
  if (get_active() != checked) {
    // Setting the state runs the toggle's click: not a tap.
    syncing_ = true;
    // Emits clicked, so on_clicked runs inside this call and must find syncing_ set, or the
    // owner's tap callback would run.
    set_active(checked);
    syncing_ = false;
  }
}

bool TrackerFocusCell::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  drawCell(cr, width, height);
  if (has_visible_focus()) drawFocus(cr, width, height);
  // Ends the draw here, so the toggle button's own background and frame are not painted over the
  // cell.
  return true;
}

void TrackerFocusCell::drawFocus(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
  get_style_context()->render_focus(cr, 0, 0, width, height);
}

void TrackerFocusCell::on_clicked() {
  // GTK flips the active state in the base click handler, so a sync has to reach it. A real tap
  // skips it, leaving the state to the owner.
  if (syncing_) {
    Gtk::ToggleButton::on_clicked();
    return;
  }
  if (onTap_) onTap_();
}

bool TrackerFocusCell::on_key_press_event(GdkEventKey* event) {
  const std::optional<TrackerGridMove> move = moveOfKey(*event);
  // A missing handler or one that returns false leaves the key to the button's normal handling.
  if (move && onMove_ && onMove_(*this, *move)) return true;
  return Gtk::ToggleButton::on_key_press_event(event);
}

bool TrackerFocusCell::on_focus_in_event(GdkEventFocus* event) {
  keepInView();
  return Gtk::ToggleButton::on_focus_in_event(event);
}

void TrackerFocusCell::keepInView() {
  Gtk::Widget* pane = get_parent();
  while (pane && !dynamic_cast<Gtk::ScrolledWindow*>(pane)) pane = pane->get_parent();
  // The loop stops at a ScrolledWindow or at null, so the cast needs no further check.
  auto* scroller = static_cast<Gtk::ScrolledWindow*>(pane);
  if (!scroller || !scroller->get_child()) return;
  int x = 0;
  int top = 0;
  if (!translate_coordinates(*scroller->get_child(), 0, 0, x, top)) return;
  // The viewport's own coordinates already follow the scroll.
  Glib::RefPtr<Gtk::Adjustment> adjustment = scroller->get_vadjustment();
  const double offset = adjustment->get_value();
  // With the pane scrolled to 300 and the cell's top 20 pixels above the visible edge, top is -20
  // and contentTop is 280.
  const double contentTop = top + offset;
  adjustment->set_value(trackerKeepInViewOffset(contentTop, contentTop + get_allocated_height(), offset,
                                                adjustment->get_page_size(), adjustment->get_upper(),
                                                kInViewMargin));
}

TrackerFocusGrid::TrackerFocusGrid(int gap, int lineGap, DesktopWrapAlign align, bool enterAtChecked)
    : WrapBox(gap, lineGap, align), enterAtChecked_(enterAtChecked) {
  get_accessible()->set_role(Atk::ROLE_LIST);
}

void TrackerFocusGrid::setAccessibleName(const std::string& name) {
  if (get_accessible()->get_name() != name) get_accessible()->set_name(name);
}

// A remembered visible cell wins even over a checked one. Otherwise, with A, B and C shown and C
// checked, enterAtChecked_ gives C and a plain grid gives A.
Gtk::Widget* TrackerFocusGrid::entryCell() {
  if (current_ && current_->get_visible()) return current_;
  Gtk::Widget* first = nullptr;
  for (Gtk::Widget* child : children()) {
    if (!child->get_visible() || !child->get_can_focus()) continue;
    if (!first) first = child;
    auto* toggle = dynamic_cast<Gtk::ToggleButton*>(child);
    if (enterAtChecked_ && toggle && toggle->get_active()) return child;
  }
  return first;
}

bool TrackerFocusGrid::on_focus(Gtk::DirectionType direction) {
  if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) return WrapBox::on_focus(direction);
  // Tab leaves from any cell; the arrows move within.
  if (get_focus_child()) return false;
  Gtk::Widget* cell = entryCell();
  // False lets Tab pass on beyond the grid.
  if (!cell || !cell->is_sensitive()) return false;
  cell->grab_focus();
  return true;
}

void TrackerFocusGrid::on_set_focus_child(Gtk::Widget* child) {
  WrapBox::on_set_focus_child(child);
  // A null child means the focus has left; the old cell is kept so that Tab can return to it.
  if (child) current_ = child;
}

void TrackerFocusGrid::on_remove(Gtk::Widget* child) {
  // The pointer owns nothing, so it is cleared before the base class lets the child go.
  if (child == current_) current_ = nullptr;
  WrapBox::on_remove(child);
}

bool moveTrackerFocus(const std::vector<TrackerFocusCell*>& cells, TrackerFocusCell& from, TrackerGridMove move) {
  // Measuring against the toplevel puts cells of different grids in one coordinate system.
  Gtk::Widget* reference = from.get_toplevel();
  std::vector<TrackerFocusCell*> shown;
  std::vector<IntRect> boxes;
  // The list's size stands for "not found"; a real index into shown is always smaller.
  std::size_t at = cells.size();
  for (TrackerFocusCell* cell : cells) {
    int x = 0;
    int y = 0;
    if (!cell->get_visible() || !cell->get_mapped() || !cell->translate_coordinates(*reference, 0, 0, x, y)) continue;
    // Indexes shown, not cells: with five cells, the second hidden and the focus on the fourth, at
    // is 2.
    if (cell == &from) at = shown.size();
    shown.push_back(cell);
    boxes.push_back({x, y, cell->get_allocated_width(), cell->get_allocated_height()});
  }
  if (at == cells.size()) return false;
  // Without a target the focus stays put and the key still counts as handled.
  if (const std::optional<std::size_t> target = trackerGridTarget(boxes, at, move)) shown[*target]->grab_focus();
  return true;
}

}  // namespace lumenar
