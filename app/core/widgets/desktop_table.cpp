/*
 * Builds a sortable table: a header band above striped rows, with an area that takes the place of
 * both when there are no rows and some empty content was given. Header cells and row cells share
 * one layout, which turns the column sizings into pixel widths for the width at hand. A header
 * click or key press ends in headerTapped with the column's index, and the new sort comes back
 * through setHeader. Rows paint their own fill from index, hover, focus and selection, and hand
 * presses and keys to the actions they were given.
 */
#include "core/widgets/desktop_table.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/image.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "core/theme/app_theme_css.h"
#include "core/widgets/accessible_rows.h"
#include "core/widgets/kit_accessibility.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/model/desktop_table_colors.h"

namespace lumenar {

namespace {

constexpr int kHeaderIconSize = 18;
// Serves as the width of the arrow slot, the width of the space opposite it and the arrow's size.
// The first two must stay equal, or centred headers drift off the middle of their column.
constexpr int kSortSlotWidth = 16;
constexpr int kHeaderVerticalSpace = 8;

// The @lumenar_ names are GTK named colours that the loaded theme CSS has to define. The scrolled
// window and viewport are made see-through so that the table's own surface shows behind the rows.
constexpr const char* kCss = R"css(
.lumenar-desktop-table { background-color: @lumenar_surface; }
.lumenar-desktop-table scrolledwindow, .lumenar-desktop-table viewport { background: none; border: none; }
.lumenar-desktop-table-header { background-color: @lumenar_surface_container_highest; }
.lumenar-desktop-table-header-cell { color: @lumenar_on_surface; }
.lumenar-desktop-table-sorted { font-weight: 700; }
.lumenar-desktop-caption-chip {
  background-color: @lumenar_primary_container;
  color: @lumenar_on_primary_container;
  padding: 4px 10px;
  border-radius: 8px;
}
)css";

// Called by the table and by the caption chip, so that a chip is styled even where no table has
// been built.
void installTableStylesheet() { installKitStylesheet("desktop-table", kCss); }

// The right and bottom edges are outside: at a width of 100, x = 99 counts and x = 100 does not.
// The test is needed because GTK sends the release to the widget that got the press, even when the
// pointer has left it.
bool insideOf(const Gtk::Widget& widget, const GdkEventButton& event) {
  return event.x >= 0 && event.y >= 0 && event.x < widget.get_allocated_width() &&
         event.y < widget.get_allocated_height();
}

// Header cells treat Space and Enter alike; table rows don't use this, as there the two keys do
// different things.
bool isActivationKey(guint keyval) {
  return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_space ||
         keyval == GDK_KEY_KP_Space;
}

// One header cell: [16-pixel space when centred] content [16-pixel slot that
// holds the sort arrow of the sorted column]. The slot is always there, so
// labels do not move when the sort column changes. A sortable cell is a Tab
// stop read out as a button: Space or Enter sorts as a click does. A new sort
// or a new language sets the cell in place, so that it keeps the focus.
class SortHeaderCell : public Gtk::EventBox {
 public:
  SortHeaderCell(const std::string& label, const std::string& icon, bool centred, bool sorted, bool ascending,
                 std::function<void()> onTap)
      : onTap_(std::move(onTap)), box_(Gtk::ORIENTATION_HORIZONTAL), slot_(Gtk::ORIENTATION_HORIZONTAL) {
    set_name("desktop-table-header-cell");
    set_visible_window(false);
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::KEY_PRESS_MASK);
    get_style_context()->add_class("lumenar-desktop-table-header-cell");
    // Without a tap handler the cell is plain text: no Tab stop, no button role, and its press and
    // release handlers let the events pass on.
    set_can_focus(onTap_ != nullptr);
    if (onTap_) atk_object_set_role(get_accessible()->gobj(), ATK_ROLE_PUSH_BUTTON);
    box_.set_margin_top(kHeaderVerticalSpace);
    box_.set_margin_bottom(kHeaderVerticalSpace);
    add(box_);
    // Balances the arrow slot at the other end. In a column 100 pixels wide the content gets 16 to
    // 84 and is centred on 50; without this space it would get 0 to 84 and be centred on 42.
    if (centred) {
      auto* space = Gtk::make_managed<Gtk::Box>();
      space->set_size_request(kSortSlotWidth, -1);
      box_.pack_start(*space, Gtk::PACK_SHRINK);
    }
    const Gtk::Align align = centred ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START;
    if (!icon.empty()) {
      auto* image = Gtk::make_managed<Gtk::Image>();
      image->set_from_icon_name(icon, Gtk::ICON_SIZE_MENU);
      image->set_pixel_size(kHeaderIconSize);
      image->set_halign(align);
      image->set_valign(Gtk::ALIGN_CENTER);
      box_.pack_start(*image, Gtk::PACK_EXPAND_WIDGET);
      // Must be set before update runs below, which uses it to choose between tooltip and visible
      // label. The choice is made once per cell, so a column that gains or loses its icon needs a
      // new cell.
      hasIcon_ = true;
    } else {
      text_.set_name("desktop-table-header-label");
      text_.set_single_line_mode(true);
      text_.set_ellipsize(Pango::ELLIPSIZE_END);
      text_.set_xalign(centred ? 0.5f : 0.0f);
      text_.set_valign(Gtk::ALIGN_CENTER);
      text_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::labelLarge));
      box_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
    }
    slot_.set_size_request(kSortSlotWidth, -1);
    arrow_.set_pixel_size(kSortSlotWidth);
    // setHeader calls show_all on the whole band, which would otherwise reveal the arrow in every
    // column. Only update decides whether it shows.
    arrow_.set_no_show_all(true);
    slot_.pack_start(arrow_, Gtk::PACK_EXPAND_WIDGET);
    box_.pack_start(slot_, Gtk::PACK_SHRINK);
    update(label, sorted, ascending);
  }

  // Sets everything that may change while the cell lives. An icon column has no visible text, so
  // its label becomes the tooltip and the sort shows by the arrow alone; a text column also turns
  // bold.
  void update(const std::string& label, bool sorted, bool ascending) {
    if (hasIcon_) {
      setTooltip(*this, label);
    } else {
      text_.set_text(label);
      setAccessibleName(*this, label);
      if (sorted) {
        text_.get_style_context()->add_class("lumenar-desktop-table-sorted");
      } else {
        text_.get_style_context()->remove_class("lumenar-desktop-table-sorted");
      }
    }
    arrow_.set_name(ascending ? "desktop-table-sort-up" : "desktop-table-sort-down");
    arrow_.set_from_icon_name(ascending ? "go-up-symbolic" : "go-down-symbolic", Gtk::ICON_SIZE_MENU);
    arrow_.set_visible(sorted);
  }

 protected:
  bool on_button_press_event(GdkEventButton* event) override {
    if (event->type == GDK_BUTTON_PRESS && event->button == 1) pressed_ = true;
    return onTap_ != nullptr;
  }
  bool on_button_release_event(GdkEventButton* event) override {
    // A click needs the primary button to go down and come up on this cell; a press dragged off it
    // before the release does nothing.
    const bool click = pressed_ && event->button == 1 && insideOf(*this, *event);
    pressed_ = false;
    if (click && onTap_) onTap_();
    return onTap_ != nullptr;
  }
  bool on_key_press_event(GdkEventKey* event) override {
    if (onTap_ && isActivationKey(event->keyval)) {
      onTap_();
      return true;
    }
    return Gtk::EventBox::on_key_press_event(event);
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // The content is drawn first so that the focus ring lies on top of it.
    Gtk::EventBox::on_draw(cr);
    drawFocusRing(*this, cr);
    return true;
  }

 private:
  std::function<void()> onTap_;
  bool pressed_ = false;
  bool hasIcon_ = false;
  Gtk::Box box_;
  Gtk::Label text_;
  Gtk::Box slot_;
  Gtk::Image arrow_;
};

