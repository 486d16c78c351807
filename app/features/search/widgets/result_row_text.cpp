/*
 * Lays out a row's runs as one Pango layout and draws the note badges over gaps reserved in it.
 * The constructor swaps each marker run for a placeholder character with a shape attribute of the
 * badge's size, then lets Pango wrap and ellipsize. findShownMarkers() reads back where the
 * surviving placeholders landed, and draw() and markerAt() work from those positions, which are
 * pixels relative to the layout's origin.
 */
#include "features/search/widgets/result_row_text.h"

#include <algorithm>
#include <cmath>

#include "core/base/utf16.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/note_marker.h"
#include "core/widgets/rich_text_view.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

// U+FFFC OBJECT REPLACEMENT CHARACTER: three bytes of UTF-8.
constexpr char16_t kPlaceholder = u'\uFFFC';
constexpr unsigned kPlaceholderBytes = 3;

// A badge has its own layout, so it can be measured before the row is laid out and painted
// separately later. The absolute size is in pixels, not points.
Glib::RefPtr<Pango::Layout> badgeLayout(Gtk::Widget& list, const std::string& label) {
  auto layout = Pango::Layout::create(list.get_pango_context());
  Pango::FontDescription font(kScriptureFontFamilies);
  font.set_weight(static_cast<Pango::Weight>(600));
  font.set_absolute_size(kNoteMarkerFontSize * PANGO_SCALE);
  layout->set_font_description(font);
  layout->set_text(label);
  return layout;
}

int pangoUnits(double pixels) { return static_cast<int>(std::lround(pixels * PANGO_SCALE)); }

}  // namespace

ResultRowText::ResultRowText(Gtk::Widget& list, const std::vector<RichTextRun>& runs, const ColorScheme& scheme,
                             const ResultRowTextOptions& options) {
  layout_ = Pango::Layout::create(list.get_pango_context());
  Pango::FontDescription font;
  if (!options.fontFamilies.empty()) font.set_family(options.fontFamilies);
  font.set_absolute_size(options.fontSize * PANGO_SCALE);
  font.set_weight(static_cast<Pango::Weight>(options.weight));
  layout_->set_font_description(font);
  layout_->set_wrap(Pango::WRAP_WORD_CHAR);
  // Kept at one pixel or more, because Pango reads a width of -1 as no width at all, which turns
  // off wrapping and the ellipsis.
  layout_->set_width(pangoUnits(std::max(1.0, options.width)));
  // A negative height is a number of lines to Pango, not a size: 3 lines become -3, and 0 is
  // raised to one line.
  layout_->set_height(-std::max(1, options.lines));
  layout_->set_ellipsize(Pango::ELLIPSIZE_END);

  // Markers become placeholder characters so that the attributes, the
  // wrapping and the ellipsis all see them where they stand.
  std::vector<RichTextRun> shaped;
  shaped.reserve(runs.size());
  std::string utf8;
  for (const RichTextRun& run : runs) {
    if (!run.isMarker()) {
      utf8 += utf16ToUtf8(run.text);
      shaped.push_back(run);
      continue;
    }
    // The byte index is taken before the placeholder is appended, so it points at its first byte.
    // After "né", which is three bytes, it is 3 and the shape below covers bytes 3 to 6.
    Placeholder placeholder{*run.note, static_cast<unsigned>(utf8.size()), badgeLayout(list, run.note->label), 0, 0};
    int w = 0;
    int h = 0;
    placeholder.badge->get_pixel_size(w, h);
    placeholder.badgeWidth = std::ceil(w + 2 * kNoteMarkerPadding);
    const double lift = (run.markerBaseFontSize > 0 ? run.markerBaseFontSize : options.fontSize) * kNoteMarkerLift;
    placeholder.boxHeight = std::ceil(kNoteMarkerFontSize + lift);
    placeholders_.push_back(std::move(placeholder));
    utf8 += utf16ToUtf8(std::u16string(1, kPlaceholder));
    // Stands in for the marker among the shaped runs too, so that these runs still match the
    // layout's text; otherwise the styles after a marker would land too early.
    shaped.push_back(RichTextRun{std::u16string(1, kPlaceholder), {}, std::nullopt, 0.0});
  }
  layout_->set_text(utf8);
  Pango::AttrList attributes = richTextAttributes(shaped, scheme);
  for (const Placeholder& placeholder : placeholders_) {
    // The badge sits on the baseline, one pixel of air after it.
    const Pango::Rectangle box(0, -pangoUnits(placeholder.boxHeight), pangoUnits(placeholder.badgeWidth + 1),
                               pangoUnits(placeholder.boxHeight));
    // One box serves as both ink and logical extents, so the line reserves the badge's width and
    // its height above the baseline.
    auto shape = Pango::Attribute::create_attr_shape(box, box);
    shape.set_start_index(placeholder.byteIndex);
    shape.set_end_index(placeholder.byteIndex + kPlaceholderBytes);
    attributes.insert(shape);
  }
  layout_->set_attributes(attributes);
  // Has to follow the attributes, since the shapes decide where the lines break and the markers
  // fall.
  if (!placeholders_.empty()) findShownMarkers();
}

