#pragma once

// A note's raised letter badge inside running text: the label on a small
// rounded badge in the secondary-container colours, lifted above the
// baseline by 0.22 × the surrounding font size. It shows the pointing hand;
// releasing a pointer button over it taps it, and so do Enter and Space
// while it has the focus.

#include <gtkmm/drawingarea.h>
#include <sigc++/signal.h>

#include <string>

#include "core/theme/model/color_scheme.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

inline constexpr double kNoteMarkerFontSize = 13.0;
inline constexpr double kNoteMarkerCornerRadius = 4.0;
inline constexpr double kNoteMarkerPadding = 3.0;
inline constexpr double kNoteMarkerLift = 0.22;

class RaisedNoteMarkerSpan : public Gtk::DrawingArea {
 public:
  RaisedNoteMarkerSpan(std::string label, double baseFontSize);

  const std::string& label() const { return label_; }
  sigc::signal<void()>& signalTapped() { return tapped_; }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_realize() override;
  void on_style_updated() override;

 private:
  Glib::RefPtr<Pango::Layout> layout() const;
  double badgeWidth() const;

  std::string label_;
  double baseFontSize_;
  ColorScheme scheme_;
  sigc::signal<void()> tapped_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
