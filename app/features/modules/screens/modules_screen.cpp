/*
 * Builds the module manager page and its dialogs from the state that the providers publish.
 * update() picks the loading, error or module page, and updateRows() sorts the rows and gives the
 * table and the stacked list functions that make row widgets on demand. A sort choice leads back
 * through update(), while a new width or row count leads to chooseLayout(). A row's button calls
 * runAction(), which asks before a removal, starts the work on the notifier and shows a failure in
 * a dialog; the listeners redraw the page when the state changes.
 */
#include "features/modules/screens/modules_screen.h"

#include <gtkmm/cssprovider.h>
#include <glibmm/markup.h>
#include <gtkmm/image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "core/base/error.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/theme/model/hct.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/desktop_popup_menu.h"
#include "core/widgets/dialog_body_text.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/theme_color_scheme.h"
#include "core/widgets/wrap_box.h"
#include "features/modules/providers/modules_provider.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

namespace {

// Shared by the spinner and the error text, so the page asks for the same height in both states.
constexpr int kStatusAreaHeight = 184;
// One width for the captions of a stacked row, so that their values start at the same x.
constexpr int kStackedFieldLabelWidth = 72;

// The switch has no default, so a compiler can warn when a kind is added. A value outside the enum
// falls through to the Bible label.
const std::string& kindLabel(const AppLocalizations& l10n, ModuleKind kind) {
  switch (kind) {
    case ModuleKind::bible:
      return l10n.modulesKindBible();
    case ModuleKind::bibleBooks:
      return l10n.modulesKindBibleBooks();
    case ModuleKind::bibleNotes:
      return l10n.modulesKindBibleNotes();
  }
  return l10n.modulesKindBible();
}

// Names the columns in the sort menu and on its button. As in kindLabel, the line after the switch
// only serves values outside the enum.
const std::string& sortColumnLabel(const AppLocalizations& l10n, ModuleManagerSortColumn column) {
  switch (column) {
    case ModuleManagerSortColumn::name:
      return l10n.modulesColumnName();
    case ModuleManagerSortColumn::language:
      return l10n.modulesColumnLanguage();
    case ModuleManagerSortColumn::kind:
      return l10n.modulesColumnKind();
    case ModuleManagerSortColumn::version:
      return l10n.modulesColumnVersion();
    case ModuleManagerSortColumn::size:
      return l10n.modulesColumnSize();
  }
  return l10n.modulesColumnName();
}

// The kind's base colour with its hue turned halfway toward the primary
// colour's, by at most 15 degrees, chroma and tone kept.
Color moduleKindChipColor(ModuleKind kind, Color primary) {
  Color base{0xFFC8E6C9};
  if (kind == ModuleKind::bibleBooks) base = Color{0xFFFFE0B3};
  if (kind == ModuleKind::bibleNotes) base = Color{0xFFE1BEE7};
  const Hct from = Hct::fromColor(base);
  const Hct to = Hct::fromColor(primary);
  // The signed shortest way round the hue circle. From 350 to 10: 10 - 350 + 540 = 200, less 180
  // gives 20, where a plain subtraction would give -340 and turn the wrong way.
  double difference = std::fmod(to.hue() - from.hue() + 540.0, 360.0) - 180.0;
  const double turn = std::clamp(difference * 0.5, -15.0, 15.0);
  // Adding 360 keeps the fmod argument from going negative: a hue of 5 turned by -15 becomes 350.
  // In the example above, 350 turned by 10 becomes 0.
  return Hct::from(std::fmod(from.hue() + turn + 360.0, 360.0), from.chroma(), from.tone()).toColor();
}

Gtk::Label& smallLabel(const std::string& text, bool muted) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  // The text is escaped because it goes into Pango markup, where a "&" or "<" in a name would
  // break the label.
  label->set_markup("<small>" + Glib::Markup::escape_text(text) + "</small>");
  label->set_xalign(0);
  if (muted) label->get_style_context()->add_class("dim-label");
  return *label;
}

