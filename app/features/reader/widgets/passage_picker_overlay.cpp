/*
 * Puts a transparent layer over the window and moves one panel on it to fit the field's box, then
 * fills that panel with a list of books and the chapters of the selected one. Everything listed is
 * derived from the selection: a click on a book replaces it and rebuilds both lists, while a click
 * on a chapter closes the layer and reports the location. Work that destroys clicked widgets waits
 * for an idle call. The layer has to be in a layer stack before it can listen for Escape, and it
 * is placed again whenever its height changes.
 */
#include "features/reader/widgets/passage_picker_overlay.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/markup.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>

#include "core/theme/app_theme_css.h"
#include "core/widgets/key_dispatcher.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

constexpr double kPanelRadius = 8;
// The column border in the stylesheet below repeats this 0.65; change both to keep the two lines
// alike.
constexpr double kBorderAlpha = 0.65;

void installPickerStylesheet() {
  installKitStylesheet("reader-passage-picker",
                       ".lumenar-picker-item { padding: 6px 8px; border-radius: 0; min-height: 0; }"
                       ".lumenar-picker-item.selected-item { background: alpha(@lumenar_primary_container, 0.35); }"
                       ".lumenar-picker-header { padding: 6px 8px; color: @lumenar_on_surface_variant; "
                       "background: @lumenar_surface_container_highest; "
                       "border-bottom: 1px solid alpha(@lumenar_outline, 0.25); font-weight: 600; }"
                       ".lumenar-picker-column-border { border-left: 1px solid alpha(@lumenar_outline_variant, 0.65); }");
}

// The width is a minimum. Ellipsizing lets a longer title be cut instead of forcing its column
// wider.
Gtk::Label& header(const std::string& title, int width) {
  auto* label = Gtk::make_managed<Gtk::Label>(title);
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_size_request(width, -1);
  label->get_style_context()->add_class("lumenar-picker-header");
  label->get_style_context()->add_class(textStyleCssClass(TextStyleRole::titleSmall));
  return *label;
}

Gtk::ScrolledWindow& scrolling(Gtk::Container& content) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Without horizontal scrolling the scroller takes its width from the content, so the columns
  // keep the widths their items ask for.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  scroller->add(content);
  // An item that Tab reaches scrolls into view.
  content.set_focus_vadjustment(scroller->get_vadjustment());
  return *scroller;
}

}  // namespace

// When this returns null, both callbacks are dropped uncalled. Otherwise treat the pointer as gone
// once onPick or onClose has run, since the overlay closes before either call.
PassagePickerOverlay* PassagePickerOverlay::show(Gtk::Widget& field, std::shared_ptr<const ReadableCanon> canon,
                                                 const ReaderLocation& location, const AppLocalizations& l10n,
                                                 std::function<void(const ReaderLocation&)> onPick,
                                                 std::function<void()> onClose) {
  LayerStack* stack = LayerStack::find(field);
  // GTK reports a height of 1 for a widget that has not been allocated yet, so such a field gives
  // nothing to place the panel against.
  if (stack == nullptr || !field.get_realized() || field.get_allocated_height() <= 1) return nullptr;
  int x = 0;
  int y = 0;
  // The field's corner is taken once, in the stack's coordinates. Later placements reuse these
  // numbers and do not ask the field again.
  if (!field.translate_coordinates(*stack, 0, 0, x, y)) return nullptr;
  auto* overlay = Gtk::make_managed<PassagePickerOverlay>(std::move(canon), location, l10n, x, y,
                                                          field.get_allocated_height(), std::move(onPick),
                                                          std::move(onClose));
  // The field keeps the keyboard focus: the user may go on typing.
  stack->addLayer(*overlay, {.blocksShortcuts = true, .holdsFocus = false});
  overlay->show_all();
  // The layer may not have its final height yet. The size handler set up in the constructor places
  // the panel again once the height differs.
  overlay->place();
  return overlay;
}

