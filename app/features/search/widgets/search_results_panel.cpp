/*
 * Shows search hits in a virtual list, with a header above and a sideways scrollbar below, and
 * turns pointer, wheel and key input into selection changes and callbacks. update() takes in new
 * hits, columns and selection, then picks the cheapest refresh that covers the change. The list
 * asks layOutRow() for RowLayout objects, which register in rowLayouts_ so that note markers can
 * be found under a point. relayoutForWidth() must set geometry_ before rows are laid out, since
 * rows, header and bar read their positions from it. The sideways offset lives in columns_, and
 * columnsScrolled() passes it on to header and rows.
 */
#include "features/search/widgets/search_results_panel.h"

#include <atkmm/object.h>
#include <gdk/gdkkeysyms.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

#include "core/base/utf16.h"
#include "core/theme/app_theme_css.h"
#include "core/theme/model/color.h"
#include "core/widgets/desktop_popup_menu.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/model/desktop_table_colors.h"
#include "core/widgets/rich_text_view.h"
#include "core/widgets/theme_color_scheme.h"
#include "features/search/models/displayed_bibles.h"
#include "features/search/widgets/hit_snippet.h"
#include "features/search/widgets/result_row_text.h"

namespace lumenar {

namespace {

constexpr double kRowPadding = 8;
constexpr double kChipGap = 4;
constexpr double kScriptureSize = 15;
constexpr double kReferenceSize = 14;
constexpr double kNarrowReferenceSize = 12;

// The size is absolute, in pixels, so it does not grow with the font resolution as a point size
// would. No width is set here: word wrapping starts once the caller calls set_width(), and a chip,
// which gets none, is not wrapped.
Glib::RefPtr<Pango::Layout> textLayout(Gtk::Widget& list, const std::string& families, double size, int weight) {
  auto layout = Pango::Layout::create(list.get_pango_context());
  Pango::FontDescription font;
  font.set_family(families);
  font.set_absolute_size(size * PANGO_SCALE);
  font.set_weight(static_cast<Pango::Weight>(weight));
  layout->set_font_description(font);
  layout->set_wrap(Pango::WRAP_WORD_CHAR);
  return layout;
}

// The floor of 1 covers a cell whose chip is wider than its column: a text width of 60 less a chip
// shift of 69 would ask for -9, and asks for 1 instead.
ResultRowTextOptions snippetOptions(double width, int lines) {
  return ResultRowTextOptions{std::max(1.0, width), lines, kScriptureFontFamilies, kScriptureSize, 400};
}

// The text, and the width where it should wrap, must be set before this is called, since the
// number of wrapped lines decides the height.
double heightOf(const Glib::RefPtr<Pango::Layout>& layout) {
  int w = 0;
  int h = 0;
  layout->get_pixel_size(w, h);
  return h;
}

// A finger, a pen or a touchpad tap selects the row it lands on and starts
// no drag: sweeping with them means scrolling or writing, not selecting. A
// device the display does not name counts as a mouse.
bool pressedWithMouse(const GdkEvent* event) {
  // The source device is the physical one. The event's plain device is the logical pointer, which
  // a mouse and a touchpad share, so it could not tell them apart.
  GdkDevice* device = gdk_event_get_source_device(event);
  if (device == nullptr) return true;
  switch (gdk_device_get_source(device)) {
    case GDK_SOURCE_TOUCHSCREEN:
    case GDK_SOURCE_TOUCHPAD:
    case GDK_SOURCE_PEN:
    case GDK_SOURCE_ERASER:
    case GDK_SOURCE_TABLET_PAD:
      return false;
    default:
      return true;
  }
}

// The header: one band in the highest container colour, its cells lighter
// under the pointer, the edition that Copy and Read use marked once two or
// more are shown.
constexpr const char* kCss = R"css(
.search-results-header { background-color: @lumenar_surface_container_highest; }
button.search-results-header-cell {
  background-color: @lumenar_surface_container_highest;
  background-image: none;
  border: none;
  border-radius: 0;
  box-shadow: none;
  text-shadow: none;
  transition: none;
  padding: 0;
  min-height: 0;
  min-width: 0;
}
button.search-results-header-cell:hover {
  background-color: mix(@lumenar_surface_container_highest, @lumenar_on_surface, 0.08);
}
button.search-results-header-cell.marked { background-color: @lumenar_secondary_container; }
.search-results-header scrolledwindow, .search-results-header viewport {
  background: none; border: none; box-shadow: none;
}
.search-results-column-title { color: @lumenar_on_surface_variant; font-weight: 600; }
.search-results-column-title-marked { color: @lumenar_on_secondary_container; font-weight: 700; }
.search-results-sort-icon { color: @lumenar_primary; }
/* The cells' side bar lies on the rows' surface, as the list's own bars do. */
#search-results-columns-scrollbar { background-color: transparent; border-color: transparent; }
)css";

}  // namespace

// One laid-out row: the reference and the text cells, measured once for the
// row's width and drawn with the selection the panel holds at paint time.
class SearchResultsPanel::RowLayout : public VirtualListRowLayout {
 public:
  // A cell's x and textX are in the row's coordinates before the side scroll. Drawing and marker
  // lookup subtract the current offset themselves, so scrolling sideways needs a repaint but no
  // new layout. The chip is null when the cell has none, and textX then equals x.
  struct Cell {
    double x = 0;
    Glib::RefPtr<Pango::Layout> chip;
    std::unique_ptr<ResultRowText> text;
    // Where the text starts: after the chip when there is one.
    double textX = 0;
  };

  RowLayout(SearchResultsPanel& panel, std::size_t index, ColorScheme scheme)
      : panel_(panel), index_(index), scheme_(std::move(scheme)) {
    // Registers the layout under its row so that marker lookups can reach it by index. A second
    // layout for the same row takes the entry over.
    panel_.rowLayouts_[index_] = this;
  }
  ~RowLayout() override {
    // The entry is erased only while it still names this object. When a row is laid out again, the
    // new layout may register before the old one is destroyed, and erasing by index alone would
    // then drop the new one.
    auto it = panel_.rowLayouts_.find(index_);
    if (it != panel_.rowLayouts_.end() && it->second == this) panel_.rowLayouts_.erase(it);
  }

  // The markers the row shows, boxes in the row's coordinates: the cells
  // moved by the side scroll, none scrolled out of their band.
  std::vector<ResultRowMarker> shownMarkers() const {
    std::vector<ResultRowMarker> shown;
    const ResultCellsBand& band = panel_.geometry_.band;
    const double offset = panel_.columnsOffset();
    for (const Cell& cell : cells_) {
      for (ResultRowMarker marker : cell.text->markers()) {
        // With a band from 120 to 420, a text at 420, a marker 10 into it and an offset of 30, the
        // marker lands at 400 and is kept; at offset 0 it lands at 430 and is left out. A marker
        // partly inside the band keeps its full box.
        marker.x += cell.textX - offset;
        marker.y += textTop_;
        if (marker.x + marker.width > band.start && marker.x < band.end()) shown.push_back(std::move(marker));
      }
    }
    return shown;
  }