// The text or symbolic-icon colour of a widget.
void tintIcon(Gtk::Widget& widget, Color color, double opacity = 1.0) {
  Gdk::RGBA rgba;
  // The channels run from 0 to 255 and RGBA wants 0 to 1.
  rgba.set_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, opacity);
  auto provider = Gtk::CssProvider::create();
  // gdk_rgba_to_string writes its numbers the C way in every locale.
  provider->load_from_data("* { color: " + rgba.to_string() + "; }");
  // The provider is added to this widget's own style context, and application priority puts it
  // above the theme. A second call would add another provider, so this suits widgets that are
  // tinted once after being made.
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

constexpr Color kChipInk{0xFF1C1B1F};

// A small rounded label on its kind's chip colour.
class ModuleKindChip : public Gtk::Label {
 public:
  // Bold is used for the row's own kind, and the plain form for chips that name linked modules.
  ModuleKindChip(const std::string& text, ModuleKind kind, bool bold) : kind_(kind) {
    set_markup(std::string(bold ? "<small><span weight=\"600\">" : "<small>") + Glib::Markup::escape_text(text) +
               (bold ? "</span></small>" : "</small>"));
    set_halign(Gtk::ALIGN_START);
    set_valign(Gtk::ALIGN_CENTER);
    set_margin_top(2);
    set_margin_bottom(2);
    // Room between the text and the edge of the background that on_draw paints.
    set_padding(8, 2);
    // The chip colours are light in both brightnesses: the theme's text
    // colour would vanish on them in the dark one, so the text keeps a dark
    // ink.
    tintIcon(*this, kChipInk);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // Read at drawing time and not stored, so a new primary colour shows at the next redraw.
    const ColorScheme scheme = themeColorSchemeOf(*this);
    setCairoSource(cr, moduleKindChipColor(kind_, scheme.primary));
    roundedRectanglePath(cr, 0, 0, get_allocated_width(), get_allocated_height(), 6);
    cr->fill();
    // The label draws last, so its text lies on top of the filled shape.
    return Gtk::Label::on_draw(cr);
  }

 private:
  ModuleKind kind_;
};

// The size with its unit in the smaller label style; "—" plainly.
Gtk::Label& sizeText(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  // The last blank divides number and unit: "12.4 MB" becomes "12.4" at normal size and " MB" in
  // small type, the blank going with the unit.
  const std::size_t blank = text.rfind(' ');
  if (blank == std::string::npos) {
    label->set_text(text);
  } else {
    label->set_markup(Glib::Markup::escape_text(text.substr(0, blank)) + "<small>" +
                      Glib::Markup::escape_text(text.substr(blank)) + "</small>");
  }
  label->set_xalign(0);
  return *label;
}

}  // namespace

namespace {

// One row's widgets, remade whenever the state changes (they hold nothing).
struct RowParts {
  // The fields follow the order of columns(). These are managed widgets without a parent yet, so
  // one set of parts serves one row in one layout.
  Gtk::Widget* nameBlock = nullptr;
  Gtk::Label* language = nullptr;
  Gtk::Widget* kindChip = nullptr;
  Gtk::Label* version = nullptr;
  Gtk::Widget* size = nullptr;
  Gtk::Widget* action = nullptr;
};

}  // namespace

