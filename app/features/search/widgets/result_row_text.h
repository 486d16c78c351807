#pragma once

// One text cell of a result row as Pango lays it out: the snippet's runs
// with each note marker standing as a shaped placeholder of the badge's size
// (so that wrapping and the line limit count it), and, once laid out, the
// boxes of the markers that are shown (a marker cut off by the line limit
// has none). The row draws the text and then the badges over their boxes,
// in the kit's raised-marker look, and hit-tests presses against them.
//
//   ResultRowText text(list, runs, scheme, {.width = 300, .lines = 6});
//   text.draw(cr, x, y, scheme);
//   if (const ResultRowMarker* m = text.markerAt(px - x, py - y)) ...;

#include <cairomm/context.h>
#include <gtkmm/widget.h>
#include <pangomm/layout.h>

#include <string>
#include <vector>

#include "core/reader/note_placement.h"
#include "core/theme/model/color_scheme.h"
#include "core/widgets/model/rich_text.h"

namespace lumenar {

struct ResultRowTextOptions {
  double width = 1;
  int lines = 1;
  std::string fontFamilies{};
  double fontSize = 15;
  int weight = 400;
};

// A shown marker: its note and its badge's box from the text's origin.
struct ResultRowMarker {
  PlacedNote note{};
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

class ResultRowText {
 public:
  ResultRowText(Gtk::Widget& list, const std::vector<RichTextRun>& runs, const ColorScheme& scheme,
                const ResultRowTextOptions& options);

  double width() const;
  double height() const;
  void draw(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, const ColorScheme& scheme) const;
  const std::vector<ResultRowMarker>& markers() const { return markers_; }
  // The marker whose badge holds the point (from the text's origin).
  const ResultRowMarker* markerAt(double x, double y) const;
  const Glib::RefPtr<Pango::Layout>& layout() const { return layout_; }

 private:
  struct Placeholder {
    PlacedNote note;
    unsigned byteIndex = 0;
    Glib::RefPtr<Pango::Layout> badge;
    double badgeWidth = 0;
    double boxHeight = 0;
  };

  void findShownMarkers();

  Glib::RefPtr<Pango::Layout> layout_;
  std::vector<Placeholder> placeholders_;
  std::vector<ResultRowMarker> markers_;
  std::vector<Glib::RefPtr<Pango::Layout>> badges_;
};

}  // namespace lumenar
