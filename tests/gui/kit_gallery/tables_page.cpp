// Tables: the New/Modify/Duplicate/Delete toolbar over a sortable striped
// table of 60 rows, beside a virtual list of 50,000 rows that scrolls both
// ways. A line under the toolbar says what a person last did to a row (the
// row opened, a toolbar action), as the screen it serves would answer it.

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/app_theme_css.h"
#include "core/widgets/desktop_crud_toolbar.h"
#include "core/widgets/desktop_table.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/model/desktop_table_colors.h"
#include "core/widgets/virtual_list.h"
#include "core/widgets/widget_lifetime.h"
#include "gallery_page.h"

namespace lumenar::gallery {
namespace {

// Only the columns a person can sort by. The verses and actions columns are given no sort key.
enum class EditionColumn { name, language };

struct EditionRow {
  std::string name;
  std::string language;
  int verses = 0;
};

std::string number(long long value) { return std::to_string(value); }

// The values follow from i alone, so each run shows the same rows. Row 1 is "Edition 001",
// language index 7 % 5 = 2, "pt", with 31037 verses; row 60 has index 0, "en", with 31020.
std::vector<EditionRow> sampleEditions() {
  const std::vector<std::string> languages = {"en", "fr", "pt", "de", "es"};
  std::vector<EditionRow> rows;
  for (int i = 1; i <= 60; ++i) {
    std::string name = number(i);
    // Padding to three digits makes the text order of names equal their number order. The
    // subtraction needs a number of at most three digits, which 60 rows keep to.
    name.insert(0, 3 - name.size(), '0');
    rows.push_back({"Edition " + name, languages[static_cast<std::size_t>(i * 7) % languages.size()],
                    31000 + (i * 37) % 200});
  }
  return rows;
}

// Rows of the long list: a stripe, and one line of text (two on every
// seventh row, so heights differ).
class LongListRows : public VirtualListDelegate {
 public:
  explicit LongListRows(const AppLocalizations& l10n) : l10n_(l10n) {}

  // Makes the text and its height for one row on request, so the list needs no stored data for its
  // rows.
  std::unique_ptr<VirtualListRowLayout> layOutRow(std::size_t index, int width, Gtk::Widget& list) override {
    auto text = Pango::Layout::create(list.get_pango_context());
    // The index counts from 0 and the shown number from 1.
    std::string line = l10n_.kitListsVirtualRow(number(static_cast<long long>(index) + 1));
    // True for indexes 6, 13, 20 and so on, which are shown as rows 7, 14 and 21.
    if (index % 7 == 6) line += "\n" + l10n_.kitListsCopyAs();
    text->set_text(line);
    // Pango measures in its own units, so the pixel width is scaled. Text wider than the row less
    // 32 pixels wraps and makes the row taller.
    text->set_width((width - 32) * Pango::SCALE);
    return std::make_unique<Row>(text, themeColorSchemeOf(list));
  }

 private:
  // Measures its text once, when made, so that height() and draw() agree. Another width needs a
  // new Row.
  class Row : public VirtualListRowLayout {
   public:
    Row(Glib::RefPtr<Pango::Layout> text, ColorScheme scheme) : text_(std::move(text)), scheme_(scheme) {
      int w = 0;
      int h = 0;
      text_->get_pixel_size(w, h);
      // Six pixels of air above and below the text, but at least 32 in all: text 18 high gives 32,
      // text 40 high gives 52.
      height_ = std::max(32, h + 12);
    }
    double height() const override { return height_; }
    void draw(const Cairo::RefPtr<Cairo::Context>& cr, const VirtualListRowState& state) const override {
      // The fill is painted first, over the whole row, because the text would vanish under it
      // otherwise.
      setCairoSource(cr, desktopTableRowFill(scheme_, state.hovered, static_cast<int>(state.index), false));
      cr->rectangle(0, 0, state.width, height_);
      cr->fill();
      int w = 0;
      int h = 0;
      text_->get_pixel_size(w, h);
      setCairoSource(cr, scheme_.onSurface);
      // Centres the text vertically: with a height of 52 and text of 40 it starts at 6.
      cr->move_to(kDesktopTableSidePadding, (height_ - h) / 2.0);
      text_->show_in_cairo_context(cr);
    }

   private:
    Glib::RefPtr<Pango::Layout> text_;
    ColorScheme scheme_;
    int height_ = 32;
  };