ModulesScreen::ModulesScreen(lumenar::Container& container, bool /*embedded*/)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), l10n_(container.read(effectiveUiLocaleProvider)) {
  set_name("modules-screen");

  bannerText_.set_text(l10n_.modulesCatalogBanner());
  bannerText_.set_xalign(0);
  bannerText_.set_line_wrap(true);
  retry_.set_label(l10n_.modulesRetry());
  retry_.set_name("modules-retry");
  banner_.set_name("modules-catalog-banner");
  banner_.get_style_context()->add_class("lumenar-editor-error-strip");
  banner_.set_margin_start(16);
  banner_.set_margin_end(16);
  banner_.set_margin_top(8);
  banner_.set_margin_bottom(8);
  banner_.pack_start(bannerText_, Gtk::PACK_EXPAND_WIDGET);
  banner_.pack_start(retry_, Gtk::PACK_SHRINK);
  // A show_all on the page passes the banner by, so it cannot appear by accident; update() alone
  // decides. Since show_all also skips the banner's children, update() has to show those too.
  banner_.set_no_show_all(true);
  pack_start(banner_, Gtk::PACK_SHRINK);

  loading_.set_size_request(-1, kStatusAreaHeight);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  loading_.pack_start(spinner_, Gtk::PACK_EXPAND_WIDGET);
  stateError_.set_text(l10n_.modulesActionFailedText());
  stateError_.set_name("modules-state-error");
  stateError_.set_size_request(-1, kStatusAreaHeight);
  stateError_.set_line_wrap(true);
  stateError_.set_justify(Gtk::JUSTIFY_CENTER);

  table_ = Gtk::make_managed<DesktopSortTable<ModuleManagerSortColumn>>(columns(), sort_.sortColumn, sort_.ascending);
  table_->set_name("modules-table");
  empty_ = Gtk::make_managed<Gtk::Label>(l10n_.modulesEmpty());
  empty_->set_name("modules-empty");
  table_->setEmptyContent(empty_);
  lifetime_.connect(table_->signalSort(), [this](ModuleManagerSortColumn column) { toggleSort(column); });

  sortMenu_.set_name("module-sort-menu");
  sortMenu_.set_relief(Gtk::RELIEF_NONE);
  sortMenu_.set_halign(Gtk::ALIGN_START);
  sortMenu_.set_margin_start(8);
  stackedPage_.set_name("modules-stacked");
  stackedPage_.pack_start(sortMenu_, Gtk::PACK_SHRINK);
  stackedPage_.pack_start(stackedRows_, Gtk::PACK_EXPAND_WIDGET);
  lifetime_.connect(sortMenu_.signal_clicked(), [this] { openSortMenu(); });

  layouts_.add(*table_, "table");
  layouts_.add(stackedPage_, "stacked");
  // A stack is homogeneous by default and asks for the size of its largest page. Turned off, the
  // hidden layout no longer dictates the size of the visible one.
  layouts_.set_homogeneous(false);
  layouts_.set_vhomogeneous(false);
  content_.add(loading_, "loading");
  content_.add(stateError_, "error");
  content_.add(layouts_, "modules");
  content_.set_vhomogeneous(false);
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*Gtk::make_managed<DesktopManagementBottomWiggle>(), Gtk::PACK_SHRINK);

  lifetime_.connect(retry_.signal_clicked(), [this] {
    // The result is ignored here because a failed fetch is shown from the state: update() reads
    // its catalogError and keeps the banner up.
    container_.notifier(moduleManagerProvider).refreshCatalog().onSettled([](TaskResult<void>) {});
  });
  lifetime_.connect(signal_size_allocate(), [this](Gtk::Allocation& allocation) { chooseLayout(allocation.get_width()); });
  lifetime_.hold(container_.listen(moduleManagerProvider, [this](const auto&) { update(); }));
  lifetime_.hold(container_.listen(bibleCatalogProvider, [this](const auto&) { update(); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](AppLocale locale) {
    // The texts must be replaced before relabel() runs, because it reads them from l10n_.
    l10n_ = AppLocalizations(locale);
    relabel();
  }));
  // Shows the state that is already there, without waiting for a change.
  update();
  // The folder is scanned only after the first frame is painted, so the page appears before that
  // work begins.
  lifetime_.afterFramePainted(*this, [this] {
    container_.notifier(moduleManagerProvider).refreshLocalInventory().onSettled([](TaskResult<void>) {});
  });
}