  // The marker under a point of the row, with its box in the row's
  // coordinates.
  std::optional<ResultRowMarker> markerAt(double x, double y) const {
    const ResultCellsBand& band = panel_.geometry_.band;
    // Points outside the band are refused first. A cell scrolled beneath the reference column
    // still has its markers there, though they are clipped away, and they would otherwise answer
    // to the pointer.
    if (x < band.start || x >= band.end()) return std::nullopt;
    const double offset = panel_.columnsOffset();
    for (const Cell& cell : cells_) {
      // The point goes from the row's coordinates to the text's own: at x 200 with an offset of 30
      // and a text at 128, the text is asked about 102. The box found goes back the opposite way.
      if (const ResultRowMarker* marker = cell.text->markerAt(x + offset - cell.textX, y - textTop_)) {
        ResultRowMarker placed = *marker;
        placed.x += cell.textX - offset;
        placed.y += textTop_;
        return placed;
      }
    }
    return std::nullopt;
  }

  double height() const override { return height_; }

  // Selection and focus are looked up here by the hit's key instead of being stored in the layout,
  // which is why a selection change needs just redrawRows(). Layers go from the fill to the bar
  // and outline, then the reference, then the clipped cells.
  void draw(const Cairo::RefPtr<Cairo::Context>& cr, const VirtualListRowState& state) const override {
    const SearchHit* hit = panel_.hitAt(state.index);
    const bool selected = hit != nullptr && panel_.input_.selection.selectedInternalKeys.contains(hit->internalKey);
    const bool focused = hit != nullptr && panel_.input_.selection.focusInternalKey == hit->internalKey;
    // The selected fill is the primary colour at 22 percent blended over the surface. It replaces
    // the stripe and takes no hover shade, so a selected row looks the same under the pointer.
    Color fill = selected ? alphaBlend(scheme_.primary.withOpacity(0.22), scheme_.surface)
                          : desktopTableStripeColor(scheme_, static_cast<int>(state.index));
    if (state.hovered && !selected) fill = desktopTableHoverFill(scheme_, fill);
    setCairoSource(cr, fill);
    cr->rectangle(0, 0, state.width, height_);
    cr->fill();
    if (selected) {
      setCairoSource(cr, scheme_.primary);
      cr->rectangle(0, 0, 3, height_);
      cr->fill();
    }
    if (focused) {
      setCairoSource(cr, scheme_.primary);
      cr->set_line_width(1.5);
      // The 1.5 wide stroke is centred on its path, so an inset of 0.75 keeps it wholly within the
      // row. On a selected row the outline starts at 3, where the bar ends, and stays open on the
      // left because the bar closes that side.
      const double left = selected ? 3 : 0.75;
      cr->move_to(left, 0.75);
      cr->line_to(state.width - 0.75, 0.75);
      cr->line_to(state.width - 0.75, height_ - 0.75);
      cr->line_to(left, height_ - 0.75);
      if (!selected) cr->close_path();
      cr->stroke();
    }
    setCairoSource(cr, scheme_.onSurface);
    cr->move_to(panel_.geometry_.referenceX, kRowPadding);
    reference_->show_in_cairo_context(cr);
    // Only the cells scroll sideways, inside their band.
    const ResultCellsBand& band = panel_.geometry_.band;
    // The clip is set before the translation, so the band stays put while the cells move beneath
    // it. The restore drops both; without it the offset and clip would carry over into whatever is
    // painted next with this context.
    cr->save();
    cr->rectangle(band.start, 0, band.width, height_);
    cr->clip();
    cr->translate(-panel_.columnsOffset(), 0);
    for (const Cell& cell : cells_) {
      if (cell.chip) {
        int w = 0;
        int h = 0;
        cell.chip->get_pixel_size(w, h);
        setCairoSource(cr, scheme_.secondaryContainer);
        // The pill adds 4 on either side of the chip's text and 1 above and below, hence w + 8 and
        // h + 2. layOutRow() reserves the same w + 8 plus a gap, so the two must change together.
        roundedRectanglePath(cr, cell.x, textTop_, w + 8, h + 2, 6);
        cr->fill();
        setCairoSource(cr, scheme_.onSecondaryContainer);
        cr->move_to(cell.x + 4, textTop_ + 1);
        cell.chip->show_in_cairo_context(cr);
      }
      cell.text->draw(cr, cell.textX, textTop_, scheme_);
    }
    cr->restore();
  }

  SearchResultsPanel& panel_;
  std::size_t index_;
  ColorScheme scheme_;
  Glib::RefPtr<Pango::Layout> reference_;
  double textTop_ = kRowPadding;
  std::vector<Cell> cells_;
  double height_ = 0;
};

SearchResultsPanel::SearchResultsPanel(SearchResultsPanelCallbacks callbacks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      callbacks_(std::move(callbacks)),
      list_(*this, 72),
      columns_(Gtk::Adjustment::create(0, 0, 1, 20, 1, 1)),
      columnsBar_(columns_, Gtk::ORIENTATION_HORIZONTAL) {
  installKitStylesheet("search-results-panel", kCss);
  set_name("search-results-panel");
  header_.set_name("search-results-header");
  header_.set_size_request(-1, kResultHeaderHeight);
  header_.get_style_context()->add_class("search-results-header");
  list_.setHeader(header_);
  list_.set_hexpand(true);
  list_.set_vexpand(true);
  pack_start(list_, Gtk::PACK_EXPAND_WIDGET);
  // Under the edition cells only: the reference column does not scroll.
  columnsBar_.set_name("search-results-columns-scrollbar");
  // Keeps the show_all() at the end of the constructor from showing the bar. placeColumnsBar()
  // alone decides on it, from whether there is anything to scroll to.
  columnsBar_.set_no_show_all(true);
  pack_start(columnsBar_, Gtk::PACK_SHRINK);
  lifetime_.connect(columns_->signal_value_changed(), [this] { columnsScrolled(); });
  Gtk::DrawingArea& rows = list_.rowsArea();
  rows.set_name("search-results-rows");
  // Drops the cached colours so that the next row laid out reads the new theme. Rows already laid
  // out hold their own copy of the scheme and keep the old colours until they are laid out again.
  lifetime_.connect(rows.signal_style_updated(), [this] { rowScheme_.reset(); });
  // A drawing area takes no keyboard focus and asks for no button or key events by itself. Without
  // these two calls, focusList() and the handlers below would have nothing to work with.
  rows.set_can_focus(true);
  rows.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::KEY_PRESS_MASK);
  lifetime_.connect(rows.signal_button_press_event(), [this](GdkEventButton* e) { return onPress(e); }, false);
  lifetime_.connect(rows.signal_button_release_event(), [this](GdkEventButton* e) { return onRelease(e); }, false);
  lifetime_.connect(rows.signal_motion_notify_event(), [this](GdkEventMotion* e) { return onMotion(e); });
  lifetime_.connect(rows.signal_key_press_event(), [this](GdkEventKey* e) { return onKey(e); }, false);
  // The menu key and Shift+F10, as everywhere in the toolkit.
  lifetime_.connect(rows.signal_popup_menu(), [this] { return openCursorMenu(); });
  list_.setRowSemantics(this);
  // Before the list's own handler: the sideways part of a scroll moves the
  // columns; the list keeps the rest.
  lifetime_.connect(rows.signal_scroll_event(), [this](GdkEventScroll* e) { return onScroll(e); }, false);
  header_.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  lifetime_.connect(header_.signal_scroll_event(), [this](GdkEventScroll* e) {
    // The result is ignored and the event counted as handled, so a vertical wheel turn over the
    // header ends here while a sideways one moves the columns.
    onScroll(e);
    return true;
  }, false);
  // The layout follows the rows' own width: the vertical bar beside them is
  // not room for the columns. Before the list's own handler, which lays the
  // rows out for their new width: they are laid out once, with the columns
  // of that width.
  lifetime_.connect(rows.signal_size_allocate(), [this](Gtk::Allocation& a) { relayoutForWidth(a.get_width()); },
                    false);
  // The popover stands by its marker: once the rows move, it goes.
  lifetime_.connect(list_.signalScrolled(), [this] {
    if (notePopover_ != nullptr) notePopover_->dismiss();
  });
  show_all();
}

