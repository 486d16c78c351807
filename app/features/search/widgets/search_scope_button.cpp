#include "features/search/widgets/search_scope_button.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/fixed.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

#include <algorithm>
#include <cmath>

#include "core/base/utf16.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/selectable_chip.h"

namespace lumenar {

namespace {

constexpr int kPresetGap = 6;
constexpr int kChipGap = 4;
// Finer than any chip and gap, so that a sweep passes over none unseen.
constexpr double kSweepStep = 2;
constexpr int kPanelPadding = 8;
constexpr int kColumnGap = 8;
// The least height of the books' scrolling area, however little room the
// window leaves below the button.
constexpr double kLeastBooksHeight = 48;
// What a chip adds to its text: the presets' button padding, and the book
// chips' padding and border of the stylesheet below.
constexpr double kPresetChipExtra = 16;
constexpr double kBookChipExtra = 14;

constexpr const char* kCss = R"(
button.lumenar-scope-chip {
  padding: 4px 6px;
  min-height: 0;
  min-width: 0;
  border-radius: 6px;
  border: 1px solid @lumenar_outline_variant;
  background-image: none;
  background-color: transparent;
  box-shadow: none;
  text-shadow: none;
  transition: none;
  color: @lumenar_on_surface;
}
button.lumenar-scope-chip:hover {
  background-color: alpha(@lumenar_on_surface, 0.08);
}
button.lumenar-scope-chip.selected {
  background-color: alpha(@lumenar_primary_container, 0.7);
  color: @lumenar_on_primary_container;
  border-color: @lumenar_primary;
}
button.lumenar-scope-chip.unselectable, button.lumenar-scope-chip.unselectable label {
  color: alpha(@lumenar_on_surface, 0.38);
}
.lumenar-scope-preset.selected {
  background-image: none;
  background-color: alpha(@lumenar_primary_container, 0.7);
  color: @lumenar_on_primary_container;
}
button.lumenar-scope-button.open {
  background-image: none;
  background-color: alpha(@lumenar_primary_container, 0.35);
}
.lumenar-scope-column-title {
  color: @lumenar_on_surface_variant;
  font-weight: bold;
}
)";

// Chips in rows as a wrapping flow lays them out, all children of one
// parent (a group of chips is one list for assistive tools and the arrow
// keys): each as wide as its width, the rows as tall as the tallest chip's
// styled height, `gap` apart both ways.
class ChipFlow : public Gtk::Fixed {
 public:
  ChipFlow(const std::vector<Gtk::Widget*>& items, const std::vector<double>& widths, double available, int gap)
      : items_(items), rows_(wrapIntoRows(widths, available, gap)), available_(static_cast<int>(available)),
        gap_(gap) {
    for (double width : widths) widths_.push_back(static_cast<int>(std::ceil(width)));
    for (Gtk::Widget* item : items_) put(*item, 0, 0);
  }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override { minimum = natural = available_; }

  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    const int rows = static_cast<int>(rows_.size());
    minimum = natural = rows == 0 ? 0 : rows * rowHeight() + (rows - 1) * gap_;
  }

  void on_size_allocate(Gtk::Allocation& allocation) override {
    set_allocation(allocation);
    const int height = rowHeight();
    std::size_t next = 0;
    int y = allocation.get_y();
    for (std::size_t count : rows_) {
      int x = allocation.get_x();
      for (std::size_t i = 0; i < count; ++i, ++next) {
        Gtk::Allocation place(x, y, widths_[next], height);
        items_[next]->size_allocate(place);
        x += widths_[next] + gap_;
      }
      y += height + gap_;
    }
  }

 private:
  int rowHeight() const {
    int height = 0;
    for (const Gtk::Widget* item : items_) {
      int minimum = 0;
      int natural = 0;
      item->get_preferred_height(minimum, natural);
      height = std::max(height, natural);
    }
    return height;
  }

  std::vector<Gtk::Widget*> items_;
  std::vector<int> widths_;
  std::vector<std::size_t> rows_;
  int available_;
  int gap_;
};