// The order here must match the order in which updateRows() appends the cells. The last column has
// neither a label nor a sort key, as it holds the action button.
std::vector<DesktopTableColumn<ModuleManagerSortColumn>> ModulesScreen::columns() const {
  return {{.label = l10n_.modulesColumnName(), .flex = 3, .sortKey = ModuleManagerSortColumn::name},
          {.label = l10n_.modulesColumnLanguage(),
           .width = 56,
           .sortKey = ModuleManagerSortColumn::language,
           .icon = "preferences-desktop-locale-symbolic",
           .centred = true},
          {.label = l10n_.modulesColumnKind(), .flex = 2, .sortKey = ModuleManagerSortColumn::kind},
          {.label = l10n_.modulesColumnVersion(), .width = 108, .sortKey = ModuleManagerSortColumn::version},
          {.label = l10n_.modulesColumnSize(), .width = 88, .sortKey = ModuleManagerSortColumn::size},
          {.label = "", .width = 48}};
}

// Repeats the fixed texts set in the constructor. A new fixed text has to be added in both places,
// or it keeps the old language after a switch.
void ModulesScreen::relabel() {
  bannerText_.set_text(l10n_.modulesCatalogBanner());
  retry_.set_label(l10n_.modulesRetry());
  stateError_.set_text(l10n_.modulesActionFailedText());
  table_->setColumns(columns());
  empty_->set_text(l10n_.modulesEmpty());
  // The rows and the sort menu, in the new language.
  update();
}

void ModulesScreen::update() {
  const auto value = container_.read(moduleManagerProvider);
  // A failed catalog can come with a usable value. The rows then stay on the page and the banner
  // appears above them.
  const bool catalogFailed = value.hasValue() && value.value().catalogError != nullptr;
  banner_.set_visible(catalogFailed);
  bannerText_.set_visible(catalogFailed);
  retry_.set_visible(catalogFailed);
  // Only a first load shows the spinner. A reload that still has an older value falls through and
  // keeps its rows on screen.
  if (value.isLoading() && !value.hasValue()) {
    spinner_.start();
    content_.set_visible_child(loading_);
    return;
  }
  spinner_.stop();
  // Likewise, an error takes over the page only when there is no value to show.
  if (value.hasError() && !value.hasValue()) {
    content_.set_visible_child(stateError_);
    return;
  }
  // Neither loading, failed nor filled: treated as loading, so that value() is not read without a
  // value.
  if (!value.hasValue()) {
    spinner_.start();
    content_.set_visible_child(loading_);
    return;
  }
  content_.set_visible_child(layouts_);
  // The state is passed as a shared pointer because the row functions made in updateRows() use it
  // after this call has returned.
  updateRows(value.sharedValue());
}

// Header clicks and the sort menu both end here. The table is told the new sort for its header,
// and update() then sorts the rows to match.
void ModulesScreen::toggleSort(ModuleManagerSortColumn column) {
  sort_ = sort_.toggleSort(column);
  table_->setSort(sort_.sortColumn, sort_.ascending);
  update();
}

void ModulesScreen::chooseLayout(int width) {
  // The choice depends on the number of rows as well as the width, which is why updateRows() calls
  // this too.
  const bool stacked = useStackedModuleList(width, rows_.size());
  if (stacked == stacked_) return;
  // Not while GTK allocates: the switch relayouts the page.
  lifetime_.idle(layoutChange_, [this, stacked] {
    stacked_ = stacked;
    // The cast gives both branches of the conditional one type, which two different widget classes
    // would not have.
    layouts_.set_visible_child(stacked_ ? static_cast<Gtk::Widget&>(stackedPage_) : *table_);
  });
}

void ModulesScreen::openSortMenu() {
  auto position = DesktopPopupMenu::positionBelow(sortMenu_, DesktopMenuAlign::start);
  // Without a position below the button no menu is opened.
  if (!position) return;
  std::vector<DesktopMenuEntry<ModuleManagerSortColumn>> entries;
  for (auto column : {ModuleManagerSortColumn::name, ModuleManagerSortColumn::language, ModuleManagerSortColumn::kind,
                      ModuleManagerSortColumn::version, ModuleManagerSortColumn::size}) {
    entries.push_back(DesktopPopupMenu::item(sortColumnLabel(l10n_, column), column));
  }
  DesktopPopupMenu::show<ModuleManagerSortColumn>(
      sortMenu_, std::move(entries), *position,
      lifetime_.guarded([this](std::optional<ModuleManagerSortColumn> chosen) {
        // An empty value means that the menu was closed without a choice, and the sort stays as it
        // was.
        if (chosen) toggleSort(*chosen);
      }));
}