// The texts a row shows, in reading order: what assistive tools read as its
// name.
void collectTexts(Gtk::Widget& widget, std::string& into) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
    const std::string text = label->get_text();
    if (text.empty()) return;
    if (!into.empty()) into += ", ";
    into += text;
    return;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectTexts(*child, into);
  }
}

}  // namespace

// ---- DesktopTableCells

DesktopTableCells::DesktopTableCells(std::vector<DesktopTableColumnSizing> sizing) : sizing_(std::move(sizing)) {}

// Cells belong to columns by the order in which they are appended: the first takes the first
// sizing, and so on.
void DesktopTableCells::append(Gtk::Widget& cell) { add(cell); }

// Widths are worked out anew at each layout, so asking for a resize is enough to move the cells.
void DesktopTableCells::setSizing(std::vector<DesktopTableColumnSizing> sizing) {
  sizing_ = std::move(sizing);
  queue_resize();
}

// Pads the sizings with zero-width columns when there are more cells than sizings, so that callers
// can index the result by cell. With three sizings and five cells, the last two cells get a width
// of 0.
std::vector<int> DesktopTableCells::widthsFor(int width) const {
  std::vector<DesktopTableColumnSizing> sizing = sizing_;
  sizing.resize(std::max(sizing.size(), children().size()), DesktopTableColumnSizing{0, 0});
  return desktopTableColumnWidths(sizing, width);
}