  const AppLocalizations& l10n_;
};

// editions_ holds the rows in shown order, and the table builds its widgets from it by index.
// Sorting changes that order and hands the table its rows again; selecting changes only highlights
// and the toolbar. The selection is kept by name, so it survives both.
class TablesPage : public Gtk::Box {
 public:
  explicit TablesPage(GalleryContext& context)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
        context_(context),
        editions_(sampleEditions()),
        toolbar_(DesktopCrudLabels{context.l10n.kitListsNew(), context.l10n.kitListsModify(),
                                   context.l10n.kitListsDuplicate(), context.l10n.kitListsDelete()}),
        table_(std::vector<DesktopTableColumn<EditionColumn>>{
                   {.label = context.l10n.kitListsColumnName(), .flex = 3, .sortKey = EditionColumn::name},
                   {.label = context.l10n.kitListsColumnLanguage(), .flex = 2, .sortKey = EditionColumn::language},
                   {.label = context.l10n.kitListsColumnVerses(), .flex = 2, .centred = true},
                   {.label = context.l10n.kitListsColumnActions(), .width = 48, .icon = "emblem-system-symbolic"}},
               sortKey_, ascending_),
        longRows_(context.l10n),
        longList_(longRows_),
        panes_(Gtk::ORIENTATION_HORIZONTAL, 16),
        longTitle_(context.l10n.kitListsLongListTitle()),
        outcome_("Nothing done yet") {
    set_name("tables-page");
    pack_start(toolbar_, Gtk::PACK_SHRINK);
    outcome_.set_name("tables-outcome");
    outcome_.set_xalign(0);
    outcome_.set_margin_start(kDesktopTableSidePadding);
    pack_start(outcome_, Gtk::PACK_SHRINK);
    table_.set_valign(Gtk::ALIGN_FILL);
    table_.set_hexpand(true);
    panes_.pack_start(table_, Gtk::PACK_EXPAND_WIDGET);
    longTitle_.set_xalign(0);
    longTitle_.set_margin_start(kDesktopTableSidePadding);
    longTitle_.set_margin_top(8);
    longTitle_.set_margin_bottom(8);
    longTitle_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::labelLarge));
    longHeader_.pack_start(longTitle_, Gtk::PACK_SHRINK);
    longHeader_.get_style_context()->add_class("lumenar-desktop-table-header");
    longList_.setHeader(longHeader_);
    // A fixed content width, so that the list can scroll sideways when its pane is narrower than
    // 900.
    longList_.setContentWidth(900);
    longList_.setRowCount(50000);
    longList_.set_hexpand(true);
    panes_.pack_start(longList_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(panes_, Gtk::PACK_EXPAND_WIDGET);

    lifetime_.connect(table_.signalSort(), [this](EditionColumn key) { sortBy(key); });
    // The result of scrollForKey tells GTK whether the key was used, so other keys go on to their
    // usual handlers.
    lifetime_.connect(longList_.rowsArea().signal_key_press_event(),
                      [this](GdkEventKey* event) { return longList_.scrollForKey(event->keyval); });
    // Key presses reach the rows area only while it has the focus, so a click takes it. Returning
    // false leaves the press to the list's own handling.
    lifetime_.connect(longList_.rowsArea().signal_button_press_event(), [this](GdkEventButton*) {
      longList_.rowsArea().grab_focus();
      return false;
    });
    // Gives the table its first rows and puts editions_ in the order that the header was
    // constructed with.
    sortRows();
    refreshToolbar();
  }

 private:
  void sortBy(EditionColumn key) {
    // Compares with the old key, so it has to run before sortKey_ is replaced. The same column
    // flips the direction; another column starts ascending. From the start, a click on the name
    // column gives descending, and one on language then ascending.
    ascending_ = key == sortKey_ ? !ascending_ : true;
    sortKey_ = key;
    table_.setSort(sortKey_, ascending_);
    sortRows();
  }

  void sortRows() {
    // Stable, so rows of one language keep the order they had before: sorting by name and then by
    // language leaves names in order within each language.
    std::stable_sort(editions_.begin(), editions_.end(), [this](const EditionRow& a, const EditionRow& b) {
      const std::string& left = sortKey_ == EditionColumn::name ? a.name : a.language;
      const std::string& right = sortKey_ == EditionColumn::name ? b.name : b.language;
      // Descending swaps the operands rather than negating the result, since the comparison must
      // be false for equal values.
      return ascending_ ? left < right : right < left;
    });
    // The rows are set again after each sort, because the factory finds an edition by its index in
    // the new order.
    table_.setRows(static_cast<int>(editions_.size()), [this](int i) -> Gtk::Widget& { return makeRow(i); });
  }

