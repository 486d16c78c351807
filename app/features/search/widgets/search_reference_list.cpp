/*
 * Draws the visible hits of the session as rows of a virtual list. stateChanged() compares the
 * session's list with the one in shown_: another list sets the row count anew, while the same list
 * only needs a redraw, for instance after a change of selection. For a row, layOutRow() takes the
 * hit from shown_ and the selection from the session, and returns an object that can draw itself
 * without either.
 */
#include "features/search/widgets/search_reference_list.h"

#include <glibmm/markup.h>
#include <pangomm/layout.h>

#include "core/base/utf16.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

constexpr double kRowPaddingX = 12;
constexpr double kRowPaddingY = 6;

// A snapshot of one row: text, colours and selection are fixed when it is made, and only the width
// and the hover state arrive at drawing time.
class ReferenceRowLayout : public VirtualListRowLayout {
 public:
  ReferenceRowLayout(Glib::RefPtr<Pango::Layout> layout, ColorScheme scheme, bool selected)
      : layout_(std::move(layout)), scheme_(scheme), selected_(selected) {
    int width = 0;
    int height = 0;
    layout_->get_pixel_size(width, height);
    // A text 20 pixels high gives a row of 20 + 2 * 6 = 32.
    height_ = height + 2 * kRowPaddingY;
  }

  double height() const override { return height_; }

  void draw(const Cairo::RefPtr<Cairo::Context>& cr, const VirtualListRowState& state) const override {
    if (selected_ || state.hovered) {
      // Selection wins over hover, so a selected row looks the same under the pointer.
      setCairoSource(cr, selected_ ? scheme_.primaryContainer : scheme_.onSurface, selected_ ? 0.7 : 0.04);
      cr->rectangle(0, 0, state.width, height_);
      cr->fill();
    }
    setCairoSource(cr, selected_ ? scheme_.onPrimaryContainer : scheme_.onSurface);
    cr->move_to(kRowPaddingX, kRowPaddingY);
    layout_->show_in_cairo_context(cr);
  }

 private:
  Glib::RefPtr<Pango::Layout> layout_;
  ColorScheme scheme_;
  bool selected_;
  double height_ = 0;
};

}  // namespace

std::unique_ptr<SearchResultsPane> makeSearchReferenceListPane(lumenar::Container& container, SearchTabSession& session) {
  return std::make_unique<SearchReferenceList>(container, session);
}

SearchReferenceList::SearchReferenceList(lumenar::Container& container, SearchTabSession& session)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), session_(session), list_(*this, 30) {
  set_name("search-reference-list");
  list_.rowsArea().set_name("search-results-rows");
  list_.rowsArea().set_can_focus(true);
  list_.set_hexpand(true);
  list_.set_vexpand(true);
  pack_start(list_, Gtk::PACK_EXPAND_WIDGET);
  lifetime_.connect(list_.rowsArea().signal_key_press_event(),
                    [this](GdkEventKey* event) { return list_.scrollForKey(event->keyval); }, false);
  stateChanged();
}

void SearchReferenceList::stateChanged() {
  const std::shared_ptr<const std::vector<SearchHit>>& hits = session_.state().visibleHits;
  // Pointers are compared, not hits, so the cost does not grow with the list.
  if (hits != shown_) {
    shown_ = hits;
    list_.setRowCount(shown_->size());
  } else {
    list_.redrawRows();
  }
}

bool SearchReferenceList::focusResults() {
  // A list that is not on screen cannot take the focus; false tells the caller so.
  if (!list_.rowsArea().get_mapped()) return false;
  list_.rowsArea().grab_focus();
  return true;
}

// Names the book as the edition of the current frame does. Without a catalog, a frame or a
// matching book, its number stands in: book 43 gives "43 3:16".
std::string SearchReferenceList::referenceOf(const SearchHit& hit) const {
  std::string book = std::to_string(hit.book);
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const SearchHistoryFrame* frame = session_.state().currentFrame();
  if (catalog.hasValue() && frame) {
    for (const BibleBook& candidate : catalog.value().effectiveBooksFor(frame->editionAbbr)) {
      if (candidate.uid == hit.book) {
        book = candidate.name;
        break;
      }
    }
  }
  return book + " " + std::to_string(hit.chapter) + ":" + std::to_string(hit.verseStart);
}

std::string SearchReferenceList::rowText(std::size_t index) const {
  if (!shown_ || index >= shown_->size()) return {};
  const SearchHit& hit = (*shown_)[index];
  return referenceOf(hit) + " " + utf16ToUtf8(hit.text);
}

std::unique_ptr<VirtualListRowLayout> SearchReferenceList::layOutRow(std::size_t index, int width,
                                                                     Gtk::Widget& list) {
  // The row count comes from this same vector, so index needs no check here, unlike in rowText().
  const SearchHit& hit = (*shown_)[index];
  Glib::RefPtr<Pango::Layout> layout = list.create_pango_layout("");
  // Both parts are escaped, as a "&" or "<" in them would otherwise be read as markup.
  layout->set_markup("<b>" + Glib::Markup::escape_text(referenceOf(hit)) + "</b>  " +
                     Glib::Markup::escape_text(utf16ToUtf8(hit.text)));
  // Pango counts in 1024ths of a pixel: a width of 300 leaves 276, or 282624 units. The lower
  // bound of 1 keeps the value from going negative, which would mean no limit and no ellipsis.
  layout->set_width(static_cast<int>(std::max(1.0, width - 2 * kRowPaddingX) * PANGO_SCALE));
  layout->set_ellipsize(Pango::ELLIPSIZE_END);
  // Keeps a line break inside the verse from starting a second line.
  layout->set_single_paragraph_mode(true);
  const bool selected = session_.state().selection.selectedInternalKeys.contains(hit.internalKey);
  return std::make_unique<ReferenceRowLayout>(layout, themeColorSchemeOf(list), selected);
}

}  // namespace lumenar
