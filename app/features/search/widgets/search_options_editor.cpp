/*
 * Shows the options handed to update() and reports each change the user makes without applying it.
 * A menu entry or a chip calls optionsChanged_ with a copy of options_ in which one field differs;
 * options_ itself takes a new value only in update(), so the owner has to answer with an update()
 * before the menus build on the choice. The two menus and the scope button share claim_, and a
 * claim by one of them goes to all three through claimMenu(). For layout, the shown controls'
 * natural sizes go through one wrap function, both for the height asked for and for the placing.
 */
#include "features/search/widgets/search_options_editor.h"

#include <gtkmm/box.h>

#include <utility>

#include "core/widgets/kit_style.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/selectable_chip.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/providers/workspace_settings_provider.h"

namespace lumenar {

namespace {

constexpr int kMenuMinWidth = 160;
constexpr double kItemGap = 8;
constexpr double kLineGap = 4;

constexpr const char* kCss = R"(
.lumenar-search-option-button {
  min-height: 24px;
  padding: 4px 10px;
}
.lumenar-search-flag-chip {
  min-height: 24px;
  padding: 4px 8px;
  border-radius: 8px;
}
.lumenar-search-flag-chip:checked {
  background-image: none;
  background-color: @lumenar_primary_container;
  color: @lumenar_on_primary_container;
}
.lumenar-search-menu-item {
  padding: 8px 12px;
  border-radius: 0;
  border: none;
  background-image: none;
  background-color: transparent;
  box-shadow: none;
  color: @lumenar_on_surface;
}
.lumenar-search-menu-item:hover {
  background-color: alpha(@lumenar_on_surface, 0.08);
}
.lumenar-search-menu-item.selected {
  background-color: alpha(@lumenar_primary_container, 0.7);
  color: @lumenar_on_primary_container;
}
.lumenar-search-drop-down > box {
  padding: 4px 0;
}
)";

// The order is that of the chips in the row, and kFlags[i] belongs to chips_[i]. The two arrays
// must keep the same length, since the constructor and flagChip() index chips_ with positions from
// here.
constexpr std::array<SearchOptionFlag, 3> kFlags = {SearchOptionFlag::ignoreCase, SearchOptionFlag::ignoreAccents,
                                                    SearchOptionFlag::ignorePunctuation};

const char* flagName(SearchOptionFlag flag) {
  switch (flag) {
    case SearchOptionFlag::ignoreCase:
      return "search-flag-ignore-case";
    case SearchOptionFlag::ignoreAccents:
      return "search-flag-ignore-accents";
    case SearchOptionFlag::ignorePunctuation:
      return "search-flag-ignore-punctuation";
  }
  // Reached only by a value outside the cases above; kFlags holds none.
  return "";
}

// One entry of an option menu: its label, and on the current value the
// selected colours (and state, for assistive tools).
SelectableChip& menuItem(const std::string& label, bool selected, const std::string& name) {
  // Managed, so the entry is owned by the container it is packed into and goes away with the
  // menu's column.
  auto* item = Gtk::make_managed<SelectableChip>(label);
  item->set_name(name);
  item->set_relief(Gtk::RELIEF_NONE);
  item->get_style_context()->add_class("lumenar-search-menu-item");
  item->setSelected(selected);
  // An alignment of 0 puts the text at the start of the entry, so entries of different lengths
  // line up. A child that is not a label is left as it is.
  if (auto* text = dynamic_cast<Gtk::Label*>(item->get_child())) text->set_xalign(0);
  return *item;
}

}  // namespace

// The scope button takes its callbacks at construction, so the lambda first puts this row's claim
// and release into the caller's set, replacing whatever stood there. Until the first update(),
// options_ holds the default text options, from which a menu or chip can already build its next
// value.
SearchOptionsEditor::SearchOptionsEditor(lumenar::Container& container,
                                         std::function<void(const TextSearchOptions&)> optionsChanged,
                                         SearchScopeButtonCallbacks scope)
    : container_(container),
      optionsChanged_(std::move(optionsChanged)),
      options_(container.read(searchDefaultTextOptionsProvider)),
      scope_([this, scope]() mutable {
        scope.claim = [this](SearchOptionsMenuKind kind) { claimMenu(kind); };
        scope.release = [this](SearchOptionsMenuKind kind) { releaseMenu(kind); };
        return scope;
      }()) {
  installKitStylesheet("search-options-editor", kCss);
  set_name("search-options-editor");
  set_valign(Gtk::ALIGN_START);
  // Both drop-downs must exist before applyOpenOnHover() or claimMenu() runs, because those use
  // the pointers without a check.
  buildMenu(combine_, SearchOptionsMenuKind::combine, "search-combine-button");
  buildMenu(affix_, SearchOptionsMenuKind::affix, "search-affix-button");
  chipGroup_.set_spacing(4);
  for (std::size_t i = 0; i < kFlags.size(); ++i) {
    Gtk::ToggleButton& chip = chips_[i];
    chip.set_name(flagName(kFlags[i]));
    chip.get_style_context()->add_class("lumenar-search-flag-chip");
    const SearchOptionFlag flag = kFlags[i];
    lifetime_.connect(chip.signal_toggled(), [this, flag, &chip] {
      // update() sets the chips as well, and set_active() emits this signal when the state
      // changes. Without the test, each such change would be reported as the user's.
      if (syncing_) return;
      // The signal comes after the state has changed, so get_active() is already the new value.
      optionsChanged_(withSearchOptionFlag(options_, flag, chip.get_active()));
    });
    chipGroup_.pack_start(chip, Gtk::PACK_SHRINK);
  }
  // The order of these calls is the order in the row. The three chips go in as one item, so they
  // move to a further line together.
  addItem(combine_.button);
  addItem(affix_.button);
  addItem(chipGroup_);
  addItem(scope_);
  // The listener serves later changes, and the call after it applies the setting in force now. The
  // listener's argument is unused because applyOpenOnHover() reads the provider itself.
  lifetime_.hold(container_.listen(searchOptionsOpenOnHoverProvider, [this](bool) { applyOpenOnHover(); }));
  applyOpenOnHover();
}