SearchResultsPanel::~SearchResultsPanel() {
  // The list holds a plain pointer to this panel for its row semantics, so it is cleared before
  // the panel goes. The popover is a layer of the surrounding stack, not a child of the panel, and
  // would stay on screen if it were not dismissed.
  list_.setRowSemantics(nullptr);
  if (notePopover_ != nullptr) notePopover_->dismiss();
}

// Chooses between three refreshes. Other keys, or the same keys in another order, reset the row
// count; the same keys with new hit objects or other columns lay the rows out again; anything
// else, such as a new selection, just repaints. Comparing the hits pointers first spares the walk
// through the keys when the list is the same one. The hits pointer must not be null.
void SearchResultsPanel::update(SearchResultsPanelInput input) {
  const bool sameKeys = input.hits == input_.hits ||
                        (input.hits->size() == input_.hits->size() &&
                         std::equal(input.hits->begin(), input.hits->end(), input_.hits->begin(),
                                    [](const SearchHit& a, const SearchHit& b) { return a.internalKey == b.internalKey; }));
  const bool sameColumns = input.displayedAbbrs == input_.displayedAbbrs &&
                           input.frameEditionAbbr == input_.frameEditionAbbr &&
                           input.actionEditionAbbr == input_.actionEditionAbbr && input.locale == input_.locale &&
                           input.catalog.has_value() == input_.catalog.has_value();
  const bool sameContent = sameKeys && input.hits == input_.hits && sameColumns;
  // The comparisons above need the old input, so it is replaced only now. Everything below reads
  // the new one, including its selection, which overrides the panel's own.
  input_ = std::move(input);
  list_.setAccessibleName(AppLocalizations(input_.locale).searchResultsListName());
  if (!sameKeys) {
    visibleKeys_.clear();
    visibleKeys_.reserve(input_.hits->size());
    for (const SearchHit& hit : *input_.hits) visibleKeys_.push_back(hit.internalKey);
    // A running drag holds row indexes into the old list. Carried on over new hits, it would
    // select from an anchor that now stands for another verse.
    endDrag();
    list_.setRowCount(input_.hits->size());
  } else if (!sameContent) {
    list_.invalidateRows();
  } else {
    list_.redrawRows();
  }
  if (!sameColumns || headerShows_.empty()) {
    // The geometry comes first because rebuildHeader() takes its cell widths and its visibility
    // from it. The empty headerShows_ makes the first update build the header even when its
    // columns equal the initial ones.
    relayoutForWidth(geometry_.rowsWidth);
    rebuildHeader();
  }
  list_.setBusy(input_.searching);
}

// True once at least one edition column is shown and the catalog holds two or more editions. Both
// the geometry and the header ask this method, so the room kept for the button and the button
// itself agree.
bool SearchResultsPanel::showColumnsButton() const {
  return !input_.displayedAbbrs.empty() && input_.catalog && input_.catalog->editionIds().size() > 1;
}

void SearchResultsPanel::relayoutForWidth(int width) {
  // Before the first allocation there is no width to work with, and the old geometry stays.
  // update() can reach this with the initial rowsWidth.
  if (width <= 0) return;
  const ResultColumnsGeometry geometry = resultColumnsGeometry(width, input_.displayedAbbrs.size(), showColumnsButton());
  const bool changed = geometry != geometry_;
  const bool headerChanged = geometry.wide != geometry_.wide || geometry.columnWidth != geometry_.columnWidth;
  geometry_ = geometry;
  const ResultCellsBand& band = geometry_.band;
  // configure() may emit a value change when it pulls the offset back into range. The flag holds
  // columnsScrolled() off until the new range is complete; the call at the end of the method then
  // passes the result on once.
  syncingColumns_ = true;
  // The offset is clamped to the new range: at 400 with a new maximum of 300 it becomes 300. For a
  // band 600 wide the page is 600 and a page step 540. The floors of 1 keep the range and page
  // above zero when there is no content.
  columns_->configure(std::clamp(columns_->get_value(), 0.0, band.maxOffset()), 0, std::max(band.contentWidth, 1.0),
                      20, band.width * 0.9, std::max(band.width, 1.0));
  syncingColumns_ = false;
  // Called while the rows are given their size: a header or a bar shown,
  // hidden or refilled now would keep its old room until something else
  // resized the list, so they change right after this layout pass.
  if (headerChanged || header_.get_visible() != geometry_.wide || columnsBar_.get_visible() != (band.maxOffset() > 0) ||
      columnsBarPlaced_ != band) {
    // The idle callback reads geometry_ when it runs, so if the width changes again in between,
    // the last geometry counts. High idle priority comes before the toolkit's own resize and
    // redraw, so the header and bar are corrected before the next paint.
    lifetime_.idle(headerSync_, [this] {
      // Switching between the wide and narrow layouts builds the header anew. A mere change of
      // column width keeps the buttons, and with them the keyboard focus and hover state a rebuild
      // would lose.
      if (headerWide_ != geometry_.wide || header_.get_visible() != geometry_.wide) {
        rebuildHeader();
      } else if (headerColumnWidth_ != geometry_.columnWidth) {
        // The same columns, only wider or narrower: resized in place.
        headerColumnWidth_ = geometry_.columnWidth;
        for (Gtk::Widget* cell : headerColumnCells_) cell->set_size_request(headerColumnWidth_, kResultHeaderHeight);
      }
      placeColumnsBar();
    }, Glib::PRIORITY_HIGH_IDLE);
  }
  // A new width lays every row out again in the list's own handler, right
  // after this one: once is enough.
  if (changed && width == list_.rowsWidth()) list_.invalidateRows();
  columnsScrolled();
}

// Lines the bar up with the cells by margins. In a panel 800 wide, with the rows area at 0 and a
// band of 600 starting at 150, the bar gets 150 before it and 50 after it. Until the rows area can
// be translated to the panel, its left edge counts as 0. The band is remembered so that
// relayoutForWidth() can tell when the bar needs placing again.
void SearchResultsPanel::placeColumnsBar() {
  const ResultCellsBand& band = geometry_.band;
  columnsBarPlaced_ = band;
  // The bar spans the cells' band of the rows, whatever lies beside them.
  int x = 0;
  int y = 0;
  const bool placed = list_.rowsArea().translate_coordinates(*this, 0, 0, x, y);
  const int start = (placed ? x : 0) + static_cast<int>(band.start);
  const int end = std::max(0, get_allocated_width() - start - static_cast<int>(band.width));
  columnsBar_.set_margin_start(start);
  columnsBar_.set_margin_end(end);
  columnsBar_.set_visible(band.maxOffset() > 0);
}

// Whole pixels, whatever the bar's drag gives: the cells and the header's
// middle then move alike, and the text stays crisp.
double SearchResultsPanel::columnsOffset() const { return std::round(columns_->get_value()); }