// The presets' rows, each a horizontal box, `gap` apart both ways.
Gtk::Box& rowsOf(const std::vector<Gtk::Widget*>& items, const std::vector<double>& widths, double available,
                 int gap) {
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  std::size_t next = 0;
  for (std::size_t count : wrapIntoRows(widths, available, gap)) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, gap);
    for (std::size_t i = 0; i < count; ++i) row->pack_start(*items[next++], Gtk::PACK_SHRINK);
    rows->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return *rows;
}

bool isActivationKey(guint keyval) {
  return keyval == GDK_KEY_space || keyval == GDK_KEY_KP_Space || keyval == GDK_KEY_Return ||
         keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

void setClass(Gtk::Widget& widget, const char* name, bool on) {
  if (on) {
    widget.get_style_context()->add_class(name);
  } else {
    widget.get_style_context()->remove_class(name);
  }
}

}  // namespace

SearchScopeButton::SearchScopeButton(SearchScopeButtonCallbacks callbacks)
    : callbacks_(std::move(callbacks)),
      dropDown_(*this, SearchOptionsMenuKind::scope,
                SearchDropDownHooks{
                    .claim = callbacks_.claim,
                    .release = callbacks_.release,
                    .place = [this](const Gdk::Rectangle& button, int width, int height) {
                      return placePanel(button, width, height);
                    },
                    .fill = [this](Gtk::EventBox& panel) { fillPanel(panel); },
                    .opened =
                        [this] {
                          if (callbacks_.overlayExpandedChanged) callbacks_.overlayExpandedChanged(true);
                        },
                    .closed =
                        [this] {
                          // A sweep still running ends without committing;
                          // the query keeps what was picked.
                          state_ = ScopePickerEdits::close();
                          chips_.clear();
                          presets_.clear();
                          currentChips_ = {};
                          columnTitles_.clear();
                          booksArea_ = nullptr;
                          set_size_request(static_cast<int>(kScopeButtonMinWidth), -1);
                          get_style_context()->remove_class("open");
                          refreshLabel();
                          if (callbacks_.overlayExpandedChanged) callbacks_.overlayExpandedChanged(false);
                        },
                    .tabStops = [this] { return panelTabStops(); },
                }) {
  installKitStylesheet("search-scope-button", kCss);
  set_name("search-scope-button");
  get_style_context()->add_class("lumenar-scope-button");
  set_size_request(static_cast<int>(kScopeButtonMinWidth), -1);
  add(label_);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  set_no_show_all(true);
}

void SearchScopeButton::update(const AppLocalizations& l10n, std::u16string query, std::vector<BibleBook> books,
                               SelectableBookUids selectable) {
  l10n_.emplace(l10n);
  query_ = std::move(query);
  books_ = std::move(books);
  selectable_ = std::move(selectable);
  if (!scopeButtonVisible(books_)) {
    dropDown_.collapse();
    hide();
    return;
  }
  label_.show();
  show();
  refreshLabel();
  refreshPanel();
}

void SearchScopeButton::refreshLabel() {
  if (!l10n_) return;
  label_.set_text(searchScopeButtonLabel(*l10n_, edits().activeSelection(state_), books_));
}

// The panel's width and placement below the button, from the preset
// labels as the body text sets them on one line.
double SearchScopeButton::textWidth(const std::string& text) {
  int width = 0;
  int height = 0;
  create_pango_layout(text)->get_pixel_size(width, height);
  return width;
}

int SearchScopeButton::placePanel(const Gdk::Rectangle& button, int windowWidth, int windowHeight) {
  ScopeOverlayGeometry geometry{
      .buttonX = static_cast<double>(button.get_x()),
      .buttonY = static_cast<double>(button.get_y()),
      .buttonWidth = static_cast<double>(button.get_width()),
      .buttonHeight = static_cast<double>(button.get_height()),
      .windowWidth = static_cast<double>(windowWidth),
      .windowHeight = static_cast<double>(windowHeight),
  };
  if (l10n_) {
    const ScopePickerContent content = scopePickerContent(*l10n_, edits().activeSelection(state_), books_, selectable_);
    for (std::size_t i = 0; i < content.presets.size() && i < 3; ++i) {
      geometry.presetTextWidths[i] = textWidth(content.presets[i].label);
    }
  }
  layout_ = layoutScopeOverlay(geometry);
  const double left = layout_.alignLeft ? button.get_x() + layout_.offsetX
                                        : button.get_x() + button.get_width() - layout_.width;
  return static_cast<int>(left);
}