PassagePickerOverlay::PassagePickerOverlay(std::shared_ptr<const ReadableCanon> canon, const ReaderLocation& location,
                                           const AppLocalizations& l10n, double fieldX, double fieldY,
                                           double fieldHeight, std::function<void(const ReaderLocation&)> onPick,
                                           std::function<void()> onClose)
    : canon_(std::move(canon)),
      l10n_(l10n),
      fieldX_(fieldX),
      fieldY_(fieldY),
      fieldHeight_(fieldHeight),
      onPick_(std::move(onPick)),
      onClose_(std::move(onClose)),
      selection_(passagePickerSelectionAt(location)) {
  installPickerStylesheet();
  set_name("passage-picker-layer");
  // With no visible window and the event area below its children, the layer paints nothing and the
  // panel's items get a click before it does.
  set_visible_window(false);
  set_above_child(false);
  add_events(Gdk::BUTTON_PRESS_MASK);
  panel_.set_name("passage-picker");
  // Named for assistive tools as the field's button that opens it is.
  panel_.get_accessible()->set_role(Atk::ROLE_PANEL);
  panel_.get_accessible()->set_name(l10n_.readerChoosePassage());
  panel_.set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  panel_.set_size_request(static_cast<int>(kPassagePickerMinWidth), -1);
  fixed_.put(panel_, 0, 0);
  add(fixed_);
  fill();
  // Only the height matters, because the placement is computed from it and the field's box.
  // Placing changes the panel's size request, which must not happen inside an allocation, so it
  // waits for an idle call that still comes before GDK's redraw. place() records the height it
  // used, so the allocation it causes ends at this test instead of looping.
  lifetime_.connect(signal_size_allocate(), [this](Gtk::Allocation& allocation) {
    if (allocation.get_height() == placedForHeight_) return;
    lifetime_.idle(replace_, [this] { place(); }, Glib::PRIORITY_HIGH_IDLE + 10);
  });
  // The constructor runs before show() adds the layer, so there is no stack above this widget to
  // register a key handler with until later.
  lifetime_.afterNextFrame(*this, [this] {
    lifetime_.hold(LayerStack::of(*this).keys().add([this](const KeyStroke& key) {
      if (key.keyval != GDK_KEY_Escape || key.kind == KeyEventKind::up) return false;
      std::function<void()> closed = onClose_;
      close();
      if (closed) closed();
      return true;
    }));
  });
}

// This can destroy the overlay. Callers therefore copy the callback they still need into a local
// first, and touch no member afterwards.
void PassagePickerOverlay::close() {
  if (LayerStack* stack = LayerStack::find(*this)) {
    stack->removeLayer(*this);
  } else {
    destroyManagedWidget(*this);
  }
}

bool PassagePickerOverlay::on_button_press_event(GdkEventButton* event) {
  int x = 0;
  int y = 0;
  panel_.translate_coordinates(*this, 0, 0, x, y);
  // The right and bottom edges are exclusive: a panel at x 100 and 300 wide holds 100 to 399, and
  // a click at 400 closes it.
  const bool inside = event->x >= x && event->y >= y && event->x < x + panel_.get_allocated_width() &&
                      event->y < y + panel_.get_allocated_height();
  if (inside) return false;
  std::function<void()> closed = onClose_;
  close();
  if (closed) closed();
  // The click that closes the panel is used up here and is not passed on.
  return true;
}

bool PassagePickerOverlay::Panel::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ColorScheme scheme = themeColorSchemeOf(*this);
  const double w = get_allocated_width();
  const double h = get_allocated_height();
  cr->save();
  // The half-pixel offset makes the one-pixel border cover whole pixels: at a width of 300 the
  // path runs from 0.5 to 299.5, and its stroke fills 0 to 1 and 299 to 300.
  roundedRectanglePath(cr, 0.5, 0.5, w - 1, h - 1, kPanelRadius);
  setCairoSource(cr, scheme.surface);
  cr->fill_preserve();
  // The clip keeps item and header backgrounds inside the rounded corners. It must be undone
  // before the border is stroked, or the outer half of the line would be cut off; the border comes
  // last so that no child paints over it.
  cr->clip_preserve();
  cr->begin_new_path();
  Gtk::Box::on_draw(cr);
  cr->restore();
  roundedRectanglePath(cr, 0.5, 0.5, w - 1, h - 1, kPanelRadius);
  setCairoSource(cr, scheme.outlineVariant, kBorderAlpha);
  cr->set_line_width(1);
  cr->stroke();
  return true;
}

void PassagePickerOverlay::place() {
  placedForHeight_ = get_allocated_height();
  placement_ = passagePickerPlacement(placedForHeight_, fieldX_, fieldY_, fieldHeight_);
  // Above the field, the placement gives the distance from the layer's bottom, so the top is
  // worked out: a height of 800, an inset of 500 and a panel of 280 give 20.
  const double top = placement_.below ? placement_.top : placedForHeight_ - placement_.bottomInset - placement_.maxHeight;
  panel_.set_size_request(static_cast<int>(kPassagePickerMinWidth), static_cast<int>(placement_.maxHeight));
  fixed_.move(panel_, static_cast<int>(placement_.left), static_cast<int>(top));
}