void SearchResultsPanel::setColumnsOffset(double offset) {
  // Setting the adjustment is enough: its value change runs columnsScrolled(), which moves the
  // header and repaints the rows.
  columns_->set_value(std::round(std::clamp(offset, 0.0, geometry_.band.maxOffset())));
}

void SearchResultsPanel::columnsScrolled() {
  if (syncingColumns_) return;
  const double offset = columnsOffset();
  // The header gets its offset before the early return below, so it is brought into line even when
  // the rows are already painted at that offset, as after a rebuild. In the narrow layout or
  // without editions the pointer may be null or its widget hidden.
  if (headerColumns_ != nullptr) headerColumns_->get_hadjustment()->set_value(offset);
  if (offset == drawnColumnsOffset_) return;
  // Offsets are compared after rounding, so a bar dragged from 10.2 to 10.4 stays at 10 and causes
  // no repaint.
  drawnColumnsOffset_ = offset;
  list_.redrawRows();
  // The popover stands by its marker: once the cells move, it goes.
  if (notePopover_ != nullptr) notePopover_->dismiss();
}

// Splits a scroll into a sideways part for the columns and a vertical part for the list. It
// returns true for a purely sideways event; a smooth scroll with both parts moves the columns and
// returns false, so the list still gets the vertical part. A wheel notch moves by the band width
// to the power of two thirds: a band 512 wide moves 64 pixels.
bool SearchResultsPanel::onScroll(GdkEventScroll* event) {
  double dx = 0;
  double dy = 0;
  switch (event->direction) {
    case GDK_SCROLL_LEFT: dx = -1; break;
    case GDK_SCROLL_RIGHT: dx = 1; break;
    case GDK_SCROLL_UP: dy = -1; break;
    case GDK_SCROLL_DOWN: dy = 1; break;
    case GDK_SCROLL_SMOOTH: gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy); break;
  }
  // Shift turns the wheel sideways, as everywhere in the toolkit.
  if ((event->state & GDK_SHIFT_MASK) && dx == 0) std::swap(dx, dy);
  if (dx == 0) return false;
  // The toolkit's own wheel step: grows with the page, less than linearly.
  setColumnsOffset(columnsOffset() + dx * std::pow(std::max(1.0, geometry_.band.width), 2.0 / 3.0));
  return dy == 0;
}

// A header cell: a button, so that Tab reaches it and Space or Enter acts
// as a click; the content inset by 8, its fill following the pointer (the
// stylesheet draws it).
Gtk::Button& SearchResultsPanel::headerCell(const std::string& name, int width, bool highlighted) {
  auto* cell = Gtk::make_managed<Gtk::Button>();
  cell->set_name(name);
  cell->set_relief(Gtk::RELIEF_NONE);
  cell->set_size_request(width, kResultHeaderHeight);
  auto context = cell->get_style_context();
  context->add_class("search-results-header-cell");
  if (highlighted) context->add_class("marked");
  return *cell;
}

void SearchResultsPanel::rebuildHeader() {
  // The header is built from nothing each time. The members cleared next point at the destroyed
  // children, and a side scroll or a column resize would follow them if they were left.
  for (Gtk::Widget* child : header_.get_children()) destroyManagedWidget(*child);
  headerColumns_ = nullptr;
  headerColumnCells_.clear();
  headerShows_.clear();
  // Records the layout this header is built for. The idle callback of relayoutForWidth() compares
  // these two with geometry_ to choose between a rebuild, a resize in place and nothing.
  headerWide_ = geometry_.wide;
  headerColumnWidth_ = geometry_.columnWidth;
  const AppLocalizations l10n(input_.locale);
  const BibleCatalog* catalog = input_.catalog ? &*input_.catalog : nullptr;
  header_.set_margin_start(static_cast<int>(geometry_.referenceX));
  header_.set_margin_end(kResultRowInset);

  Gtk::Button& sort = headerCell("search-results-sort", static_cast<int>(geometry_.referenceColumnWidth), false);
  auto* sortBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* sortLabel = Gtk::make_managed<Gtk::Label>(l10n.searchResultsReference());
  sortLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  sortLabel->get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyMedium));
  sortLabel->get_style_context()->add_class("search-results-column-title");
  sortBox->pack_start(*sortLabel, Gtk::PACK_SHRINK);
  auto* sortIcon = Gtk::make_managed<Gtk::Image>();
  sortIcon->set_from_icon_name("view-sort-ascending-symbolic", Gtk::ICON_SIZE_MENU);
  sortIcon->set_pixel_size(18);
  sortIcon->get_style_context()->add_class("search-results-sort-icon");
  sortBox->pack_start(*sortIcon, Gtk::PACK_SHRINK);
  sortBox->set_margin_start(8);
  sortBox->set_margin_end(8);
  sort.add(*sortBox);
  // Read as the column it sorts, the tooltip telling what a press does.
  setTooltip(sort, l10n.searchResultsSortTooltip());
  sort.get_accessible()->set_name(l10n.searchResultsReference());
  sort.signal_clicked().connect([this] {
    if (callbacks_.onCycleSort) callbacks_.onCycleSort();
  });
  header_.pack_start(sort, Gtk::PACK_SHRINK);
  headerShows_.push_back("sort");

  // Without edition columns the rows have a single text cell, so the header shows one plain label.
  // headerColumns_ then stays null and there is nothing to scroll.
  if (input_.displayedAbbrs.empty()) {
    auto* verse = Gtk::make_managed<Gtk::Label>(l10n.searchResultsVerse());
    verse->set_xalign(0);
    verse->set_margin_start(8);
    verse->get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyMedium));
    verse->get_style_context()->add_class("search-results-column-title");
    header_.pack_start(*verse, Gtk::PACK_EXPAND_WIDGET);
  } else {
    // The middle of the header scrolls with the rows' cells, never by
    // itself: its offset is the cells'.
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_name("search-results-header-columns");
    // The external policy lets the content be wider than the window without showing a bar. With a
    // policy of never, the scroller would ask for the full width of its columns and push the panel
    // wider.
    scroller->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
    scroller->set_hexpand(true);
    auto* columns = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    for (const std::string& abbr : input_.displayedAbbrs) {
      const bool action = input_.actionEditionAbbr == abbr;
      const bool marked = action && input_.displayedAbbrs.size() >= 2;
      Gtk::Button& cell = headerCell("search-results-column-" + abbr, geometry_.columnWidth, marked);
      auto* label = Gtk::make_managed<Gtk::Label>(searchEditionLabel(catalog, abbr));
      label->set_xalign(0);
      label->set_lines(2);
      label->set_line_wrap(true);
      label->set_ellipsize(Pango::ELLIPSIZE_END);
      // A wrapping label asks for a natural width that follows its text. One character keeps that
      // request tiny, so the cell's own size request sets the width and the titles stay above
      // their columns.
      label->set_max_width_chars(1);
      label->set_margin_start(8);
      label->set_margin_end(8);
      label->get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyMedium));
      label->get_style_context()->add_class(marked ? "search-results-column-title-marked"
                                                   : "search-results-column-title");
      cell.add(*label);
      if (action) setTooltip(cell, l10n.searchResultsActionEditionTooltip());
      // The abbreviation is captured by value. The loop variable refers into input_, which the
      // next update() replaces while this button may still exist.
      cell.signal_clicked().connect([this, abbr] {
        if (callbacks_.onActionEditionSelected) callbacks_.onActionEditionSelected(abbr);
      });
      columns->pack_start(cell, Gtk::PACK_SHRINK);
      headerColumnCells_.push_back(&cell);
      headerShows_.push_back(abbr);
    }
    scroller->add(*columns);
    // A wheel over it moves the cells, not its own offset alone.
    scroller->add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
    scroller->signal_scroll_event().connect(
        [this](GdkEventScroll* e) {
          onScroll(e);
          return true;
        },
        false);
    // Its range grows only once it is laid out; the offset is put back then.
    scroller->get_hadjustment()->signal_changed().connect(
        [this, scroller] { scroller->get_hadjustment()->set_value(columnsOffset()); });
    headerColumns_ = scroller;
    header_.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  }
  if (showColumnsButton()) {
    auto* columns = Gtk::make_managed<Gtk::Button>();
    // showColumnsMenu() finds the button it opens beneath by this name, so the two strings must
    // stay the same.
    columns->set_name("search-results-columns");
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("view-dual-symbolic", Gtk::ICON_SIZE_MENU);
    icon->set_pixel_size(20);
    columns->set_image(*icon);
    columns->set_relief(Gtk::RELIEF_NONE);
    columns->set_size_request(kResultColumnsButtonSize, kResultColumnsButtonSize);
    columns->set_valign(Gtk::ALIGN_CENTER);
    setTooltip(*columns, l10n.searchResultsChooseBibles());
    columns->signal_clicked().connect([this] { showColumnsMenu(); });
    header_.pack_end(*columns, Gtk::PACK_SHRINK);
  }
  // show_all() also shows the header itself, so the visibility for the layout is set after it. In
  // the other order a narrow panel would show the header.
  header_.show_all();
  header_.set_visible(geometry_.wide);
}