void SearchScopeButton::fillPanel(Gtk::EventBox& panel) {
  state_ = edits().open(state_, get_allocated_width() > 1 ? std::optional<double>(get_allocated_width())
                                                          : std::nullopt);
  // The button keeps its width while the picker is open.
  if (state_.openButtonWidth) set_size_request(static_cast<int>(*state_.openButtonWidth), -1);
  get_style_context()->add_class("open");
  const ScopePickerContent content =
      scopePickerContent(*l10n_, edits().activeSelection(state_), books_, selectable_);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, kPresetGap);
  column->set_name("search-scope-picker");
  column->set_size_request(static_cast<int>(layout_.width), -1);
  std::vector<Gtk::Widget*> presetChips;
  std::vector<double> presetWidths;
  for (const ScopePresetChip& preset : content.presets) {
    auto* button = Gtk::make_managed<SelectableChip>(preset.label);
    button->get_style_context()->add_class("lumenar-scope-preset");
    button->set_name(std::string("search-scope-preset-") + (preset.kind == SearchScopeKind::all  ? "all"
                                                            : preset.kind == SearchScopeKind::ot ? "ot"
                                                                                                 : "nt"));
    const SearchScopeKind kind = preset.kind;
    button->signal_clicked().connect([this, kind] { apply(edits().preset(state_, kind)); });
    presetChips.push_back(button);
    presetWidths.push_back(textWidth(preset.label) + kPresetChipExtra);
    presets_.push_back({kind, button});
  }
  Gtk::Box& presetRows = rowsOf(presetChips, presetWidths, layout_.width - 2 * kPanelPadding, kPresetGap);
  presetRows.set_margin_start(kPanelPadding);
  presetRows.set_margin_end(kPanelPadding);
  presetRows.set_margin_top(kPanelPadding);
  column->pack_start(presetRows, Gtk::PACK_SHRINK);

  auto* testaments = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, kColumnGap);
  testaments->set_homogeneous(true);
  const int columnWidth = std::max(1, static_cast<int>(layout_.columnWidth));
  int columnIndex = 0;
  for (const ScopeBookColumn* books : {&content.oldTestament, &content.newTestament}) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, kChipGap);
    auto* title = Gtk::make_managed<Gtk::Label>(books->title);
    title->set_xalign(0);
    title->get_style_context()->add_class("lumenar-scope-column-title");
    columnTitles_.push_back(title);
    box->pack_start(*title, Gtk::PACK_SHRINK);
    std::vector<Gtk::Widget*> bookChips;
    std::vector<double> bookWidths;
    for (const ScopeBookChip& chip : books->books) {
      const std::string text = utf16ToUtf8(chip.label);
      auto* button = Gtk::make_managed<SelectableChip>(text);
      if (auto* label = dynamic_cast<Gtk::Label*>(button->get_child())) label->set_ellipsize(Pango::ELLIPSIZE_END);
      // A label longer than the column is cut with an ellipsis there.
      const double width = std::min<double>(textWidth(text) + kBookChipExtra, columnWidth);
      button->set_name("search-scope-book-" + std::to_string(chip.uid));
      button->get_style_context()->add_class("lumenar-scope-chip");
      // The picker's own pointer rules, not a button's click: presses and
      // motions over the books go to the panel, which follows sweeps.
      button->letPointerThrough();
      const std::int64_t uid = chip.uid;
      button->signal_key_press_event().connect([this, uid](GdkEventKey* e) { return chipKeyPressed(uid, e); },
                                               false);
      button->signal_focus_in_event().connect([this, columnIndex, button](GdkEventFocus*) {
        currentChips_[columnIndex] = button;
        return false;
      });
      bookChips.push_back(button);
      bookWidths.push_back(width);
      chips_.push_back({chip.uid, columnIndex, button});
    }
    auto& flow = *Gtk::make_managed<ChipFlow>(bookChips, bookWidths, columnWidth, kChipGap);
    nameChipGroup(flow, books->title);
    box->pack_start(flow, Gtk::PACK_SHRINK);
    testaments->pack_start(*box);
    ++columnIndex;
  }
  // Presses, motions and releases over the books reach the viewport's
  // window and go up to the panel, which finds the chip under the pointer
  // itself (the pressed window keeps the pointer).
  auto* viewport = Gtk::make_managed<Gtk::Viewport>(Gtk::Adjustment::create(0, 0, 0), Gtk::Adjustment::create(0, 0, 0));
  viewport->set_shadow_type(Gtk::SHADOW_NONE);
  viewport->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  viewport->add(*testaments);
  booksArea_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  booksArea_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  booksArea_->set_propagate_natural_height(true);
  // The card stays within its room below the button, whatever the presets'
  // real height.
  int presetsMinimum = 0;
  int presetsHeight = 0;
  presetRows.get_preferred_height(presetsMinimum, presetsHeight);
  const double room = layout_.maxHeight - (kPanelPadding + presetsHeight + kPresetGap + kPanelPadding);
  booksArea_->set_max_content_height(
      static_cast<int>(std::max(std::min(layout_.booksMaxHeight, room), kLeastBooksHeight)));
  booksArea_->set_margin_start(kPanelPadding);
  booksArea_->set_margin_end(kPanelPadding);
  booksArea_->set_margin_bottom(kPanelPadding);
  booksArea_->add(*viewport);
  // The chip that takes the keyboard's focus scrolls into view.
  testaments->set_focus_vadjustment(booksArea_->get_vadjustment());
  column->pack_start(*booksArea_, Gtk::PACK_SHRINK);
  panel.add(*column);
  panel.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  panel.signal_button_press_event().connect([this](GdkEventButton* e) { return panelPressed(e); }, false);
  panel.signal_motion_notify_event().connect([this](GdkEventMotion* e) { return panelMoved(e); }, false);
  panel.signal_button_release_event().connect([this](GdkEventButton* e) { return panelReleased(e); }, false);
  refreshPanel();
}