// Rebuilds both lists from selection_. The scrollers are new each time, so the lists start at the
// top again.
void PassagePickerOverlay::fill() {
  for (Gtk::Widget* child : panel_.get_children()) destroyManagedWidget(*child);
  const PassagePickerBooks books = passagePickerBooks(*canon_, selection_, l10n_);
  auto selectBook = [this](std::int64_t uid) {
    return [this, uid] {
      // The item goes with the lists it stands in: refill later.
      lifetime_.idle(lifetime_.guarded([this, uid] {
        // The selection is read when the idle call runs, so a second click still waiting builds on
        // the result of the first.
        selection_ = passagePickerSelectBook(*canon_, selection_, uid);
        fill();
      }));
    };
  };
  // With linked testaments, one scroller holds all rows, so the testaments move together under
  // headers that stay put. Otherwise a single list is built.
  if (books.layout == PassagePickerBooksLayout::linkedTestaments) {
    auto* pane = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    auto* headers = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    for (const std::string& title : books.headers) {
      headers->pack_start(header(title, static_cast<int>(kPassagePickerTestamentWidth)), Gtk::PACK_SHRINK);
    }
    pane->pack_start(*headers, Gtk::PACK_SHRINK);
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    for (const auto& row : books.rows) {
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
      for (const auto& cell : row) {
        Gtk::Widget* widget = nullptr;
        if (cell) {
          widget = &item(*cell, "picker-book-" + std::to_string(cell->value), selectBook(cell->value));
        } else {
          // The placeholder keeps the column's width. Without it, a book in the second column
          // would slide under the first header when the first cell is empty.
          widget = Gtk::make_managed<Gtk::Box>();
          widget->set_name("picker-empty-cell");
          widget->set_size_request(static_cast<int>(kPassagePickerTestamentWidth),
                                   static_cast<int>(kPassagePickerEmptyCellHeight));
        }
        if (cell) widget->set_size_request(static_cast<int>(kPassagePickerTestamentWidth), -1);
        // A short name beside one that wraps to two lines stays at the top of its row and is not
        // stretched.
        widget->set_valign(Gtk::ALIGN_START);
        line->pack_start(*widget, Gtk::PACK_SHRINK);
      }
      rows->pack_start(*line, Gtk::PACK_SHRINK);
    }
    pane->pack_start(scrolling(*rows), Gtk::PACK_EXPAND_WIDGET);
    pane->set_size_request(static_cast<int>(books.width), -1);
    panel_.pack_start(*pane, Gtk::PACK_SHRINK);
  } else {
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    for (const auto& row : books.rows) {
      // This layout uses the first cell of a row; a row without one adds nothing.
      if (row.empty() || !row.front()) continue;
      list->pack_start(item(*row.front(), "picker-book-" + std::to_string(row.front()->value),
                            selectBook(row.front()->value)),
                       Gtk::PACK_SHRINK);
    }
    panel_.pack_start(column(books.headers.empty() ? std::string() : books.headers.front(),
                             static_cast<int>(books.width), false, *list),
                      Gtk::PACK_SHRINK);
  }
  auto* chapters = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  for (const PassagePickerItem& chapter : passagePickerChapters(*canon_, selection_)) {
    chapters->pack_start(item(chapter, "picker-chapter-" + std::to_string(chapter.value),
                              [this, number = chapter.value] {
                                // The location is fixed at the click. Closing waits for an idle
                                // call because the button is still emitting its signal, and
                                // onClose is not called on this path.
                                const ReaderLocation picked = passagePickerPick(selection_, number);
                                std::function<void(const ReaderLocation&)> pick = onPick_;
                                lifetime_.idle(lifetime_.guarded([this, pick, picked] {
                                  close();
                                  if (pick) pick(picked);
                                }));
                              }),
                         Gtk::PACK_SHRINK);
  }
  panel_.pack_start(column(l10n_.readerChapterColumn(), static_cast<int>(kPassagePickerChapterWidth), true, *chapters),
                    Gtk::PACK_SHRINK);
  // GTK 3 widgets start hidden, so lists added by a refill, after show() has run, would stay
  // invisible without this.
  panel_.show_all();
}

Gtk::Widget& PassagePickerOverlay::column(const std::string& title, int width, bool leftBorder, Gtk::Container& list) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  box->set_size_request(width, -1);
  if (leftBorder) box->get_style_context()->add_class("lumenar-picker-column-border");
  if (!title.empty()) box->pack_start(header(title, width), Gtk::PACK_SHRINK);
  // The title is packed outside the scroller and stays visible while the list moves.
  box->pack_start(scrolling(list), Gtk::PACK_EXPAND_WIDGET);
  return *box;
}

// onTap runs inside the button's clicked signal, so a handler that removes the item must defer
// that, as both handlers in fill() do.
Gtk::Widget& PassagePickerOverlay::item(const PassagePickerItem& item, const std::string& name,
                                        std::function<void()> onTap) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->get_style_context()->add_class("lumenar-picker-item");
  if (item.selected) button->get_style_context()->add_class("selected-item");
  auto* label = Gtk::make_managed<Gtk::Label>();
  // The label is escaped because a bare "&" or "<" in it would make the markup invalid.
  label->set_markup("<span weight=\"" + std::string(item.selected ? "600" : "400") + "\">" +
                    Glib::Markup::escape_text(item.label) + "</span>");
  label->set_xalign(0);
  label->set_line_wrap(true);
  // The two-line limit takes effect only with both wrapping and ellipsizing on. The one-character
  // maximum below keeps the label's natural width small, so a long name wraps within its column
  // instead of widening it.
  label->set_lines(2);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_max_width_chars(1);
  label->get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyMedium));
  button->add(*label);
  lifetime_.connect(button->signal_clicked(), std::move(onTap));
  return *button;
}

}  // namespace lumenar