namespace {

std::vector<DesktopMenuEntry<std::string>> columnsPickerEntries(const BibleCatalog& catalog,
                                                                const std::vector<std::string>& displayed,
                                                                const std::string& searched) {
  std::vector<DesktopMenuEntry<std::string>> entries;
  for (const ColumnsPickerLine& line : columnsPickerLines(catalog, displayed, searched)) {
    entries.push_back(DesktopPopupMenu::checkedItem(line.displayed, line.label, line.key, line.enabled));
  }
  return entries;
}

}  // namespace

// The picker stays open while editions are checked and unchecked, on a copy
// of the columns made when it opened: adding three editions is one opening.
void SearchResultsPanel::showColumnsMenu() {
  if (!input_.catalog) return;
  Gtk::Widget* anchor = nullptr;
  for (Gtk::Widget* child : header_.get_children()) {
    if (child->get_name() == "search-results-columns") anchor = child;
  }
  // No button means no place for the menu to stand, as when fewer than two editions are in the
  // catalog.
  if (anchor == nullptr) return;
  auto position = DesktopPopupMenu::positionBelow(*anchor, DesktopMenuAlign::end);
  if (!position) return;
  struct Picker {
    BibleCatalog catalog;
    std::string searched;
    DisplayedBibles displayed;
  };
  // The state is shared with the menu's callback, which runs after this method has returned.
  // Holding its own catalog and column list, the picker does not depend on input_, which update()
  // may replace while the menu is open.
  auto picker = std::make_shared<Picker>(Picker{*input_.catalog, input_.frameEditionAbbr,
                                                DisplayedBibles{input_.displayedAbbrs}});
  const std::function<void(const std::string&)> toggle = lifetime_.guarded([this](const std::string& key) {
    if (callbacks_.onToggleDisplayedEdition) callbacks_.onToggleDisplayedEdition(key);
  });
  DesktopPopupMenu::showToggles<std::string>(
      *anchor, columnsPickerEntries(picker->catalog, picker->displayed.abbrs, picker->searched), *position,
      [picker, toggle](const std::string& key) {
        // The searched edition cannot be toggled, and a toggle that leaves the set as it was is
        // not reported. The picker's own copy changes before the panel's callback runs, so the
        // entries returned show the new check marks whether or not update() has come in yet.
        if (key != picker->searched) {
          DisplayedBibles toggled = picker->displayed.toggle(key, picker->searched);
          if (toggled != picker->displayed) {
            picker->displayed = std::move(toggled);
            toggle(key);
          }
        }
        return columnsPickerEntries(picker->catalog, picker->displayed.abbrs, picker->searched);
      },
      {}, {.minWidth = 220});
}

// The pointer leads into the current hits and holds until update() replaces them. Code that calls
// back out must copy the hit or its key first if it needs them afterwards. An index past the end
// gives null.
const SearchHit* SearchResultsPanel::hitAt(std::size_t index) const {
  return index < input_.hits->size() ? &(*input_.hits)[index] : nullptr;
}

