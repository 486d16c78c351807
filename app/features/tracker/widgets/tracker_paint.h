#pragma once

// Small drawing pieces the tracker levels share: text spans in the theme's
// type sizes, a box that fills a rounded rectangle behind its children, a
// ring or arc painter, and a tappable rounded cell with a centred label.

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include <functional>
#include <string>

#include "core/theme/model/color.h"
#include "core/widgets/widget_lifetime.h"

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
// centred on one line; a primary click runs the tap action. Its width is the
// text's plus the padding, kept between the minimum and the maximum.
class TrackerTapCell : public Gtk::DrawingArea {
 public:
  TrackerTapCell(int minWidth, int maxWidth, int height, std::function<void()> onTap);
  void set(const std::string& text, Color background, Color foreground, Color outline, TrackerType type);
  const std::string& text() const { return text_; }
  Color background() const { return background_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  int minWidth_;
  int maxWidth_;
  int height_;
  std::function<void()> onTap_;
  std::string text_;
  Color background_{0};
  Color foreground_{0};
  Color outline_{0};
  TrackerType type_ = TrackerType::largeLabel;
  bool pressed_ = false;
};

}  // namespace lumenar
