#pragma once

// Small drawing pieces the tracker levels share: text spans in the theme's
// type sizes, a box that fills a rounded rectangle behind its children, a
// ring or arc painter, and a rounded cell with a centred label that a click
// or a key taps.

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include <functional>
#include <string>

#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"
#include "core/widgets/widget_lifetime.h"
#include "features/tracker/widgets/tracker_focus_grid.h"

namespace lumenar {

// The theme's type sizes, in pixels.
enum class TrackerType { smallLabel, mediumLabel, largeLabel, smallBody, mediumTitle, mediumHeadline };
int trackerTypeSize(TrackerType type);

struct TrackerSpan {
  TrackerType type = TrackerType::smallBody;
  bool bold = false;
  bool semiBold = false;
  double opacity = 1.0;
};

// Pango markup of the text (escaped) in that colour, size and weight.
std::string trackerMarkup(const std::string& text, Color color, TrackerSpan span);
// The same spans without a size, for a run inside a sized span.
std::string trackerRun(const std::string& text, Color color, bool bold, double opacity = 1.0);
// The whole markup wrapped in a span of that size.
std::string trackerSized(const std::string& runs, TrackerType type);

// The veil of the surface colour over the list level's wash.
inline constexpr double kTrackerListWashVeil = 0.5;

// What stands behind text laid on the tracker levels' wash or on their
// transparent parts, for making that text legible: in a light theme the
// darkest colour the wash shows under the list's veil (a glow at its
// strongest), in a dark theme the lightest. Text that reads on it reads
// anywhere on the wash.
Color trackerWashBackdrop(const ColorScheme& theme);

// Shows the box and everything in it, also when the box is kept out of its
// parent's show-all (a part that is shown only at times).
void revealTrackerBox(Gtk::Box& box);

// Fills a rounded rectangle behind its children (radius 0: a plain band).
class TrackerFilledBox : public Gtk::Box {
 public:
  TrackerFilledBox(Gtk::Orientation orientation, int spacing, double radius);
  void setFill(Color fill);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double radius_;
  Color fill_{0};
};

// Either a semicircle (start angle π, sweep π) or a full ring starting at
// the top, track first, then the progress part when the fraction is above 0.
// A ring may carry a centred text. Repaints only when something changed.
class TrackerArcPainter : public Gtk::DrawingArea {
 public:
  enum class Shape { semicircle, ring };
  TrackerArcPainter(Shape shape, double strokeWidth);
  void set(Color track, Color progress, double fraction);
  void setCentreMarkup(const std::string& markup);
  double fraction() const { return fraction_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Shape shape_;
  double strokeWidth_;
  Color track_{0};
  Color progress_{0};
  double fraction_ = 0.0;
  std::string centreMarkup_;
};

// A box of fixed height, corner radius 8, filled and outlined, with its text
// centred on one line; a click, Space or Enter runs the tap action. Its
// width is the text's plus the padding, kept between the minimum and the
// maximum.
class TrackerTapCell : public TrackerFocusCell {
 public:
  TrackerTapCell(int minWidth, int maxWidth, int height, std::function<void()> onTap);
  void set(const std::string& text, Color background, Color foreground, Color outline, TrackerType type);
  const std::string& text() const { return text_; }
  Color background() const { return background_; }

 protected:
  void drawCell(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) override;

 private:
  int minWidth_;
  int maxWidth_;
  int height_;
  std::string text_;
  Color background_{0};
  Color foreground_{0};
  Color outline_{0};
  TrackerType type_ = TrackerType::largeLabel;
};

}  // namespace lumenar