// A row reads the columns' geometry, worked out for the rows' width as the
// rows were given it (before the list lays them out), not the width passed.
std::unique_ptr<VirtualListRowLayout> SearchResultsPanel::layOutRow(std::size_t index, int, Gtk::Widget& list) {
  // Read from the style once for all the rows until the style changes: a
  // screenful of rows would otherwise look up every colour role of the
  // theme once a row.
  if (!rowScheme_) rowScheme_ = themeColorSchemeOf(list);
  const ColorScheme& scheme = *rowScheme_;
  auto row = std::make_unique<RowLayout>(*this, index, scheme);
  const SearchHit* hit = hitAt(index);
  if (hit == nullptr) return row;
  const AppLocalizations l10n(input_.locale);
  const ResultColumnsGeometry& geometry = geometry_;
  const int lines = geometry.wide ? kWideSnippetLines : kNarrowSnippetLines;
  const std::string reference = utf16ToUtf8(formatSearchHitReference(*hit, input_.books));
  row->reference_ = textLayout(list, "", geometry.wide ? kReferenceSize : kNarrowReferenceSize, geometry.wide ? 500 : 600);
  row->reference_->set_text(reference);
  // Pango counts width in its own units, PANGO_SCALE to the pixel. The width has to be set before
  // the reference is measured on the next line, since a long one wraps.
  row->reference_->set_width(static_cast<int>(geometry.referenceTextWidth() * PANGO_SCALE));
  // In the wide layout the text starts beside the reference, at 8. In the narrow one it starts
  // below it: a reference 16 high puts it at 8 + 16 + 2 = 26.
  row->textTop_ = geometry.wide ? kRowPadding : kRowPadding + heightOf(row->reference_) + 2;
  RichTextStyle base{};
  base.fontSize = kScriptureSize;
  const BibleCatalog* catalog = input_.catalog ? &*input_.catalog : nullptr;
  // The searched edition's text: the hit's highlights and its verse's notes.
  auto searchedText = [&](const std::string& abbr, double cellWidth) {
    const HitSnippetNotes notes{verseNotesForHit(catalog, abbr, *hit), verseScriptureNotesForHit(catalog, abbr, *hit),
                                std::nullopt};
    return std::make_unique<ResultRowText>(list, hitSnippetRuns(*hit, scheme, base, notes), scheme,
                                           snippetOptions(cellWidth, lines));
  };
  auto plainText = [&](std::u16string text, double cellWidth) {
    return std::make_unique<ResultRowText>(list, std::vector<RichTextRun>{RichTextRun{std::move(text), base, std::nullopt, 0.0}},
                                           scheme, snippetOptions(cellWidth, lines));
  };
  if (input_.displayedAbbrs.empty()) {
    const double x = geometry.columnX(0);
    row->cells_.push_back({x, {}, searchedText(input_.frameEditionAbbr, geometry.singleTextWidth()), x});
  } else {
    for (std::size_t column = 0; column < input_.displayedAbbrs.size(); ++column) {
      const std::string& abbr = input_.displayedAbbrs[column];
      const double x = geometry.columnX(column);
      RowLayout::Cell cell{x, {}, {}, x};
      const double cellWidth = geometry.columnTextWidth();
      const OrmaxBible* edition = catalog != nullptr ? catalog->byAbbr(abbr) : nullptr;
      // The searched edition is tested before the catalog lookup's result, so its cell is filled
      // from the hit's own text even when the catalog is absent or lacks that edition. Another
      // edition shows its verses aligned with the hit, or the missing text notice when it is not
      // in the catalog or its joined text is empty.
      if (abbr == input_.frameEditionAbbr) {
        cell.text = searchedText(abbr, cellWidth);
      } else if (edition == nullptr) {
        cell.text = plainText(utf8ToUtf16(l10n.searchResultsMissingText()), cellWidth);
      } else {
        const std::vector<const Verse*> verses = alignedVersesForHit(*edition, *hit);
        JoinedVerseText joined = joinedVerseTextWithNotes(verses);
        if (joined.text.empty()) {
          cell.text = plainText(utf8ToUtf16(l10n.searchResultsMissingText()), cellWidth);
        } else {
          if (auto chip = parallelHitCell(*edition, *hit)) {
            cell.chip = textLayout(list, "", 11, 500);
            cell.chip->set_text(utf16ToUtf8(*chip));
            int w = 0;
            int h = 0;
            cell.chip->get_pixel_size(w, h);
            // Moves the text right by the chip's pill and the gap: a chip text 40 wide takes 40 +
            // 8 + 4 = 52. The text's width below shrinks by the same 52, so it still ends at the
            // column's edge.
            cell.textX += w + 8 + kChipGap;
          }
          // Another edition's text carries no highlights, only its own notes.
          SearchHit other = *hit;
          other.text = std::move(joined.text);
          other.highlights.clear();
          const HitSnippetNotes notes{{}, {}, std::move(joined.notes)};
          cell.text = std::make_unique<ResultRowText>(list, hitSnippetRuns(other, scheme, base, notes), scheme,
                                                      snippetOptions(cellWidth - (cell.textX - cell.x), lines));
        }
      }
      row->cells_.push_back(std::move(cell));
    }
  }
  // In the wide layout the reference stands beside the cells and can be the tallest part. In the
  // narrow one textTop_ already counts it, so the measure starts at 0. With cells up to 54 high, a
  // wide row with a reference of 18 is 8 + 54 + 8 = 70 high, and a narrow one with a reference of
  // 16 is 26 + 54 + 8 = 88.
  double tallest = geometry.wide ? heightOf(row->reference_) : 0;
  for (const RowLayout::Cell& cell : row->cells_) tallest = std::max(tallest, cell.text->height());
  row->height_ = row->textTop_ + tallest + kRowPadding;
  return row;
}

std::string SearchResultsPanel::rowName(std::size_t index) const {
  const SearchHit* hit = hitAt(index);
  if (hit == nullptr) return {};
  const BibleCatalog* catalog = input_.catalog ? &*input_.catalog : nullptr;
  return searchResultRowName(AppLocalizations(input_.locale), *hit, input_.books, catalog, input_.displayedAbbrs,
                             input_.frameEditionAbbr);
}

bool SearchResultsPanel::rowSelected(std::size_t index) const {
  const SearchHit* hit = hitAt(index);
  return hit != nullptr && input_.selection.selectedInternalKeys.contains(hit->internalKey);
}

// The cursor is apart from the selection: a row can hold the keyboard focus without being
// selected, and draw() outlines it on that ground alone.
bool SearchResultsPanel::rowIsCursor(std::size_t index) const {
  const SearchHit* hit = hitAt(index);
  return hit != nullptr && input_.selection.focusInternalKey == hit->internalKey;
}

std::optional<std::string> SearchResultsPanel::rowActionName(std::size_t index) const {
  const SearchHit* hit = hitAt(index);
  // Both callbacks are needed: one names the action and the other carries it out in activateRow().
  // With just one, the row offers no action.
  if (hit == nullptr || !callbacks_.hitOpenLabel || !callbacks_.onOpenHit) return std::nullopt;
  return callbacks_.hitOpenLabel(*hit);
}

void SearchResultsPanel::activateRow(std::size_t index) {
  // A copy: opening the hit may hand the panel other hits.
  if (const SearchHit* hit = hitAt(index); hit != nullptr && callbacks_.onOpenHit) callbacks_.onOpenHit(SearchHit(*hit));
}

void SearchResultsPanel::moveCursorToRow(std::size_t index) {
  const SearchHit* hit = hitAt(index);
  if (hit == nullptr) return;
  // The key is copied because the selection callback may hand the panel other hits, which would
  // leave the pointer dangling. The reveal looks the key up afresh and does nothing if it is gone.
  const std::int64_t key = hit->internalKey;
  applySelection(input_.selection.copyWith(std::nullopt, std::nullopt, key));
  revealFocusedRow(key, true);
}

// Gives the note markers in view as named parts, boxes in the row's coordinates. Their order is
// the order of the layout's shownMarkers(), and pressRowPart() counts in the same order, so the
// two must go on using that one source. A row that is not laid out has no parts.
std::vector<VirtualListRowPart> SearchResultsPanel::rowParts(std::size_t index) const {
  std::vector<VirtualListRowPart> parts;
  const auto layout = rowLayouts_.find(index);
  if (layout == rowLayouts_.end()) return parts;
  const AppLocalizations l10n(input_.locale);
  for (const ResultRowMarker& marker : layout->second->shownMarkers()) {
    parts.push_back({l10n.searchResultsNoteMarkerName(marker.note.label), marker.x, marker.y, marker.width,
                     marker.height});
  }
  return parts;
}

void SearchResultsPanel::pressRowPart(std::size_t index, std::size_t part) {
  const std::vector<ResultRowMarker> markers = shownMarkers(index);
  if (part < markers.size()) openNotePopover(markers[part]);
}

// The menu of the row under the keyboard, standing at that row.
bool SearchResultsPanel::openCursorMenu() {
  const std::optional<std::int64_t> key = input_.selection.focusInternalKey;
  const auto at = key ? std::find(visibleKeys_.begin(), visibleKeys_.end(), *key) : visibleKeys_.end();
  if (at == visibleKeys_.end() || !callbacks_.onHitContextMenu) return false;
  const auto index = static_cast<std::size_t>(at - visibleKeys_.begin());
  // The row may be far out of view and so not laid out. Revealing it first makes the search below
  // find it and gives the offsets the menu's position is taken from.
  revealFocusedRow(*key, true);
  const auto row = std::find_if(list_.laidOutRows().begin(), list_.laidOutRows().end(),
                                [index](const VirtualListRow& r) { return r.index == index; });
  if (row == list_.laidOutRows().end()) return false;
  // The menu stands at the middle of the row: an offset of 1000, a scroll of 900 and a height of
  // 60 give 130. The clamp keeps it inside the view when the row is taller than the view or partly
  // cut off.
  const double y = std::clamp(row->offset - list_.scrollOffset() + row->height / 2, 0.0, list_.viewportHeight());
  callbacks_.onHitContextMenu(SearchHit((*input_.hits)[index]), list_.rowsArea(), kResultRowInset * 2.0, y);
  return true;
}

