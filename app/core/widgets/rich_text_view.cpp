/*
 * Turns styled runs into what GTK draws, along two paths. The view fills a fresh text buffer with
 * plain text, one anchor per note marker and one tag per distinct style; the label sets plain text
 * and lays Pango attributes over its bytes. Run offsets count UTF-16 units, buffer offsets count
 * characters and attributes count UTF-8 bytes, so each path converts before it places anything.
 * The view's tags take their colours from a stored scheme, which the constructor reads before a
 * tag can be made and a theme change replaces.
 */
#include "core/widgets/rich_text_view.h"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>
#include <pangomm/attributes.h>

#include <algorithm>
#include <cmath>

#include "core/widgets/managed_widget.h"
#include "core/widgets/model/text_offsets.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

constexpr const char* kCss = R"css(
textview.lumenar-rich-text, textview.lumenar-rich-text text { background-color: transparent; }
.lumenar-note-popover {
  background-color: @lumenar_surface_container_high;
  color: @lumenar_on_surface;
  border-radius: 8px;
  padding: 12px;
  box-shadow: 0 2px 3px alpha(@lumenar_shadow, 0.2), 0 4px 10px alpha(@lumenar_shadow, 0.16);
}
.lumenar-note-popover scrolledwindow, .lumenar-note-popover viewport { background-color: transparent; }
.lumenar-note-popover-label { color: @lumenar_on_surface_variant; }
.lumenar-note-popover-divider { background-color: @lumenar_outline_variant; min-width: 1px; }
.lumenar-note-popover-close { color: @lumenar_primary; }
)css";

// Code points of a UTF-16 text, a valid pair counting once: the text
// buffer's character offsets.
int codePoints(std::u16string_view text) {
  // A pair moves i over its second half and counts once: "a" followed by a paired character is
  // three units and gives 2.
  int n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (surrogatePairAt(text, i)) ++i;
    ++n;
  }
  return n;
}

Gdk::RGBA rgbaOf(Color c) {
  Gdk::RGBA rgba;
  rgba.set_rgba(c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
  return rgba;
}

// Scales 8 bits to Pango's 16 so that both ends fit exactly: 0 stays 0 and 255 becomes 65535.
guint16 channel16(int c) { return static_cast<guint16>(c * 257); }

// Only the fields the style sets, so that fonts merge field by field.
std::optional<Pango::FontDescription> fontOf(const RichTextStyle& style) {
  // None tells the caller to set no font at all, which leaves the font beneath in force.
  if (!style.fontFamilies && !style.fontSize && !style.fontWeight && !style.italic) return std::nullopt;
  Pango::FontDescription font;
  if (style.fontFamilies) font.set_family(*style.fontFamilies);
  // An absolute size is in device units rather than points, so the screen's resolution does not
  // scale it again.
  if (style.fontSize) font.set_absolute_size(*style.fontSize * PANGO_SCALE);
  if (style.fontWeight) font.set_weight(static_cast<Pango::Weight>(*style.fontWeight));
  if (style.italic) font.set_style(*style.italic ? Pango::STYLE_ITALIC : Pango::STYLE_NORMAL);
  return font;
}

int pangoUnits(double pixels) { return static_cast<int>(std::lround(pixels * PANGO_SCALE)); }

}  // namespace

void installRichTextStylesheet() {
  static Glib::RefPtr<Gtk::CssProvider> provider;
  if (provider) return;
  auto screen = Gdk::Screen::get_default();
  // Without a default screen the provider stays empty, so a later call tries again.
  if (!screen) return;
  provider = Gtk::CssProvider::create();
  provider->load_from_data(kCss);
  // One step above the application priority, so these rules win over sheets added at that
  // priority.
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

Pango::AttrList richTextAttributes(const std::vector<RichTextRun>& runs, const ColorScheme& scheme) {
  const TextOffsets offsets(plainTextOf(runs));
  Pango::AttrList list;
  // Counts UTF-16 units of the plain text. Markers are skipped without moving it, since the text
  // behind the offsets leaves them out.
  std::size_t at = 0;
  for (const RichTextRun& run : runs) {
    if (run.isMarker()) continue;
    const ByteRange bytes = offsets.byteRange(at, at + run.text.size());
    at += run.text.size();
    if (bytes.start == bytes.end) continue;
    auto add = [&](Pango::Attribute attribute) {
      attribute.set_start_index(static_cast<unsigned>(bytes.start));
      attribute.set_end_index(static_cast<unsigned>(bytes.end));
      list.insert(attribute);
    };
    const RichTextStyle& s = run.style;
    if (auto font = fontOf(s)) add(Pango::Attribute::create_attr_font_desc(*font));
    if (s.foreground) {
      const Color c = s.foreground->resolve(scheme);
      add(Pango::Attribute::create_attr_foreground(channel16(c.red()), channel16(c.green()), channel16(c.blue())));
      // Pango keeps alpha in an attribute apart from the colour, so only a translucent colour
      // needs this second one.
      if (!c.isOpaque()) add(Pango::Attribute::create_attr_foreground_alpha(channel16(c.alpha())));
    }
    if (s.background) {
      const Color c = s.background->resolve(scheme);
      add(Pango::Attribute::create_attr_background(channel16(c.red()), channel16(c.green()), channel16(c.blue())));
      if (!c.isOpaque()) add(Pango::Attribute::create_attr_background_alpha(channel16(c.alpha())));
    }
    if (s.underline) add(Pango::Attribute::create_attr_underline(*s.underline ? Pango::UNDERLINE_SINGLE : Pango::UNDERLINE_NONE));
    if (s.letterSpacing) add(Pango::Attribute::create_attr_letter_spacing(pangoUnits(*s.letterSpacing)));
    if (s.rise) add(Pango::Attribute::create_attr_rise(pangoUnits(*s.rise)));
  }
  return list;
}

RichTextView::RichTextView() {
  installRichTextStylesheet();
  get_style_context()->add_class("lumenar-rich-text");
  set_editable(false);
  set_cursor_visible(false);
  set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  scheme_ = themeColorSchemeOf(*this);
}

void RichTextView::setWidthRequest(int least, int natural) {
  if (least == leastWidth_ && natural == naturalWidth_) return;
  leastWidth_ = least;
  naturalWidth_ = natural;
  queue_resize();
}

void RichTextView::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = leastWidth_;
  // GTK expects a natural width no smaller than the minimum: 300 and 0 give 300 for both.
  natural = std::max(leastWidth_, naturalWidth_);
}

