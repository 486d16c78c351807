#include "features/search/widgets/search_scope_button.h"

#include <gtkmm/grid.h>

#include "core/base/utf16.h"
#include "core/widgets/kit_style.h"

namespace lumenar {

namespace {

constexpr int kChipsPerRow = 3;
constexpr int kPanelWidth = 360;

constexpr const char* kCss = R"(
.lumenar-scope-chip {
  padding: 4px 6px;
  border-radius: 6px;
  border: 1px solid @lumenar_outline_variant;
  color: @lumenar_on_surface;
}
.lumenar-scope-chip.selected {
  background-color: alpha(@lumenar_primary_container, 0.7);
  color: @lumenar_on_primary_container;
  border-color: @lumenar_primary;
}
.lumenar-scope-chip.unselectable {
  color: alpha(@lumenar_on_surface, 0.38);
}
.lumenar-scope-preset.selected {
  background-image: none;
  background-color: alpha(@lumenar_primary_container, 0.7);
  color: @lumenar_on_primary_container;
}
.lumenar-scope-column-title {
  color: @lumenar_on_surface_variant;
  font-weight: bold;
}
)";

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
                          columnTitles_.clear();
                          set_size_request(-1, -1);
                          refreshLabel();
                          if (callbacks_.overlayExpandedChanged) callbacks_.overlayExpandedChanged(false);
                        },
                }) {
  installKitStylesheet("search-scope-button", kCss);
  set_name("search-scope-button");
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

void SearchScopeButton::fillPanel(Gtk::EventBox& panel) {
  state_ = edits().open(state_, get_allocated_width() > 1 ? std::optional<double>(get_allocated_width())
                                                          : std::nullopt);
  // The button keeps its width while the picker is open.
  if (state_.openButtonWidth) set_size_request(static_cast<int>(*state_.openButtonWidth), -1);
  const ScopePickerContent content =
      scopePickerContent(*l10n_, edits().activeSelection(state_), books_, selectable_);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_name("search-scope-picker");
  column->set_border_width(8);
  column->set_size_request(kPanelWidth, -1);
  auto* presetRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  for (const ScopePresetChip& preset : content.presets) {
    auto* button = Gtk::make_managed<Gtk::Button>(preset.label);
    button->get_style_context()->add_class("lumenar-scope-preset");
    button->set_name(std::string("search-scope-preset-") + (preset.kind == SearchScopeKind::all  ? "all"
                                                            : preset.kind == SearchScopeKind::ot ? "ot"
                                                                                                 : "nt"));
    const SearchScopeKind kind = preset.kind;
    button->signal_clicked().connect([this, kind] { apply(edits().preset(state_, kind)); });
    presetRow->pack_start(*button, Gtk::PACK_SHRINK);
    presets_.push_back({kind, button});
  }
  column->pack_start(*presetRow, Gtk::PACK_SHRINK);
  auto* testaments = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  testaments->set_homogeneous(true);
  for (const ScopeBookColumn* books : {&content.oldTestament, &content.newTestament}) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    auto* title = Gtk::make_managed<Gtk::Label>(books->title);
    title->set_xalign(0);
    title->get_style_context()->add_class("lumenar-scope-column-title");
    columnTitles_.push_back(title);
    box->pack_start(*title, Gtk::PACK_SHRINK);
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(4);
    grid->set_column_spacing(4);
    grid->set_column_homogeneous(true);
    int index = 0;
    for (const ScopeBookChip& chip : books->books) {
      auto* label = Gtk::make_managed<Gtk::Label>(utf16ToUtf8(chip.label));
      label->set_name("search-scope-book-" + std::to_string(chip.uid));
      label->get_style_context()->add_class("lumenar-scope-chip");
      label->set_ellipsize(Pango::ELLIPSIZE_END);
      grid->attach(*label, index % kChipsPerRow, index / kChipsPerRow);
      chips_.push_back({chip.uid, label});
      ++index;
    }
    box->pack_start(*grid, Gtk::PACK_SHRINK);
    testaments->pack_start(*box);
  }
  column->pack_start(*testaments, Gtk::PACK_SHRINK);
  panel.add(*column);
  panel.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  // The chips are labels without windows of their own, so every press,
  // motion and release over the books reaches the panel, which finds the
  // chip under the pointer itself (the pressed widget keeps the pointer).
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
      if (chip.kind == preset.kind) setClass(*preset.button, "selected", chip.selected);
    }
  }
  for (const ScopeBookColumn* column : {&content.oldTestament, &content.newTestament}) {
    for (const ScopeBookChip& book : column->books) {
      for (const Chip& chip : chips_) {
        if (chip.uid != book.uid) continue;
        setClass(*chip.label, "selected", book.selected);
        setClass(*chip.label, "unselectable", !book.selectable);
      }
    }
  }
}

Gtk::Widget* SearchScopeButton::chipOf(std::int64_t uid) {
  for (const Chip& chip : chips_) {
    if (chip.uid == uid) return chip.label;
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

// The chip under the pointer, from its position on the screen: while the
// button is held the events come from the panel's window whatever lies
// under the pointer, and presses on the presets from their own windows.
std::optional<std::int64_t> SearchScopeButton::bookAt(double rootX, double rootY) {
  Gtk::EventBox* panel = dropDown_.panel();
  if (!panel || !panel->get_window()) return std::nullopt;
  for (const Chip& chip : chips_) {
    Glib::RefPtr<Gdk::Window> window = chip.label->get_window();
    if (!window) continue;
    int originX = 0;
    int originY = 0;
    window->get_origin(originX, originY);
    // A label draws on its parent's window: its allocation is in that
    // window's coordinates.
    const Gtk::Allocation box = chip.label->get_allocation();
    const double x = rootX - originX - box.get_x();
    const double y = rootY - originY - box.get_y();
    if (x >= 0 && y >= 0 && x < box.get_width() && y < box.get_height()) return chip.uid;
  }
  return std::nullopt;
}

bool SearchScopeButton::panelPressed(GdkEventButton* event) {
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return false;
  const std::optional<std::int64_t> uid = bookAt(event->x_root, event->y_root);
  if (!uid) return false;
  apply(edits().bookPressed(state_, *uid, (event->state & GDK_SHIFT_MASK) != 0));
  return true;
}

bool SearchScopeButton::panelMoved(GdkEventMotion* event) {
  if (!state_.dragging) return false;
  if (const std::optional<std::int64_t> uid = bookAt(event->x_root, event->y_root)) apply(edits().bookEntered(state_, *uid));
  return true;
}

bool SearchScopeButton::panelReleased(GdkEventButton* event) {
  if (event->button != 1 || !state_.dragging) return false;
  apply(edits().pointerReleased(state_));
  return true;
}

}  // namespace lumenar