// Selection changes made in this panel pass through here. An equal selection is dropped, so the
// callback hears of real changes alone. input_ is set before the callback runs, so an update()
// made from it that brings back the same selection finds nothing to change.
void SearchResultsPanel::applySelection(ResultListSelection selection) {
  if (selection == input_.selection) return;
  input_.selection = selection;
  list_.redrawRows();
  if (callbacks_.onSelectionChanged) callbacks_.onSelectionChanged(std::move(selection));
}

void SearchResultsPanel::focusList() { list_.rowsArea().grab_focus(); }

bool SearchResultsPanel::listHasFocus() { return list_.rowsArea().has_focus(); }

void SearchResultsPanel::selectAll() {
  if (visibleKeys_.empty()) return;
  focusList();
  applySelection(input_.selection.selectAll(visibleKeys_));
}

// Takes a point of the visible rows area. The row's top in that area is its offset less the
// scroll: an offset of 1000 scrolled by 940 gives 60, so a press at y 75 falls 15 into the row.
// The marker returned has its box in the rows area's coordinates, ready for openNotePopover().
std::optional<std::pair<std::size_t, ResultRowMarker>> SearchResultsPanel::markerAtPoint(double x, double y) const {
  const std::optional<std::size_t> index = list_.indexAtY(y);
  if (!index) return std::nullopt;
  const auto layout = rowLayouts_.find(*index);
  const auto row = std::find_if(list_.laidOutRows().begin(), list_.laidOutRows().end(),
                                [&](const VirtualListRow& r) { return r.index == *index; });
  if (layout == rowLayouts_.end() || row == list_.laidOutRows().end()) return std::nullopt;
  const double top = row->offset - list_.scrollOffset();
  std::optional<ResultRowMarker> marker = layout->second->markerAt(x, y - top);
  if (!marker) return std::nullopt;
  marker->y += top;
  return std::pair(*index, std::move(*marker));
}

// The same markers as the layout's own shownMarkers(), in the same order, with y moved from the
// row to the rows area. Both the registered layout and the list's record of the row are needed,
// and the result is empty without either.
std::vector<ResultRowMarker> SearchResultsPanel::shownMarkers(std::size_t index) const {
  std::vector<ResultRowMarker> shown;
  const auto layout = rowLayouts_.find(index);
  const auto row = std::find_if(list_.laidOutRows().begin(), list_.laidOutRows().end(),
                                [&](const VirtualListRow& r) { return r.index == index; });
  if (layout == rowLayouts_.end() || row == list_.laidOutRows().end()) return shown;
  const double top = row->offset - list_.scrollOffset();
  for (ResultRowMarker marker : layout->second->shownMarkers()) {
    marker.y += top;
    shown.push_back(std::move(marker));
  }
  return shown;
}

void SearchResultsPanel::openNotePopover(const ResultRowMarker& marker) {
  // One popover is open at a time. The old one goes first, even if the new one then cannot be
  // placed.
  if (notePopover_ != nullptr) notePopover_->dismiss();
  Gtk::DrawingArea& rows = list_.rowsArea();
  LayerStack* stack = LayerStack::find(rows);
  int x = 0;
  int y = 0;
  // The popover is placed in the stack's coordinates, so there must be a stack around the rows,
  // the rows must be on screen, and the marker's corner must translate into the stack.
  if (stack == nullptr || !rows.get_mapped() ||
      !rows.translate_coordinates(*stack, static_cast<int>(std::lround(marker.x)), static_cast<int>(std::lround(marker.y)),
                                  x, y)) {
    return;
  }
  const Rect anchor{static_cast<double>(x), static_cast<double>(y), marker.width, marker.height};
  auto* popover = Gtk::make_managed<NotePopover>(*stack, rows, anchor, marker.note.runs, marker.note.label,
                                                 AppLocalizations(input_.locale));
  stack->addLayer(*popover);
  // Lets pointer input pass through the layer to the widgets below it where the popover's own
  // content does not take it.
  stack->set_overlay_pass_through(*popover, true);
  popover->frame().get_parent()->grab_focus();
  notePopover_ = popover;
  lifetime_.connect(popover->signalDismissed(), [this, popover] {
    // Compares before clearing: a late dismissal signal from an earlier popover must not wipe the
    // pointer to the one opened after it.
    if (notePopover_ == popover) notePopover_ = nullptr;
  });
}

bool SearchResultsPanel::onPress(GdkEventButton* event) {
  if (event->button == 1) {
    // Markers are tried before rows, so a press on one, a double click included, leaves the
    // selection alone. What is kept is the row and the note's index, not the box, since
    // onRelease() looks the marker up again.
    if (auto marker = markerAtPoint(event->x, event->y)) {
      // The marker takes the press: no selection, no drag.
      if (event->type == GDK_BUTTON_PRESS) pressedMarker_ = std::pair(marker->first, marker->second.note.index);
      return true;
    }
  }
  const std::optional<std::size_t> index = list_.indexAtY(event->y);
  if (!index || hitAt(*index) == nullptr) return false;
  const SearchHit& hit = *hitAt(*index);
  const auto position = static_cast<int>(*index);
  // GDK sends a plain press before the double press, so the row has been selected by the time this
  // runs. Triple presses are swallowed by the test that follows.
  if (event->type == GDK_2BUTTON_PRESS) {
    if (event->button == 1 && callbacks_.onDoubleTapHit) callbacks_.onDoubleTapHit(hit);
    return true;
  }
  if (event->type != GDK_BUTTON_PRESS) return true;
  const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
  const bool primary = (event->state & GDK_CONTROL_MASK) != 0;
  if (event->button == 3) {
    focusList();
    // A right press on a selected row keeps the whole selection, so the menu can act on several
    // hits. On another row it first selects that row alone.
    if (!input_.selection.selectedInternalKeys.contains(hit.internalKey)) {
      applySelection(ResultListSelection::single(hit.internalKey));
    }
    if (callbacks_.onHitContextMenu) callbacks_.onHitContextMenu(hit, list_.rowsArea(), event->x, event->y);
    return true;
  }
  if (event->button != 1) return true;
  focusList();
  applySelection(input_.selection.pointerSelect(position, shift, primary, visibleKeys_));
  // The selection is already made at this point; touch and pen input stops here, without starting
  // a drag.
  if (!pressedWithMouse(reinterpret_cast<GdkEvent*>(event))) return true;
  dragging_ = true;
  dragAnchorIndex_ = position;
  dragLastIndex_ = position;
  dragAdditive_ = primary;
  // Taken after the press has been applied, so the base of the drag includes what the press itself
  // selected or, with Control, toggled.
  dragBaseKeys_ = input_.selection.selectedInternalKeys;
  return true;
}

bool SearchResultsPanel::onMotion(GdkEventMotion* event) {
  if (!dragging_) return false;
  // The button can be let go where this widget does not hear of it. A motion without the button
  // held ends the drag, which would otherwise go on selecting under a free pointer.
  if ((event->state & GDK_BUTTON1_MASK) == 0) {
    endDrag();
    return false;
  }
  const std::optional<std::size_t> index = list_.indexAtY(event->y);
  // Movement within one row changes nothing, and a point with no row under it leaves the last
  // range standing.
  if (!index || static_cast<int>(*index) == dragLastIndex_) return false;
  dragLastIndex_ = static_cast<int>(*index);
  // The range is given by the anchor and the keys held at the press, not by the step before it, so
  // the result does not depend on how fast or by what path the pointer got here.
  applySelection(input_.selection.dragSelectTo(dragAdditive_, dragBaseKeys_, *dragLastIndex_, *dragAnchorIndex_,
                                               visibleKeys_));
  return false;
}