// The exchange empties items_ before the first unparent(), so a layoutChildren() call that arrives
// during the loop gets an empty list.
SearchOptionsEditor::~SearchOptionsEditor() {
  // Before the members go: GTK asks the row for its children while each
  // control is destroyed (the accessibility tree does).
  for (Gtk::Widget* item : std::exchange(items_, {})) item->unparent();
}

// The child is a member that is parented directly, so each set_parent() here needs its unparent()
// in the destructor or in on_remove().
void SearchOptionsEditor::addItem(Gtk::Widget& child) {
  items_.push_back(&child);
  child.set_parent(*this);
}

// Hidden controls are included here; the size and placing methods go through shownItems() instead.
std::vector<Gtk::Widget*> SearchOptionsEditor::layoutChildren() { return items_; }

// The controls are members; GTK takes them out only while the row is
// destroyed.
void SearchOptionsEditor::on_remove(Gtk::Widget* child) {
  std::erase(items_, child);
  child->unparent();
}

// A hidden control takes neither room nor a gap. The order is kept, so one index serves this list,
// its sizes and the origins of the layout.
std::vector<Gtk::Widget*> SearchOptionsEditor::shownItems() const {
  std::vector<Gtk::Widget*> shown;
  for (Gtk::Widget* item : items_) {
    if (item->get_visible()) shown.push_back(item);
  }
  return shown;
}

std::vector<Size> SearchOptionsEditor::sizesOf(const std::vector<Gtk::Widget*>& items) const {
  return naturalSizesOf({items.begin(), items.end()});
}

void SearchOptionsEditor::preferredWidth(int& minimum, int& natural) const {
  const DesktopWrapWidths widths = desktopWrapWidths(sizesOf(shownItems()), kItemGap, kLineGap);
  minimum = static_cast<int>(widths.minimum);
  natural = static_cast<int>(widths.natural);
}

// Minimum and natural are equal, as a given width leads to one wrapped height. place() makes the
// same layout call, so the height asked for fits the lines it places.
void SearchOptionsEditor::preferredHeightFor(int width, int& minimum, int& natural) const {
  minimum = natural = static_cast<int>(desktopWrapLayout(sizesOf(shownItems()), width, kItemGap, kLineGap).size.height);
}

// Each control centred on its line's height.
void SearchOptionsEditor::place(const Gtk::Allocation& allocation) {
  const std::vector<Gtk::Widget*> shown = shownItems();
  const std::vector<Size> sizes = sizesOf(shown);
  const DesktopWrapLayout layout = desktopWrapLayout(sizes, allocation.get_width(), kItemGap, kLineGap);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    double lineHeight = 0;
    for (std::size_t j = 0; j < shown.size(); ++j) {
      // Controls with the same origin y are on one line. With heights 24 and 32 on a line,
      // lineHeight is 32 and the lower control moves down by (32 - 24) / 2 = 4.
      if (layout.origins[j].y == layout.origins[i].y) lineHeight = std::max(lineHeight, sizes[j].height);
    }
    // A control wider than the row is cut to it: 300 wide in a row of 200 gets 200.
    const double width = std::min(sizes[i].width, static_cast<double>(allocation.get_width()));
    Gtk::Allocation box(allocation.get_x() + static_cast<int>(layout.origins[i].x),
                        allocation.get_y() + static_cast<int>(layout.origins[i].y + (lineHeight - sizes[i].height) / 2),
                        static_cast<int>(width), static_cast<int>(sizes[i].height));
    shown[i]->size_allocate(box);
  }
}