// Records only placeholders that are still laid out as runs of their own; one cut off by the
// ellipsis gets no marker and is neither drawn nor hit. markers_ and badges_ grow together,
// because draw() pairs them by index.
void ResultRowText::findShownMarkers() {
  PangoLayoutIter* iter = pango_layout_get_iter(layout_->gobj());
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (run == nullptr || run->item->length != static_cast<int>(kPlaceholderBytes) || run->glyphs->num_glyphs != 1) {
      // In a do-while loop this jumps to the condition, so the iterator still advances. A null run
      // marks the end of a line.
      continue;
    }
    const auto offset = static_cast<unsigned>(run->item->offset);
    // Ordinary text can also form a run of three bytes and one glyph, such as a lone Chinese
    // character, so the offset has the final say.
    auto placeholder = std::find_if(placeholders_.begin(), placeholders_.end(),
                                    [&](const Placeholder& p) { return p.byteIndex == offset; });
    if (placeholder == placeholders_.end()) continue;
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(iter, nullptr, &logical);
    const double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
    // With a baseline at 20 and a box height of 14 the badge's top is at 6. The badge is only
    // kNoteMarkerFontSize high, and the rest of the box below it is the lift that raises it.
    markers_.push_back(ResultRowMarker{placeholder->note, static_cast<double>(logical.x) / PANGO_SCALE,
                                       baseline - placeholder->boxHeight, placeholder->badgeWidth,
                                       kNoteMarkerFontSize});
    badges_.push_back(placeholder->badge);
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
}

double ResultRowText::width() const {
  int w = 0;
  int h = 0;
  layout_->get_pixel_size(w, h);
  return w;
}

double ResultRowText::height() const {
  int w = 0;
  int h = 0;
  layout_->get_pixel_size(w, h);
  return h;
}

void ResultRowText::draw(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y,
                         const ColorScheme& scheme) const {
  setCairoSource(cr, scheme.onSurface);
  cr->move_to(x, y);
  layout_->show_in_cairo_context(cr);
  for (std::size_t i = 0; i < markers_.size(); ++i) {
    const ResultRowMarker& marker = markers_[i];
    roundedRectanglePath(cr, x + marker.x, y + marker.y, marker.width, marker.height, kNoteMarkerCornerRadius);
    setCairoSource(cr, scheme.secondaryContainer);
    cr->fill();
    Pango::Rectangle ink;
    Pango::Rectangle logical;
    badges_[i]->get_pixel_extents(ink, logical);
    setCairoSource(cr, scheme.onSecondaryContainer);
    // Centres the label by its logical height; a label taller than the badge starts above its top
    // edge.
    cr->move_to(x + marker.x + kNoteMarkerPadding, y + marker.y + (kNoteMarkerFontSize - logical.get_height()) / 2.0);
    badges_[i]->show_in_cairo_context(cr);
  }
}

// Takes coordinates relative to the layout, so the caller first subtracts the position given to
// draw(). The right and bottom edges are excluded. The pointer refers into markers_ and must not
// outlive this object.
const ResultRowMarker* ResultRowText::markerAt(double x, double y) const {
  for (const ResultRowMarker& marker : markers_) {
    if (x >= marker.x && x < marker.x + marker.width && y >= marker.y && y < marker.y + marker.height) return &marker;
  }
  return nullptr;
}

}  // namespace lumenar
