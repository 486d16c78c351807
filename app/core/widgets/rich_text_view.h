#pragma once

// Rich text on screen: the chapter pane, search snippets and note popovers
// draw their runs (core/widgets/model/rich_text.h) through these.
//
// RichTextView is a read-only, selectable, wrapping text view. Each run is
// inserted with a text tag made from its style (one tag per distinct
// style); each note marker is a RaisedNoteMarkerSpan anchored in the text,
// sitting on the baseline, and clicking it is reported with its note.
// Markers are not characters of the text: selecting across them and copying
// gives the verse text without them. Colours are looked up in the theme
// again whenever its style changes.
//
//   auto* view = Gtk::make_managed<RichTextView>();
//   view->setBaseStyle(scriptureStyle);
//   view->setRuns(spansWithNoteMarkers(text, placed, {}, 19));
//   view->signalNoteMarkerClicked().connect([view](const PlacedNote& n, RaisedNoteMarkerSpan& m) {
//     showNotePopover(m, n.runs, n.label, l10n);
//   });
//
// RichTextLabel shows runs without markers in a label (Pango attributes),
// for short texts whose width should follow their content.

#include <gtkmm/label.h>
#include <gtkmm/textview.h>
#include <pangomm/attrlist.h>
#include <sigc++/signal.h>

#include <string>
#include <utility>
#include <vector>

#include "core/theme/model/color_scheme.h"
#include "core/widgets/model/rich_text.h"
#include "core/widgets/note_marker.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

// The kit's text stylesheet, once per screen: rich text lies transparent
// on whatever it is drawn over, and the note popover's frame.
void installRichTextStylesheet();

// The Pango attributes of the runs over the UTF-8 of their plain text
// (markers contribute nothing), colours resolved in the scheme.
Pango::AttrList richTextAttributes(const std::vector<RichTextRun>& runs, const ColorScheme& scheme);

class RichTextView : public Gtk::TextView {
 public:
  RichTextView();

  // What every run starts from (fonts, size, line height); runs override it.
  void setBaseStyle(const RichTextStyle& style);
  // Replaces the whole text.
  void setRuns(std::vector<RichTextRun> runs);

  const std::vector<RichTextRun>& runs() const { return runs_; }
  // The text as copying gives it.
  std::u16string plainText() const { return plainTextOf(runs_); }
  // The markers in text order.
  const std::vector<RaisedNoteMarkerSpan*>& markers() const { return markers_; }
  // The place in the buffer of a UTF-16 offset into plainText() (past the
  // end: the end); at a marker's offset, the place before the marker.
  Gtk::TextIter iterAtTextOffset(std::size_t offset);

  sigc::signal<void(const PlacedNote&, RaisedNoteMarkerSpan&)>& signalNoteMarkerClicked() { return markerClicked_; }

  // The widths the view asks for, whatever it was given last (0 and 0 at
  // first).
  void setWidthRequest(int least, int natural);

 protected:
  void on_style_updated() override;
  // A wrapping text view of its own asks for the width its lines were last
  // wrapped to, which is the width it was given: a window that held one
  // could never again be made narrower than it once was. Lines wrap to any
  // width, so the view asks for the widths it was told instead.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  Glib::RefPtr<Gtk::TextTag> tagFor(const Glib::RefPtr<Gtk::TextBuffer>& buffer, const RichTextStyle& style);
  void applyTagLook(const Glib::RefPtr<Gtk::TextTag>& tag, const RichTextStyle& style);
  void applyLineHeight();

  RichTextStyle base_;
  int leastWidth_ = 0;
  int naturalWidth_ = 0;
  std::vector<RichTextRun> runs_;
  std::vector<std::pair<RichTextStyle, Glib::RefPtr<Gtk::TextTag>>> tags_;
  std::vector<RaisedNoteMarkerSpan*> markers_;
  ColorScheme scheme_;
  sigc::signal<void(const PlacedNote&, RaisedNoteMarkerSpan&)> markerClicked_;
  WidgetLifetime lifetime_;
};

class RichTextLabel : public Gtk::Label {
 public:
  RichTextLabel();
  void setRuns(std::vector<RichTextRun> runs);
  const std::vector<RichTextRun>& runs() const { return runs_; }

 protected:
  void on_style_updated() override;

 private:
  std::vector<RichTextRun> runs_;
};

}  // namespace lumenar