void SearchOptionsEditor::buildMenu(OptionMenu& menu, SearchOptionsMenuKind kind, const char* name) {
  menu.button.set_name(name);
  menu.button.get_style_context()->add_class("lumenar-search-option-button");
  // The label is a member inside the button, so update() can change its text without making a new
  // widget, and fillMenu() can read it.
  menu.button.add(menu.label);
  // The hooks hold references to this row and to menu. Both outlive the drop-down, which menu
  // owns.
  menu.dropDown = std::make_unique<SearchDropDown>(
      menu.button, kind,
      SearchDropDownHooks{
          .claim = [this](SearchOptionsMenuKind k) { claimMenu(k); },
          .release = [this](SearchOptionsMenuKind k) { releaseMenu(k); },
          .place = {},
          .fill = [this, kind](Gtk::EventBox& panel) { fillMenu(panel, kind); },
          // From the keyboard, the current value takes the focus.
          .opened =
              [this, &menu] {
                // current is null when no entry was marked as selected, and then the focus stays
                // where it is.
                if (menu.dropDown->openedByKeys() && menu.current != nullptr) menu.current->grab_focus();
              },
          .closed = [&menu] { menu.current = nullptr; },
          .tabStops = {},
      });
}

void SearchOptionsEditor::fillMenu(Gtk::EventBox& panel, SearchOptionsMenuKind kind) {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_size_request(kMenuMinWidth, -1);
  OptionMenu& menu = kind == SearchOptionsMenuKind::combine ? combine_ : affix_;
  nameChipGroup(*column, menu.label.get_text());
  const auto add = [&](SelectableChip& item, bool selected, const TextSearchOptions& next) {
    // next is copied into the handler because the options passed to add() are temporaries that end
    // with that call.
    item.signal_clicked().connect([this, next, &menu] { chose(next, *menu.dropDown); });
    if (selected) menu.current = &item;
    column->pack_start(item, Gtk::PACK_SHRINK);
  };
  if (kind == SearchOptionsMenuKind::combine) {
    int i = 0;
    for (const auto& entry : searchCombineMenuEntries(l10n, options_)) {
      add(menuItem(entry.label, entry.selected, "search-combine-item-" + std::to_string(i++)), entry.selected,
          options_.withCombine(entry.value));
    }
  } else {
    int i = 0;
    for (const auto& entry : searchAffixMenuEntries(l10n, options_)) {
      add(menuItem(entry.label, entry.selected, "search-affix-item-" + std::to_string(i++)), entry.selected,
          options_.withAffix(entry.value));
    }
  }
  panel.add(*column);
}

// The menu closes after the choice has been reported; the panel (and the
// clicked entry) go on a later turn, outside the entry's own signal.
void SearchOptionsEditor::chose(const TextSearchOptions& options, SearchDropDown& menu) {
  optionsChanged_(options);
  // lifetime_ is the last member and so is destroyed before the drop-down that this reference
  // points to.
  lifetime_.idle([&menu] { menu.collapse(); });
}

// A kind that already holds the claim returns at once, so a repeated claim is not announced again.
// claim_ is replaced before the calls, so a release that comes back during them works on the new
// claim. If affix claims while combine is open, all three controls hear that affix is now the
// active one.
void SearchOptionsEditor::claimMenu(SearchOptionsMenuKind kind) {
  if (claim_.activeMenu == kind) return;
  claim_ = claim_.claim(kind);
  combine_.dropDown->activeMenuChanged(claim_);
  affix_.dropDown->activeMenuChanged(claim_);
  scope_.activeMenuChanged(claim_);
}

void SearchOptionsEditor::releaseMenu(SearchOptionsMenuKind kind) { claim_ = claim_.release(kind); }

void SearchOptionsEditor::applyOpenOnHover() {
  const bool onHover = container_.read(searchOptionsOpenOnHoverProvider);
  combine_.dropDown->setOpenOnHover(onHover);
  affix_.dropDown->setOpenOnHover(onHover);
  scope_.setOpenOnHover(onHover);
}

Gtk::ToggleButton& SearchOptionsEditor::flagChip(SearchOptionFlag flag) {
  for (std::size_t i = 0; i < kFlags.size(); ++i) {
    if (kFlags[i] == flag) return chips_[i];
  }
  // Only a flag missing from kFlags gets here, and a reference has to be returned.
  return chips_[0];
}

void SearchOptionsEditor::update(const TextSearchOptions& options, std::u16string query, std::vector<BibleBook> books,
                                 SelectableBookUids selectable) {
  // Stored first, since menu entries and chips derive their next value from it; an older copy
  // would bring back fields that have changed since.
  options_ = options;
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  combine_.label.set_text(searchCombineLabel(l10n, options.combine));
  affix_.label.set_text(searchAffixLabel(l10n, options.affix));
  // Covers set_active(), which emits its signal before it returns, so the chips' handlers stay
  // silent during the loop.
  syncing_ = true;
  for (const SearchOptionFlagChip& chip : searchOptionFlagChips(l10n, options)) {
    Gtk::ToggleButton& button = flagChip(chip.flag);
    // A button given a label makes a new label widget even when the text is
    // the same, and this runs at every keystroke.
    if (button.get_label().raw() != chip.label) button.set_label(chip.label);
    if (button.get_tooltip_text().raw() != chip.label) setTooltip(button, chip.label);
    button.set_active(chip.value);
  }
  syncing_ = false;
  scope_.update(l10n, std::move(query), std::move(books), std::move(selectable));
}

}  // namespace lumenar