namespace {

// Stacks the wrapped name, an optional remark and up to two lines of chips. `catalog` may be null
// while the Bible catalog has no value.
Gtk::Widget& nameBlock(const ModuleManagerRow& row, const ModuleManagerState& state, const BibleCatalog* catalog,
                       const AppLocalizations& l10n) {
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  block->set_valign(Gtk::ALIGN_CENTER);
  auto* name = Gtk::make_managed<Gtk::Label>(row.displayName);
  name->set_xalign(0);
  name->set_line_wrap(true);
  name->set_name("module-name");
  // The tooltip appears only when the file name tells more than the name already shown.
  if (row.local && !row.local->fileName.empty() && row.local->fileName != row.displayName) {
    setTooltip(*name, row.local->fileName);
  }
  block->pack_start(*name, Gtk::PACK_SHRINK);
  if (row.noteKey && *row.noteKey == "embedded_notes") {
    block->pack_start(smallLabel(l10n.modulesEmbeddedNotes(), true), Gtk::PACK_SHRINK);
  }
  auto addLine = [&](const std::string& label, const std::vector<std::string>& ids) {
    // Not a flow box: its children, laid out in a window of its own and each
    // a Tab stop, would read as hidden once the table scrolls.
    auto* line = Gtk::make_managed<WrapBox>(4, 2, DesktopWrapAlign::start);
    line->add(smallLabel(label, true));
    for (const std::string& id : ids) {
      const std::optional<ParsedModuleId> parsed = parseModuleId(id);
      // An id that cannot be parsed still gets a chip, in the Bible colour.
      const ModuleKind kind = parsed ? parsed->kind : ModuleKind::bible;
      line->add(*Gtk::make_managed<ModuleKindChip>(labelForBibleModuleId(id, state, catalog), kind, false));
    }
    block->pack_start(*line, Gtk::PACK_SHRINK);
  };
  // The "used by" line needs both the noneShared action and a filled list. The line below depends
  // on its list alone, so a row can show both.
  if (row.action == ModuleRowAction::noneShared && !row.usedByBibleIds.empty()) {
    addLine(l10n.modulesUsedBy(), row.usedByBibleIds);
  }
  if (!row.linkedBibleIds.empty()) addLine(l10n.modulesFor(), row.linkedBibleIds);
  return *block;
}

}  // namespace