// A fixed column counts with its set width for both results, even when its cell is hidden; other
// columns ask their cell, and a hidden one adds nothing. A fixed 100 next to a cell wanting 40 to
// 90 gives a minimum of 140 and a natural width of 190.
void DesktopTableCells::preferredWidth(int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  for (std::size_t i = 0; i < children().size(); ++i) {
    if (i < sizing_.size() && sizing_[i].width) {
      minimum += *sizing_[i].width;
      natural += *sizing_[i].width;
      continue;
    }
    int cellMinimum = 0;
    int cellNatural = 0;
    if (children()[i]->get_visible()) children()[i]->get_preferred_width(cellMinimum, cellNatural);
    minimum += cellMinimum;
    natural += cellNatural;
  }
}

// The row is as high as its tallest visible cell. Each cell is asked at the width its column
// really gets, since a label that wraps grows taller in a narrow column.
void DesktopTableCells::preferredHeightFor(int width, int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  const std::vector<int> widths = widthsFor(width);
  for (std::size_t i = 0; i < children().size(); ++i) {
    if (!children()[i]->get_visible()) continue;
    int cellMinimum = 0;
    int cellNatural = 0;
    children()[i]->get_preferred_height_for_width(std::max(1, widths[i]), cellMinimum, cellNatural);
    minimum = std::max(minimum, cellMinimum);
    natural = std::max(natural, cellNatural);
  }
}

void DesktopTableCells::place(const Gtk::Allocation& allocation) {
  const std::vector<int> widths = widthsFor(allocation.get_width());
  int x = allocation.get_x();
  for (std::size_t i = 0; i < children().size(); ++i) {
    // A cell is given at least 1 pixel, but x moves on by the true column width. Widths 100, 0 and
    // 60 from x = 10 place the cells at 10, 110 and 110, so an empty column doesn't shift the ones
    // after it.
    Gtk::Allocation cell(x, allocation.get_y(), std::max(1, widths[i]), allocation.get_height());
    if (children()[i]->get_visible()) {
      int minimum = 0;
      int natural = 0;
      // GTK wants every child to be asked before it is placed.
      children()[i]->get_preferred_width(minimum, natural);
      children()[i]->size_allocate(cell);
    }
    // Runs for hidden cells too, so that the cells after them stay in their own columns.
    x += widths[i];
  }
}