  Gtk::Widget& makeRow(int index) {
    const EditionRow& edition = editions_[static_cast<std::size_t>(index)];
    // Uses the table's own column sizing, so cells are appended in the order of the table's
    // columns: name, language, verses, actions.
    auto* cells = Gtk::make_managed<DesktopTableCells>(table_.columnSizing());
    cells->set_margin_start(kDesktopTableSidePadding);
    cells->set_margin_end(kDesktopTableSidePadding);
    auto* nameCell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* name = Gtk::make_managed<Gtk::Label>(edition.name);
    name->set_xalign(0);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    nameCell->pack_start(*name, Gtk::PACK_SHRINK);
    // Goes by name, not by index, so that the chip moves with its edition when the order changes.
    if (edition.name == "Edition 001") {
      nameCell->pack_start(*Gtk::make_managed<DesktopCaptionChip>(context_.l10n.kitListsDefaultChip()),
                           Gtk::PACK_SHRINK);
    }
    cells->append(*nameCell);
    auto* language = Gtk::make_managed<Gtk::Label>(edition.language);
    language->set_xalign(0);
    cells->append(*language);
    cells->append(*Gtk::make_managed<Gtk::Label>(number(edition.verses)));
    auto* gear = Gtk::make_managed<Gtk::Image>();
    gear->set_from_icon_name("view-more-symbolic", Gtk::ICON_SIZE_MENU);
    cells->append(*gear);
    cells->set_size_request(-1, 36);
    // A copy, because the row's callbacks run later, when sorting may have put another edition at
    // the place that edition refers to.
    const std::string key = edition.name;
    // key == selected_ brings the highlight back when a sort builds the rows anew.
    return *Gtk::make_managed<DesktopStripedTableRow>(
        index, *cells, key == selected_,
        DesktopRowActions{.onTapDown = [this, key](const GdkEventButton&) { select(key); },
                          .onActivate = [this, key] { outcome_.set_text("Opened " + key); }});
  }

  // Changes the highlight on the existing rows instead of rebuilding them. A row that is not a
  // built DesktopStripedTableRow is skipped; makeRow reads selected_ when it builds one.
  void select(const std::string& key) {
    selected_ = key;
    for (int i = 0; i < table_.rowCount(); ++i) {
      if (auto* row = dynamic_cast<DesktopStripedTableRow*>(table_.builtRow(i))) {
        // Table index and editions_ index mean the same row, as sortRows changes the order and the
        // rows together.
        row->setSelected(editions_[static_cast<std::size_t>(i)].name == key);
      }
    }
    refreshToolbar();
  }

  // New is available from the start, while the other three get a null callback until a row is
  // selected. Has to run after each change of selected_.
  void refreshToolbar() {
    const bool any = !selected_.empty();
    auto action = [this](const char* name) {
      // Names the std::function type so that the conditionals below can choose between it and
      // nullptr. The captured name points to a string literal, which lives as long as the program.
      return std::function<void()>([this, name] { outcome_.set_text(std::string("Action: ") + name); });
    };
    toolbar_.update({.onNew = action("new"),
                     .onModify = any ? action("modify") : nullptr,
                     .onDuplicate = any ? action("duplicate") : nullptr,
                     .onDelete = any ? action("delete") : nullptr},
                    false);
  }

  GalleryContext& context_;
  std::vector<EditionRow> editions_;
  // This and ascending_ are declared before table_, whose constructor reads them. Moving them
  // below it would pass unset values.
  EditionColumn sortKey_ = EditionColumn::name;
  bool ascending_ = true;
  // Empty while no row is selected. It holds the edition's name, so names have to be unique for a
  // single row to be highlighted.
  std::string selected_;
  DesktopCrudToolbar toolbar_;
  DesktopSortTable<EditionColumn> table_;
  // Declared before longList_, which is constructed with it and asks it for rows, and therefore
  // destroyed after it.
  LongListRows longRows_;
  VirtualList longList_;
  Gtk::Box panes_;
  Gtk::Box longHeader_;
  Gtk::Label longTitle_;
  Gtk::Label outcome_;
  // Declared last, so it goes first, while the table and the list its handlers use are still
  // there.
  WidgetLifetime lifetime_;
};

Gtk::Widget& makeTablesPage(GalleryContext& context) { return *Gtk::make_managed<TablesPage>(context); }

const GalleryPage kTables("tables", makeTablesPage);

}  // namespace
}  // namespace lumenar::gallery