void RichTextView::setBaseStyle(const RichTextStyle& style) {
  base_ = style;
  // The runs move into the parameter and back into the member, so the text survives while the
  // buffer is rebuilt on the new base. Marker pointers taken from markers() before this no longer
  // hold.
  setRuns(std::move(runs_));
}

void RichTextView::setRuns(std::vector<RichTextRun> runs) {
  runs_ = std::move(runs);
  // A new buffer drops the old tags and takes the old markers out.
  for (RaisedNoteMarkerSpan* marker : markers_) destroyManagedWidget(*marker);
  markers_.clear();
  // A tag belongs to the buffer it was made in, so the kept ones cannot serve the new buffer.
  tags_.clear();
  // The buffer is filled before the view shows it, and in as few steps as
  // it can be: each change to a shown buffer has the view revalidate its
  // layout, and a long chapter has a thousand runs. The text between two
  // markers goes in at once under the base style's tag (made first, so the
  // lowest in priority); runs of their own style get their tag over it.
  auto buffer = Gtk::TextBuffer::create();
  const Glib::RefPtr<Gtk::TextTag> baseTag = tagFor(buffer, base_);
  struct StyledRange {
    int start;
    int end;
    const RichTextStyle* style;
  };
  // These entries and the anchors point into runs_, which must stay unchanged until the method
  // ends.
  std::vector<StyledRange> styled;
  std::vector<std::pair<Glib::RefPtr<Gtk::TextChildAnchor>, const RichTextRun*>> anchors;
  std::u16string pending;
  // The next run's place in buffer characters, ahead of the buffer while text is pending. A marker
  // takes one character: after "ab" and a marker, a styled "c" covers 3 to 4.
  int chars = 0;
  const auto insertPending = [&] {
    if (pending.empty()) return;
    buffer->insert(buffer->end(), TextOffsets(pending).utf8());
    pending.clear();
  };
  for (const RichTextRun& run : runs_) {
    if (run.isMarker()) {
      // The text before the marker has to go in first, or the anchor would land ahead of it.
      insertPending();
      anchors.emplace_back(buffer->create_child_anchor(buffer->end()), &run);
      ++chars;
    } else if (!run.text.empty()) {
      const int length = codePoints(run.text);
      if (!run.style.empty()) styled.push_back(StyledRange{chars, chars + length, &run.style});
      pending += run.text;
      chars += length;
    }
  }
  insertPending();
  buffer->apply_tag(baseTag, buffer->begin(), buffer->end());
  for (const StyledRange& range : styled) {
    // The merged style holds the base's fields with the run's own over them, so one tag gives the
    // run's whole look. Iterators are made from offsets only now, because inserting text
    // invalidates earlier ones.
    buffer->apply_tag(tagFor(buffer, base_.merged(*range.style)), buffer->get_iter_at_offset(range.start),
                      buffer->get_iter_at_offset(range.end));
  }
  set_buffer(buffer);
  // Child widgets attach to the view, not to the buffer, so they wait until the view shows the
  // buffer that holds their anchors.
  for (const auto& [anchor, run] : anchors) {
    auto* marker = Gtk::make_managed<RaisedNoteMarkerSpan>(run->note->label, run->markerBaseFontSize);
    add_child_at_anchor(*marker, anchor);
    marker->show();
    markers_.push_back(marker);
    // The handler keeps its own copy of the note, so it does not reach into runs_ when the click
    // comes.
    lifetime_.connect(marker->signalTapped(), [this, marker, note = *run->note] { markerClicked_.emit(note, *marker); });
  }
  applyLineHeight();
}