// ---- DesktopStripedTableRow

DesktopStripedTableRow::DesktopStripedTableRow(int rowIndex, Gtk::Widget& child, bool selected,
                                               DesktopRowActions actions)
    : Glib::ObjectBase("LumenarDesktopStripedRow"), rowIndex_(rowIndex), selected_(selected) {
  // Done before setActions below, which is the first to fill in the row's accessible name and
  // state.
  exposeAsRow(*this, AccessibleRowRole::listItem);
  set_name("desktop-striped-row");
  set_visible_window(false);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK |
             Gdk::KEY_PRESS_MASK | Gdk::FOCUS_CHANGE_MASK);
  add(child);
  // The texts are read once, here, so child must already hold its labels. They have to be there
  // before setActions, which passes them on as the row's name.
  collectTexts(child, texts_);
  setActions(std::move(actions));
}

// The same value again is ignored, which spares a redraw and a repeated notice to assistive tools.
void DesktopStripedTableRow::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  showAccessibleRow(*this, texts_, currentRow(selected_));
  queue_draw();
}

// Lets a row that moved take the stripe of its new place without being rebuilt; the index is used
// only for the fill.
void DesktopStripedTableRow::setRowIndex(int rowIndex) {
  if (rowIndex_ == rowIndex) return;
  rowIndex_ = rowIndex;
  queue_draw();
}

// Only a row with onActivate can take the keyboard focus. May be called again on a live row, so it
// also handles a row that loses its focusability while it has the focus.
void DesktopStripedTableRow::setActions(DesktopRowActions actions) {
  // Read before set_can_focus changes it; on the call from the constructor it is still false, so
  // the clean-up at the end is skipped.
  const bool hadFocusNode = get_can_focus();
  actions_ = std::move(actions);
  const bool focusable = actions_.onActivate != nullptr;
  set_can_focus(focusable);
  // A row that the keyboard reaches is read out as an item of a list, with
  // whether it is the selected one.
  atk_object_set_role(get_accessible()->gobj(), focusable ? ATK_ROLE_LIST_ITEM : ATK_ROLE_PANEL);
  showAccessibleRow(*this, texts_, currentRow(selected_));
  if (hadFocusNode && !focusable) {
    // Turning off can-focus doesn't take the focus away in GTK, so the window has to drop it here;
    // otherwise keys would still go to this row.
    if (has_focus()) {
      if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->unset_focus();
    }
    focused_ = false;
    queue_draw();
  }
}

bool DesktopStripedTableRow::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The fill goes down first, then the cells, then the ring. The row has no visible window of its
  // own, so without this fill the table's surface would show. Keyboard focus gives the same
  // highlight as hovering.
  setCairoSource(cr, desktopTableRowFill(themeColorSchemeOf(*this), hovered_ || focused_, rowIndex_, selected_));
  cr->rectangle(0, 0, get_allocated_width(), get_allocated_height());
  cr->fill();
  Gtk::EventBox::on_draw(cr);
  drawFocusRing(*this, cr);
  return true;
}

bool DesktopStripedTableRow::on_enter_notify_event(GdkEventCrossing* event) {
  if (!hovered_) {
    hovered_ = true;
    queue_draw();
  }
  return Gtk::EventBox::on_enter_notify_event(event);
}

bool DesktopStripedTableRow::on_leave_notify_event(GdkEventCrossing* event) {
  // Moving onto a child's own window (a button in a cell) stays on the row.
  if (event->detail != GDK_NOTIFY_INFERIOR && hovered_) {
    hovered_ = false;
    queue_draw();
  }
  return Gtk::EventBox::on_leave_notify_event(event);
}