// A note opens on release, and only when the release falls on the marker that took the press.
// Sliding off before letting go cancels it, though the release is still consumed.
bool SearchResultsPanel::onRelease(GdkEventButton* event) {
  if (dragging_ && event->button == 1) endDrag();
  if (pressedMarker_ && event->button == 1) {
    const auto pressed = *pressedMarker_;
    pressedMarker_.reset();
    auto marker = markerAtPoint(event->x, event->y);
    if (marker && marker->first == pressed.first && marker->second.note.index == pressed.second) {
      openNotePopover(marker->second);
    }
    return true;
  }
  return false;
}

void SearchResultsPanel::endDrag() {
  dragging_ = false;
  dragAnchorIndex_.reset();
  dragLastIndex_.reset();
  dragAdditive_ = false;
  dragBaseKeys_.reset();
}

bool SearchResultsPanel::onKey(GdkEventKey* event) {
  // Just these three modifiers count, so Caps Lock and Num Lock do not keep a key from matching.
  // Comparing for equality means that Shift together with Control is neither of the two below.
  const guint mods = event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
  const bool shift = mods == GDK_SHIFT_MASK;
  const bool control = mods == GDK_CONTROL_MASK;
  std::optional<ResultListKeyboardNav> nav;
  switch (event->keyval) {
    case GDK_KEY_Up: case GDK_KEY_KP_Up: nav = ResultListKeyboardNav::up; break;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: nav = ResultListKeyboardNav::down; break;
    case GDK_KEY_Home: case GDK_KEY_KP_Home: nav = ResultListKeyboardNav::home; break;
    case GDK_KEY_End: case GDK_KEY_KP_End: nav = ResultListKeyboardNav::end; break;
    case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: nav = ResultListKeyboardNav::pageUp; break;
    case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: nav = ResultListKeyboardNav::pageDown; break;
    default: break;
  }
  if (nav) {
    const bool page = *nav == ResultListKeyboardNav::pageUp || *nav == ResultListKeyboardNav::pageDown;
    if (mods == 0) {
      handleKeyboardMove(*nav);
    } else if (shift) {
      handleKeyboardMove(*nav, true);
    } else if (control && !page) {
      // Control with an arrow, Home or End moves with controlOnly set. Control with a page key,
      // and combinations such as Shift with Control, return false and stay free for other
      // handlers.
      handleKeyboardMove(*nav, false, true);
    } else {
      return false;
    }
    return true;
  }
  // With Caps Lock on, Control+C arrives as a capital letter. Lowering the key makes it match all
  // the same.
  const guint key = gdk_keyval_to_lower(event->keyval);
  if (control && key == GDK_KEY_a) {
    selectAll();
    return true;
  }
  if (control && key == GDK_KEY_c) {
    if (callbacks_.onCopy) callbacks_.onCopy();
    return true;
  }
  if (control && key == GDK_KEY_space) {
    applySelection(input_.selection.toggleFocused(visibleKeys_));
    return true;
  }
  if (mods == 0 && event->keyval == GDK_KEY_Escape) {
    applySelection(input_.selection.clearSelection());
    return true;
  }
  return false;
}

void SearchResultsPanel::handleKeyboardMove(ResultListKeyboardNav nav, bool shift, bool controlOnly) {
  if (visibleKeys_.empty()) return;
  const auto focus = input_.selection.focusInternalKey;
  const auto at = focus ? std::find(visibleKeys_.begin(), visibleKeys_.end(), *focus) : visibleKeys_.end();
  // A focus that is missing, or whose hit is no longer shown, counts as the first row. A plain Up
  // then leaves the list for the query, just as it does from row 0; with Shift or Control it stays
  // in the list.
  const std::size_t position = at == visibleKeys_.end() ? 0 : static_cast<std::size_t>(at - visibleKeys_.begin());
  if (!shift && !controlOnly && nav == ResultListKeyboardNav::up && position == 0) {
    if (callbacks_.onLeaveToQuery) callbacks_.onLeaveToQuery();
    return;
  }
  applySelection(input_.selection.keyboardMove(controlOnly, nav, keyboardPageSize(), shift, visibleKeys_));
  const bool downward = nav == ResultListKeyboardNav::down || nav == ResultListKeyboardNav::end ||
                        nav == ResultListKeyboardNav::pageDown;
  // The focus is read again after applySelection(), as the move has just changed it. The direction
  // goes on to pinResultRowOffset(), which decides where in the view the row is to stand.
  revealFocusedRow(input_.selection.focusInternalKey, downward);
}

// A snapshot in plain values of the scroll position and the rows laid out now. It goes stale with
// the next jump, so revealAttempt() takes a new one for each pass.
ResultsScrollView SearchResultsPanel::scrollView() const {
  ResultsScrollView view;
  view.hasScrollPosition = list_.hasScrollPosition();
  view.offset = list_.scrollOffset();
  view.viewportHeight = list_.viewportHeight();
  view.minExtent = list_.minScrollOffset();
  view.maxExtent = list_.maxScrollOffset();
  view.rowCount = list_.rowCount();
  for (const VirtualListRow& row : list_.laidOutRows()) view.rows.push_back({row.index, row.offset, row.height});
  return view;
}

int SearchResultsPanel::keyboardPageSize() const { return resultsKeyboardPageSize(scrollView()); }

void SearchResultsPanel::revealFocusedRow(std::optional<std::int64_t> key, bool downward) {
  if (!key) return;
  // A newer reveal raises the counter, and an older one still in its loop sees the difference and
  // stops, so two of them do not pull the list to different rows.
  const int generation = ++revealGeneration_;
  revealAttempt(*key, generation, downward, 0);
}

// Each attempt sees the rows the previous jump laid out; jumpTo lays out the
// rows in view at once, so the attempts run back to back instead of a frame
// apart, and "End" on 24,000 rows pins the last row before the next paint.
void SearchResultsPanel::revealAttempt(std::int64_t key, int generation, bool downward, int attempt) {
  for (;; ++attempt) {
    if (generation != revealGeneration_ || !list_.hasScrollPosition()) return;
    // The key is looked up on each pass, so the row is followed by its hit and not by an index
    // that may have come to mean another one.
    const auto at = std::find(visibleKeys_.begin(), visibleKeys_.end(), key);
    if (at == visibleKeys_.end()) return;
    const auto index = static_cast<std::size_t>(at - visibleKeys_.begin());
    const ResultsScrollView view = scrollView();
    if (const std::optional<double> pinned = pinResultRowOffset(view, index, downward)) {
      // A difference under half a pixel is left alone: at 400, a target of 400.3 causes no jump
      // and no repaint.
      if (std::abs(*pinned - view.offset) >= 0.5) list_.jumpTo(*pinned);
      return;
    }
    // Bounds the loop when no exact offset is found. Starting from attempt 0, at most
    // kRevealGiveUpAttempt estimated jumps are made before it gives up, and the list stays where
    // the last one put it.
    if (attempt >= kRevealGiveUpAttempt) return;
    list_.jumpTo(revealJumpOffset(view, index));
  }
}

}  // namespace lumenar