void SearchScopeButton::refreshPanel() {
  if (chips_.empty() || !l10n_) return;
  const ScopePickerContent content =
      scopePickerContent(*l10n_, edits().activeSelection(state_), books_, selectable_);
  for (const Preset& preset : presets_) {
    for (const ScopePresetChip& chip : content.presets) {
      if (chip.kind == preset.kind) preset.button->setSelected(chip.selected);
    }
  }
  for (const ScopeBookColumn* column : {&content.oldTestament, &content.newTestament}) {
    for (const ScopeBookChip& book : column->books) {
      for (const Chip& chip : chips_) {
        if (chip.uid != book.uid) continue;
        chip.button->setSelected(book.selected);
        setClass(*chip.button, "unselectable", !book.selectable);
        // Neither the pointer nor the keyboard can choose it.
        chip.button->set_sensitive(book.selectable);
      }
    }
  }
}

// Space or Enter on a book toggles it, with Shift the range from the last
// book toggled.
bool SearchScopeButton::chipKeyPressed(std::int64_t uid, GdkEventKey* event) {
  const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
  if (!isActivationKey(event->keyval) || (mods != 0 && mods != GDK_SHIFT_MASK)) return false;
  apply(edits().bookToggled(state_, uid, mods == GDK_SHIFT_MASK));
  return true;
}

// Tab goes round the presets and the two testaments, each testament one
// stop: the book last focused there, else its first chosen book, else its
// first that can be chosen.
std::vector<Gtk::Widget*> SearchScopeButton::panelTabStops() {
  std::vector<Gtk::Widget*> stops;
  for (const Preset& preset : presets_) stops.push_back(preset.button);
  for (int column = 0; column < 2; ++column) {
    SelectableChip* current = currentChips_[column];
    if (current == nullptr || !current->is_sensitive()) {
      current = nullptr;
      for (const Chip& chip : chips_) {
        if (chip.column != column || !chip.button->is_sensitive()) continue;
        if (current == nullptr || (chip.button->selected() && !current->selected())) current = chip.button;
        if (current->selected()) break;
      }
    }
    if (current != nullptr) stops.push_back(current);
  }
  return stops;
}