bool DesktopStripedTableRow::on_button_press_event(GdkEventButton* event) {
  // GTK sends a double click as an extra event after its two plain presses. Letting that one pass
  // keeps onTapDown at one call per press.
  if (!reactsToClicks() || event->type != GDK_BUTTON_PRESS) return false;
  // The focus moves before onTapDown runs, so that whatever the handler opens finds this row as
  // the focused one. Rows without onActivate can't hold the focus and skip this.
  if (actions_.onActivate) grab_focus();
  pressed_ = true;
  if (actions_.onTapDown) actions_.onTapDown(*event);
  return true;
}

bool DesktopStripedTableRow::on_button_release_event(GdkEventButton* event) {
  if (!reactsToClicks()) return false;
  const bool click = pressed_ && insideOf(*this, *event);
  // Cleared even when the pointer has left the row, so that a later release without a press can't
  // count as a tap.
  pressed_ = false;
  if (click && actions_.onTap) actions_.onTap();
  return true;
}

// Enter opens and Space selects, each only when its action is set; every other key goes to the
// base class, which leaves moving the focus to GTK.
bool DesktopStripedTableRow::on_key_press_event(GdkEventKey* event) {
  if (actions_.onActivate && (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter)) {
    actions_.onActivate();
    return true;
  }
  // Space selects the row, as a press of the pointer does, without opening
  // it.
  if (actions_.onSelect && (event->keyval == GDK_KEY_space || event->keyval == GDK_KEY_KP_Space)) {
    actions_.onSelect();
    return true;
  }
  return Gtk::EventBox::on_key_press_event(event);
}

bool DesktopStripedTableRow::on_focus_in_event(GdkEventFocus* event) {
  // Kept as a flag of its own because the fill depends on it, and setActions has to be able to
  // clear it.
  focused_ = true;
  queue_draw();
  return Gtk::EventBox::on_focus_in_event(event);
}

bool DesktopStripedTableRow::on_focus_out_event(GdkEventFocus* event) {
  focused_ = false;
  queue_draw();
  return Gtk::EventBox::on_focus_out_event(event);
}

// ---- DesktopSortTableBase

DesktopSortTableBase::DesktopSortTableBase()
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      band_(Gtk::ORIENTATION_HORIZONTAL),
      emptyArea_(Gtk::ORIENTATION_VERTICAL) {
  installTableStylesheet();
  set_name("desktop-sort-table");
  get_style_context()->add_class("lumenar-desktop-table");
  // Keeps the table at the top, no higher than it asks for, when its parent has more room to give.
  set_valign(Gtk::ALIGN_START);

  band_.set_name("desktop-table-header");
  band_.get_style_context()->add_class("lumenar-desktop-table-header");
  pack_start(band_, Gtk::PACK_SHRINK);

  rows_.set_name("desktop-table-rows");
  // As high as its rows while they fit; scrolls within the table's space
  // beyond that.
  pack_start(rows_, Gtk::PACK_EXPAND_WIDGET);

  emptyArea_.set_name("desktop-table-empty");
  emptyArea_.set_size_request(-1, kDesktopTableEmptyHeight);
  // A show_all on a parent must not bring up the empty area next to the rows. It also stops
  // show_all from reaching the content inside, which showRowsOrEmpty therefore shows itself.
  emptyArea_.set_no_show_all(true);
  pack_start(emptyArea_, Gtk::PACK_SHRINK);
}