// Walks the runs with two counters: at in UTF-16 units of plain text, chars in buffer characters,
// markers included. For "ab", a marker and "cd", offset 2 gives 2, before the marker, and offset 3
// gives 4.
Gtk::TextIter RichTextView::iterAtTextOffset(std::size_t offset) {
  int chars = 0;
  std::size_t at = 0;
  for (const RichTextRun& run : runs_) {
    if (run.isMarker()) {
      // A text run already answers for the offset at its own end, so this stops only at a marker
      // ahead of all text, for offset 0.
      if (at == offset) break;
      ++chars;
      continue;
    }
    if (offset <= at + run.text.size()) {
      // Inside a surrogate pair: the start of its character.
      std::size_t n = offset - at;
      if (n > 0 && surrogatePairAt(run.text, n - 1)) --n;
      chars += codePoints(std::u16string_view(run.text).substr(0, n));
      return get_buffer()->get_iter_at_offset(chars);
    }
    at += run.text.size();
    chars += codePoints(run.text);
  }
  return get_buffer()->get_iter_at_offset(chars);
}

// Finds the tag by comparing styles, or makes and records one. The style is kept beside its tag so
// that the colours can be resolved again later.
Glib::RefPtr<Gtk::TextTag> RichTextView::tagFor(const Glib::RefPtr<Gtk::TextBuffer>& buffer, const RichTextStyle& style) {
  for (auto& [known, tag] : tags_) {
    if (known == style) return tag;
  }
  auto tag = buffer->create_tag();
  applyTagLook(tag, style);
  tags_.emplace_back(style, tag);
  return tag;
}

// Fields the style lacks are left unset on the tag, so they don't override a tag of lower
// priority. Running it again on the same tag replaces the values in place.
void RichTextView::applyTagLook(const Glib::RefPtr<Gtk::TextTag>& tag, const RichTextStyle& style) {
  if (auto font = fontOf(style)) tag->property_font_desc() = *font;
  if (style.foreground) tag->property_foreground_rgba() = rgbaOf(style.foreground->resolve(scheme_));
  if (style.background) tag->property_background_rgba() = rgbaOf(style.background->resolve(scheme_));
  if (style.underline) tag->property_underline() = *style.underline ? Pango::UNDERLINE_SINGLE : Pango::UNDERLINE_NONE;
  if (style.letterSpacing) tag->set_property("letter-spacing", pangoUnits(*style.letterSpacing));
  if (style.rise) tag->property_rise() = pangoUnits(*style.rise);
}

void RichTextView::applyLineHeight() {
  // The view has no line-height; the space that a taller line would add is
  // spread above and below each line instead.
  int extra = 0;
  if (base_.lineHeight && base_.fontSize) {
    Pango::FontDescription font = fontOf(base_).value_or(Pango::FontDescription());
    auto metrics = get_pango_context()->get_metrics(font);
    const double natural = (metrics.get_ascent() + metrics.get_descent()) / static_cast<double>(PANGO_SCALE);
    // With a line height of 1.5, a font size of 20 and a natural height of 27, 30 - 27 leaves 3
    // extra pixels. A font already taller than the wanted line gives 0.
    extra = std::max(0, static_cast<int>(std::lround(*base_.lineHeight * *base_.fontSize - natural)));
  }
  set_pixels_above_lines(extra / 2);
  // An odd pixel goes below: 3 splits into 1 above and 2 below.
  set_pixels_below_lines(extra - extra / 2);
  // Wrapped lines of one paragraph get the full amount between them, the same as one paragraph's
  // space below plus the next one's above.
  set_pixels_inside_wrap(extra);
}

void RichTextView::on_style_updated() {
  Gtk::TextView::on_style_updated();
  const ColorScheme scheme = themeColorSchemeOf(*this);
  // The signal also comes for style changes that leave these colours alone; then no tag needs
  // touching.
  if (scheme == scheme_) return;
  scheme_ = scheme;
  for (auto& [style, tag] : tags_) applyTagLook(tag, style);
}

RichTextLabel::RichTextLabel() {
  set_line_wrap(true);
  set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  set_xalign(0);
  set_selectable(false);
}

void RichTextLabel::setRuns(std::vector<RichTextRun> runs) {
  runs_ = std::move(runs);
  // Text and attributes are built from the same runs, so the byte ranges fit the text.
  set_text(TextOffsets(plainTextOf(runs_)).utf8());
  Pango::AttrList attributes = richTextAttributes(runs_, themeColorSchemeOf(*this));
  set_attributes(attributes);
}

void RichTextLabel::on_style_updated() {
  Gtk::Label::on_style_updated();
  if (runs_.empty()) return;
  // Attributes hold resolved colours, not names, so a theme change needs a new list while the text
  // stays.
  Pango::AttrList attributes = richTextAttributes(runs_, themeColorSchemeOf(*this));
  set_attributes(attributes);
}

}  // namespace lumenar