Gtk::Widget* SearchScopeButton::chipOf(std::int64_t uid) {
  for (const Chip& chip : chips_) {
    if (chip.uid == uid) return chip.button;
  }
  return nullptr;
}

void SearchScopeButton::apply(const ScopePickerStep& step) {
  state_ = step.state;
  if (step.rewrittenQuery) {
    query_ = *step.rewrittenQuery;
    if (callbacks_.queryRewritten) callbacks_.queryRewritten(*step.rewrittenQuery);
  }
  refreshLabel();
  refreshPanel();
  if (step.commit && callbacks_.pickCommitted) callbacks_.pickCommitted();
}

// The chips from their positions on the screen, through the toplevel
// window's place on it (a widget's own window may be its parent's, or a
// scrolled one): while the button is held the events come from the window
// that was pressed whatever lies under the pointer, and presses on the
// presets from their own windows. Only the books' visible area counts.
SearchScopeButton::ChipPlaces SearchScopeButton::chipPlaces() {
  ChipPlaces places;
  Gtk::EventBox* panel = dropDown_.panel();
  if (!panel || !panel->get_window() || !booksArea_) return places;
  // The toplevel's place on the screen is asked of the display once.
  Gtk::Widget* top = booksArea_->get_toplevel();
  if (!top || !top->get_window()) return places;
  int originX = 0;
  int originY = 0;
  top->get_window()->get_origin(originX, originY);
  const auto placeOf = [&](Gtk::Widget& widget) -> std::optional<Rect> {
    int x = 0;
    int y = 0;
    if (!widget.translate_coordinates(*top, 0, 0, x, y)) return std::nullopt;
    return Rect{static_cast<double>(originX + x), static_cast<double>(originY + y),
                static_cast<double>(widget.get_allocated_width()), static_cast<double>(widget.get_allocated_height())};
  };
  const std::optional<Rect> area = placeOf(*booksArea_);
  if (!area) return places;
  places.area = *area;
  for (const Chip& chip : chips_) {
    if (const std::optional<Rect> box = placeOf(*chip.button)) places.chips.emplace_back(chip.uid, *box);
  }
  return places;
}

std::optional<std::int64_t> SearchScopeButton::ChipPlaces::bookAt(double rootX, double rootY) const {
  if (!area.contains({rootX, rootY})) return std::nullopt;
  for (const auto& [uid, box] : chips) {
    if (box.contains({rootX, rootY})) return uid;
  }
  return std::nullopt;
}

// Any button picks: a book chip is not a control whose other buttons mean
// something else.
bool SearchScopeButton::panelPressed(GdkEventButton* event) {
  if (event->type != GDK_BUTTON_PRESS) return false;
  const std::optional<std::int64_t> uid = bookAt(event->x_root, event->y_root);
  if (!uid) return false;
  sweptTo_ = {event->x_root, event->y_root};
  apply(edits().bookPressed(state_, *uid, (event->state & GDK_SHIFT_MASK) != 0));
  return true;
}

// Every chip on the way from the last point is entered, in order, however
// far the pointer went since.
bool SearchScopeButton::panelMoved(GdkEventMotion* event) {
  if (!state_.dragging) return false;
  const ChipPlaces places = chipPlaces();
  const Point to{event->x_root, event->y_root};
  for (const Point& point : sweepPointsBetween(sweptTo_, to, kSweepStep)) {
    if (!state_.dragging) break;
    if (const std::optional<std::int64_t> uid = places.bookAt(point.x, point.y)) {
      apply(edits().bookEntered(state_, *uid));
    }
  }
  sweptTo_ = to;
  return true;
}

bool SearchScopeButton::panelReleased(GdkEventButton* event) {
  if (!state_.dragging || event->type != GDK_BUTTON_RELEASE) return false;
  apply(edits().pointerReleased(state_));
  return true;
}

}  // namespace lumenar