void DesktopSortTableBase::setHeader(std::vector<HeaderSpec> columns, std::optional<std::size_t> sortedColumn,
                                     bool ascending) {
  // The same columns under another sort or in another language: the cells
  // are set in place (one of them may have the keyboard focus).
  const bool sameShape = headerCells_ && columns.size() == header_.size() &&
                         std::equal(columns.begin(), columns.end(), header_.begin(), [](const auto& a, const auto& b) {
                           // The label is left out on purpose, as a new language changes it
                           // without needing new cells. A change in any of these fields, or in the
                           // number of columns, rebuilds the header.
                           return a.icon == b.icon && a.centred == b.centred && a.sortable == b.sortable &&
                                  a.sizing == b.sizing;
                         });
  if (sameShape) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // The cast holds because this method is the only one that fills headerCells_, and it appends
      // nothing but SortHeaderCell. Each cell is updated, so when the sort moves from column 0 to
      // column 2 the old arrow goes as the new one comes. Without a sorted column the comparison
      // is false for all.
      static_cast<SortHeaderCell*>(headerCells_->cells()[i])->update(columns[i].label, sortedColumn == i, ascending);
    }
    header_ = std::move(columns);
    return;
  }
  if (headerCells_) destroyManagedWidget(*headerCells_);
  sizing_.clear();
  for (const HeaderSpec& column : columns) sizing_.push_back(column.sizing);
  headerCells_ = Gtk::make_managed<DesktopTableCells>(sizing_);
  // Row cells line up with the header only if they use the same sizing and the same side padding.
  headerCells_->set_margin_start(kDesktopTableSidePadding);
  headerCells_->set_margin_end(kDesktopTableSidePadding);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const HeaderSpec& column = columns[i];
    std::function<void()> onTap;
    // The handler keeps the column's index, not the column. That stays right through updates in
    // place, as they keep the number of columns and which of them can be sorted.
    if (column.sortable) onTap = [this, i] { headerTapped(i); };
    headerCells_->append(*Gtk::make_managed<SortHeaderCell>(column.label, column.icon, column.centred,
                                                           sortedColumn == i, ascending, std::move(onTap)));
  }
  header_ = std::move(columns);
  band_.pack_start(*headerCells_, Gtk::PACK_EXPAND_WIDGET);
  band_.show_all();
}

// A negative count is taken as 0. The builder is moved into the row list, which calls it with a
// row's index when it needs that row, so what it captures must live as long as the list may call
// it.
void DesktopSortTableBase::setRows(int rowCount, RowBuilder builder) {
  rowCount_ = std::max(0, rowCount);
  rows_.setRows(static_cast<std::size_t>(rowCount_),
                [builder = std::move(builder)](std::size_t index) -> Gtk::Widget& {
                  return builder(static_cast<int>(index));
                });
  showRowsOrEmpty();
}

// The table destroys the earlier content, so callers must not keep using it, nor pass the same
// widget again. Null removes the content, after which a table without rows shows its header again.
void DesktopSortTableBase::setEmptyContent(Gtk::Widget* content) {
  if (emptyContent_) destroyManagedWidget(*emptyContent_);
  emptyContent_ = content;
  if (content) {
    content->set_halign(Gtk::ALIGN_CENTER);
    content->set_valign(Gtk::ALIGN_CENTER);
    emptyArea_.pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  }
  showRowsOrEmpty();
}

Gtk::Widget* DesktopSortTableBase::builtRow(int index) const {
  // Checked before the cast, which would turn -1 into a huge index.
  return index < 0 ? nullptr : rows_.builtRow(static_cast<std::size_t>(index));
}

// Must run after each change of the row count or the empty content. With 0 rows and content, only
// the empty area shows; with 0 rows and no content, the header stays above an empty list; with
// rows, the content is hidden but kept.
void DesktopSortTableBase::showRowsOrEmpty() {
  const bool empty = rowCount_ == 0 && emptyContent_;
  band_.set_visible(!empty);
  rows_.set_visible(!empty);
  emptyArea_.set_visible(empty);
  if (empty) emptyContent_->show_all();
}

// ---- DesktopCaptionChip

DesktopCaptionChip::DesktopCaptionChip(const std::string& label) : Gtk::Label(label) {
  installTableStylesheet();
  set_name("desktop-caption-chip");
  // Keeps the coloured background as wide as the text and its padding, instead of stretching it
  // over the whole space the chip is given.
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  get_style_context()->add_class("lumenar-desktop-caption-chip");
  get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodySmall));
}

}  // namespace lumenar