void ModulesScreen::updateRows(const std::shared_ptr<const ModuleManagerState>& held) {
  const ModuleManagerState& state = *held;
  // The row functions below look rows up by position in rows_, so the counts given to both lists
  // must come from this same sorted vector.
  rows_ = sortModuleManagerRows(state.rows, sort_.ascending, sort_.sortColumn);
  // The table makes its rows as they come into view: they keep the catalog
  // of this state with them.
  const auto bibles = std::make_shared<const decltype(container_.read(bibleCatalogProvider))>(
      container_.read(bibleCatalogProvider));
  // Points into `bibles`; the two are captured together below, which keeps the pointer valid for
  // rows made later. It is null when the Bible catalog has no value.
  const BibleCatalog* catalog = bibles->hasValue() ? &bibles->value() : nullptr;
  sortMenu_.set_label(sortColumnLabel(l10n_, sort_.sortColumn) + (sort_.ascending ? "  \u2191" : "  \u2193"));

  // The parts of row i, made afresh: rows hold no state of their own. A
  // catalog of thousands of modules is not copied for each of them.
  auto partsOf = [this, held, bibles, catalog](std::size_t i) {
    const ModuleManagerState& state = *held;
    const ModuleManagerRow& row = rows_[i];
    const ModuleRowTexts texts = ModuleRowTexts::fromRow(row);
    RowParts parts;
    parts.nameBlock = &nameBlock(row, state, catalog, l10n_);
    parts.language = Gtk::make_managed<Gtk::Label>(texts.language);
    parts.language->set_ellipsize(Pango::ELLIPSIZE_END);
    parts.language->set_xalign(0);
    parts.kindChip = Gtk::make_managed<ModuleKindChip>(kindLabel(l10n_, row.kind), row.kind, true);
    parts.version = Gtk::make_managed<Gtk::Label>(texts.version);
    parts.version->set_xalign(0);
    parts.size = &sizeText(texts.size);
    auto* actionCell = Gtk::make_managed<Gtk::Box>();
    actionCell->set_halign(Gtk::ALIGN_END);
    actionCell->set_valign(Gtk::ALIGN_CENTER);
    // A row without a button still gets its empty cell, which keeps the number of cells equal to
    // the number of columns.
    if (const std::optional<ModuleActionButton> button = moduleRowActionButton(state, row)) {
      auto* press = Gtk::make_managed<Gtk::Button>();
      press->set_name("module-action-" + row.id);
      press->set_relief(Gtk::RELIEF_NONE);
      press->set_size_request(36, 36);
      press->get_style_context()->add_class("lumenar-compact-icon-button");
      // The install icon and tooltip are the starting values; the cases below replace them for the
      // other actions.
      std::string icon = "folder-download-symbolic";
      std::string tooltip = l10n_.modulesInstall();
      switch (button->action) {
        case ModuleRowAction::install:
          break;
        case ModuleRowAction::update:
          icon = "software-update-available-symbolic";
          tooltip = l10n_.modulesUpdate();
          break;
        case ModuleRowAction::remove:
          icon = "edit-delete-symbolic";
          tooltip = l10n_.modulesRemove();
          break;
        case ModuleRowAction::removeLocalOnly:
          icon = "user-trash-full-symbolic";
          tooltip = l10n_.modulesRemoveLocalOnly();
          break;
        case ModuleRowAction::noneShared:
          break;
      }
      setTooltip(*press, tooltip);
      // A busy row shows a spinner in place of its icon, inside the same 36 by 36 button.
      if (button->busy) {
        auto* spinner = Gtk::make_managed<Gtk::Spinner>();
        spinner->set_size_request(20, 20);
        spinner->start();
        press->add(*spinner);
      } else {
        press->add(*Gtk::make_managed<Gtk::Image>(icon, Gtk::ICON_SIZE_BUTTON));
      }
      press->set_sensitive(button->enabled);
      // The child is the spinner or the image, so the colour below reaches whichever was added.
      if (Gtk::Widget* face = press->get_child()) {
        const ColorScheme scheme = themeColorSchemeOf(*this);
        switch (button->action) {
          case ModuleRowAction::install:
            // `enabled` decides whether the button can be pressed, `allowed` only its colour:
            // green, or the text colour at 38 percent.
            if (button->allowed) {
              tintIcon(*face, Color{0xFF2E7D32});
            } else {
              tintIcon(*face, scheme.onSurface, 0.38);
            }
            break;
          case ModuleRowAction::update:
            tintIcon(*face, scheme.primary);
            break;
          case ModuleRowAction::remove:
          case ModuleRowAction::removeLocalOnly:
            tintIcon(*face, scheme.error);
            break;
          case ModuleRowAction::noneShared:
            break;
        }
      }
      // A copy, because rows_ may be sorted anew or replaced before the click. The button then
      // acts on the row it was drawn for.
      const ModuleManagerRow copy = row;
      // The button goes with the page, before its lifetime could matter.
      press->signal_clicked().connect([this, copy] { runAction(copy); });
      actionCell->pack_start(*press, Gtk::PACK_SHRINK);
    }
    parts.action = actionCell;
    return parts;
  };

  // Both lists are filled on each update, so a change of layout only has to switch the visible
  // page. The function runs once per row that the table asks for, with fresh widgets.
  table_->setRows(static_cast<int>(rows_.size()), [this, partsOf](int i) -> Gtk::Widget& {
    RowParts parts = partsOf(static_cast<std::size_t>(i));
    // The cells take their sizing from the table itself, which lines them up with its header.
    auto* cells = Gtk::make_managed<DesktopTableCells>(table_->columnSizing());
    cells->set_margin_start(kDesktopTableSidePadding);
    cells->set_margin_end(kDesktopTableSidePadding);
    cells->set_margin_top(6);
    cells->set_margin_bottom(6);
    // The casts give the braced list a single element type. The order is that of columns().
    for (Gtk::Widget* cell : {parts.nameBlock, static_cast<Gtk::Widget*>(parts.language), parts.kindChip,
                              static_cast<Gtk::Widget*>(parts.version), parts.size, parts.action}) {
      cells->append(*cell);
    }
    auto* row = Gtk::make_managed<DesktopStripedTableRow>(i, *cells, false);
    row->set_name("module-row-" + rows_[static_cast<std::size_t>(i)].id);
    return *row;
  });

  stackedRows_.setRows(rows_.size(), [this, partsOf](std::size_t i) -> Gtk::Widget& {
    RowParts parts = partsOf(i);
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    body->set_margin_start(kDesktopTableSidePadding);
    body->set_margin_end(kDesktopTableSidePadding);
    body->set_margin_top(8);
    body->set_margin_bottom(8);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    left->pack_start(*parts.nameBlock, Gtk::PACK_SHRINK);
    // Adds one caption and value line to the left column; it is called in the order in which the
    // lines should appear.
    auto field = [left](const std::string& label, Gtk::Widget& value) {
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
      Gtk::Label& caption = smallLabel(label, true);
      caption.set_size_request(kStackedFieldLabelWidth, -1);
      line->pack_start(caption, Gtk::PACK_SHRINK);
      line->pack_start(value, Gtk::PACK_SHRINK);
      left->pack_start(*line, Gtk::PACK_SHRINK);
    };
    field(l10n_.modulesColumnLanguage(), *parts.language);
    field(l10n_.modulesColumnKind(), *parts.kindChip);
    field(l10n_.modulesFieldVersion(), *parts.version);
    field(l10n_.modulesColumnSize(), *parts.size);
    body->pack_start(*left, Gtk::PACK_EXPAND_WIDGET);
    body->pack_start(*parts.action, Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<DesktopStripedTableRow>(static_cast<int>(i), *body, false);
    row->set_name("module-stacked-row-" + rows_[i].id);
    return *row;
  });
  // The new number of rows may call for the other layout even though the width has not changed.
  chooseLayout(get_allocated_width());
}

void ModulesScreen::runAction(const ModuleManagerRow& row) {
  auto& manager = container_.notifier(moduleManagerProvider);
  // Installing and updating start at once; the remaining path asks for confirmation first.
  if (row.action == ModuleRowAction::install || row.action == ModuleRowAction::update) {
    manager.installOrUpdate(row.id).onSettled(lifetime_.guarded([this](TaskResult<void> result) {
      // Success needs no handling here, since the changed state reaches the page through its
      // listener.
      if (result.hasError()) reportFailure(result.error());
    }));
    return;
  }
  // A module that exists only locally gets its own title and message; the buttons and the
  // uninstall call are the same.
  const bool localOnly = row.action == ModuleRowAction::removeLocalOnly;
  const std::string title = localOnly ? l10n_.modulesConfirmLocalTitle() : l10n_.modulesConfirmTitle();
  const std::string message =
      localOnly ? l10n_.modulesConfirmLocalMessage(row.displayName) : l10n_.modulesConfirmMessage(row.displayName);
  // Copied because `row` is a reference and the answer arrives after this method has returned.
  const std::string id = row.id;
  DesktopDialogShell::showCompact<bool>(
      *this,
      [this, title, message](DesktopDialogRoute& dialog) -> Gtk::Widget& {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
        box->set_name("module-remove-confirm");
        box->pack_start(*Gtk::make_managed<DesktopDialogHeader>(title), Gtk::PACK_SHRINK);
        box->pack_start(makeDialogBodyText(message), Gtk::PACK_SHRINK);
        auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        buttons->set_halign(Gtk::ALIGN_END);
        buttons->set_margin_end(24);
        buttons->set_margin_bottom(20);
        auto* cancel = Gtk::make_managed<Gtk::Button>(l10n_.modulesCancel());
        cancel->set_name("module-remove-cancel");
        auto* remove = Gtk::make_managed<Gtk::Button>(l10n_.modulesRemove());
        remove->set_name("module-remove-yes");
        remove->get_style_context()->add_class("suggested-action");
        // The value passed to close() is the dialog's answer, read in the continuation below.
        cancel->signal_clicked().connect([&dialog] { dialog.close(false); });
        remove->signal_clicked().connect([&dialog] { dialog.close(true); });
        buttons->pack_start(*cancel, Gtk::PACK_SHRINK);
        buttons->pack_start(*remove, Gtk::PACK_SHRINK);
        box->pack_start(*buttons, Gtk::PACK_SHRINK);
        return *box;
      })
      .then(lifetime_.guarded([this, id](const std::optional<bool>& yes) {
        // A dialog closed without either button gives no value, which counts as "no".
        if (!yes.value_or(false)) return;
        container_.notifier(moduleManagerProvider).uninstall(id).onSettled(
            lifetime_.guarded([this](TaskResult<void> result) {
              if (result.hasError()) reportFailure(result.error());
            }));
      }));
}

void ModulesScreen::reportFailure(const std::exception_ptr& error) {
  // The full error goes to standard error, while the dialog shows only a short translated text.
  std::fprintf(stderr, "Module manager action failed: %s\n", describeError(error).c_str());
  std::string text = l10n_.modulesActionFailedText();
  // The generic text is set beforehand, so a failure without a text of its own keeps it.
  switch (moduleActionFailureOf(error)) {
    case ModuleActionFailure::generic:
      break;
    case ModuleActionFailure::lastEdition:
      text = l10n_.modulesLastEditionText();
      break;
    case ModuleActionFailure::sharedBooks:
      text = l10n_.modulesSharedBooksText();
      break;
    case ModuleActionFailure::notInstalled:
      text = l10n_.modulesNotInstalledText();
      break;
  }
  // The text is captured by value because the function that builds the dialog must not depend on
  // this method's locals. The answer is not used: the one button just closes the dialog.
  DesktopDialogShell::showCompact<bool>(*this, [this, text](DesktopDialogRoute& dialog) -> Gtk::Widget& {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    box->set_name("module-action-failed");
    box->pack_start(*Gtk::make_managed<DesktopDialogHeader>(l10n_.modulesFailedTitle()), Gtk::PACK_SHRINK);
    box->pack_start(makeDialogBodyText(text), Gtk::PACK_SHRINK);
    auto* ok = Gtk::make_managed<Gtk::Button>(l10n_.modulesOk());
    ok->set_name("module-action-failed-ok");
    ok->set_halign(Gtk::ALIGN_END);
    ok->set_margin_end(24);
    ok->set_margin_bottom(20);
    ok->signal_clicked().connect([&dialog] { dialog.close(true); });
    box->pack_start(*ok, Gtk::PACK_SHRINK);
    return *box;
  });
}

}  // namespace lumenar

namespace lumenar {

// The page keeps using `container` after this call returns, so the container must outlive the
// dialog.
void showModulesManagementDialog(Gtk::Widget& anchor, Container& container, std::function<void()> closed) {
  DesktopDialogShell::showManagement(anchor, [&container](DesktopManagementScope&) -> Gtk::Widget& {
    const AppLocalizations l10n(container.read(effectiveUiLocaleProvider));
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    page->set_name("modules-dialog");
    page->pack_start(*Gtk::make_managed<DesktopDialogHeader>(
                         l10n.modulesManageTitle(), [page] { DesktopDialogRoute::of(*page).close(); },
                         l10n.modulesClose()),
                     Gtk::PACK_SHRINK);
    page->pack_start(*Gtk::make_managed<ModulesScreen>(container, true), Gtk::PACK_EXPAND_WIDGET);
    return *page;
  }).then([closed = std::move(closed)] {
    // An empty function is allowed and means that nobody needs to know.
    if (closed) closed();
  });
}

}  // namespace lumenar
