/*
 * Turns text and colours into Pango markup, and paints the filled boxes, arcs and tap cells of the
 * tracker levels with Cairo. Markup is built from the inside out: trackerRun escapes and colours
 * the text, and trackerSized adds the size around one or more runs. The painters store what their
 * setters receive and queue a redraw only when something differs, and their draw methods then work
 * from the stored values and the current size. The wash backdrop is computed apart from any
 * widget, for callers that need legible text colours.
 */
#include "features/tracker/widgets/tracker_paint.h"

#include <atkmm/object.h>
#include <glibmm/markup.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/widgets/kit_style.h"
#include "core/widgets/model/colour_wash_capture.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

std::string hexOf(Color color) {
  // Seven characters and the closing zero fill the buffer exactly. The colour's own opacity is
  // left out here; trackerRun writes it as fgalpha.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red(), color.green(), color.blue());
  return text;
}

// Pango sizes are in 1024ths of a point; the theme's sizes are pixels at 96 dpi.
std::string pangoSizeOf(TrackerType type) { return std::to_string(trackerTypeSize(type) * 768); }

std::string alphaOf(double opacity) {
  return std::to_string(static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 100))) + "%";
}

// Each channel of `over` laid on `under` at that opacity.
Color laidOver(Color over, Color under, double opacity) {
  // Rounds to the nearest whole value: 255 over 0 at 0.5 is 127.5 and becomes 128.
  const auto mix = [opacity](int a, int b) { return static_cast<int>(std::lround(a * opacity + b * (1 - opacity))); };
  return Color::fromArgb(255, mix(over.red(), under.red()), mix(over.green(), under.green()),
                         mix(over.blue(), under.blue()));
}

}  // namespace

Color trackerWashBackdrop(const ColorScheme& theme) {
  const bool light = theme.brightness == Brightness::light;
  // The plain surface is the starting candidate, so it is also the answer when no glow goes beyond
  // it in the wanted direction.
  Color backdrop = theme.surface;
  for (const WashGlow& glow : washGlows(theme.brightness)) {
    // The glow is laid on the surface at its own opacity, then the surface is laid over it as the
    // veil. A glow channel of 155 at opacity 0.4 on a surface of 255 gives 215, and the veil of
    // 0.5 lifts that to 235.
    const Color veiled =
        laidOver(theme.surface, laidOver(glow.color, theme.surface, glow.color.opacity()), kTrackerListWashVeil);
    if (light ? veiled.relativeLuminance() < backdrop.relativeLuminance()
              : veiled.relativeLuminance() > backdrop.relativeLuminance()) {
      backdrop = veiled;
    }
  }
  return backdrop;
}

int trackerTypeSize(TrackerType type) {
  switch (type) {
    case TrackerType::smallLabel:
      return 11;
    case TrackerType::mediumLabel:
      return 12;
    case TrackerType::largeLabel:
      return 14;
    case TrackerType::smallBody:
      return 12;
    case TrackerType::mediumTitle:
      return 16;
    case TrackerType::mediumHeadline:
      return 28;
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can still
  // warn about a missing one.
  return 14;
}

std::string trackerRun(const std::string& text, Color color, bool bold, double opacity) {
  std::string span = "<span foreground=\"" + hexOf(color) + "\"";
  // The two opacities multiply, so 0.5 on a colour of opacity 0.8 is written as 40%. The attribute
  // is left out when the result is fully opaque.
  const double alpha = opacity * color.opacity();
  if (alpha < 1.0) span += " fgalpha=\"" + alphaOf(alpha) + "\"";
  if (bold) span += " weight=\"bold\"";
  // Takes plain text, not markup: text that is already escaped would show its entities on screen.
  return span + ">" + Glib::Markup::escape_text(text).raw() + "</span>";
}

std::string trackerSized(const std::string& runs, TrackerType type) {
  // The runs must already be markup, as they are not escaped here. A size of 12 pixels becomes
  // 9216, which is 9 points.
  return "<span size=\"" + pangoSizeOf(type) + "\">" + runs + "</span>";
}

std::string trackerMarkup(const std::string& text, Color color, TrackerSpan span) {
  std::string run = trackerRun(text, color, span.bold, span.opacity);
  // The semi-bold span goes around the run, so when both weights are asked for, the inner bold one
  // wins.
  if (span.semiBold) run = "<span weight=\"600\">" + run + "</span>";
  return trackerSized(run, span.type);
}

void revealTrackerBox(Gtk::Box& box) {
  // The children are shown one by one and the box by show, because show_all does nothing on a
  // widget marked to be left out of it.
  for (Gtk::Widget* child : box.get_children()) child->show_all();
  box.show();
}

TrackerFilledBox::TrackerFilledBox(Gtk::Orientation orientation, int spacing, double radius)
    : Gtk::Box(orientation, spacing), radius_(radius) {
  set_app_paintable(true);
}

void TrackerFilledBox::setFill(Color fill) {
  if (fill == fill_) return;
  fill_ = fill;
  queue_draw();
}

bool TrackerFilledBox::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto width = get_allocated_width();
  const auto height = get_allocated_height();
  if (radius_ > 0) {
    roundedRectanglePath(cr, 0, 0, width, height, radius_);
  } else {
    cr->rectangle(0, 0, width, height);
  }
  setCairoSource(cr, fill_);
  cr->fill();
  // The base class draws the children, so it comes after the fill, which would otherwise cover
  // them.
  return Gtk::Box::on_draw(cr);
}

TrackerArcPainter::TrackerArcPainter(Shape shape, double strokeWidth) : shape_(shape), strokeWidth_(strokeWidth) {}

void TrackerArcPainter::set(Color track, Color progress, double fraction) {
  // Cleaned before the comparison: NaN never equals itself, so storing it would cause a repaint on
  // each call.
  fraction = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
  if (track == track_ && progress == progress_ && fraction == fraction_) return;
  track_ = track;
  progress_ = progress;
  fraction_ = fraction;
  queue_draw();
}

void TrackerArcPainter::setCentreMarkup(const std::string& markup) {
  if (markup == centreMarkup_) return;
  centreMarkup_ = markup;
  // Drawn, not a label: the plain text is also its name for screen readers.
  char* text = nullptr;
  // When the markup does not parse, text stays null and the earlier accessible name is kept;
  // g_free accepts null.
  if (pango_parse_markup(markup.c_str(), -1, 0, nullptr, &text, nullptr, nullptr) && text) {
    get_accessible()->set_name(text);
  }
  g_free(text);
  queue_draw();
}

bool TrackerArcPainter::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  cr->set_line_width(strokeWidth_);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  double cx = width / 2;
  double cy = height / 2;
  // Half a stroke lies outside the radius, so it is taken off here: 100 by 100 with a stroke of 8
  // gives radius 46 and an outer edge at 50.
  double radius = (std::min(width, height) - strokeWidth_) / 2;
  double start = -M_PI / 2;
  double sweep = 2 * M_PI;
  if (shape_ == Shape::semicircle) {
    // The centre moves down so that the line ends rest on the bottom edge, and the radius follows
    // the width alone. The widget must therefore be at least (width + stroke) / 2 high: 200 wide
    // with a stroke of 10 needs 105. The arc runs from the left over the top to the right.
    cy = height - strokeWidth_ / 2;
    radius = (width - strokeWidth_) / 2;
    start = M_PI;
    sweep = M_PI;
  }
  cr->begin_new_path();
  cr->arc(cx, cy, radius, start, start + sweep);
  setCairoSource(cr, track_);
  cr->stroke();
  if (fraction_ > 0) {
    cr->begin_new_path();
    cr->arc(cx, cy, radius, start, start + sweep * fraction_);
    setCairoSource(cr, progress_);
    cr->stroke();
  }
  if (!centreMarkup_.empty()) {
    auto layout = create_pango_layout("");
    layout->set_markup(centreMarkup_);
    int textWidth = 0;
    int textHeight = 0;
    layout->get_pixel_size(textWidth, textHeight);
    // Scaled down when it does not fit inside the ring, 2 pixels free each side.
    const double room = 2 * radius - strokeWidth_ - 4;
    // With radius 46 and stroke 8 the room is 80, so text 100 wide is drawn at 0.8. Smaller text
    // is never enlarged.
    const double scale = textWidth > room && textWidth > 0 ? room / textWidth : 1.0;
    cr->save();
    cr->translate(cx - textWidth * scale / 2, cy - textHeight * scale / 2);
    cr->scale(scale, scale);
    cr->move_to(0, 0);
    layout->show_in_cairo_context(cr);
    cr->restore();
  }
  return true;
}

TrackerTapCell::TrackerTapCell(int minWidth, int maxWidth, int height, std::function<void()> onTap)
    : TrackerFocusCell(std::move(onTap)), minWidth_(minWidth), maxWidth_(maxWidth), height_(height) {
  set_size_request(minWidth_, height_);
}

void TrackerTapCell::set(const std::string& text, Color background, Color foreground, Color outline,
                         TrackerType type) {
  if (text == text_ && background == background_ && foreground == foreground_ && outline == outline_ &&
      type == type_) {
    return;
  }
  // Only the text and its type size affect the width, so a change of colour repaints without a new
  // layout request.
  const bool resized = text != text_ || type != type_;
  text_ = text;
  background_ = background;
  foreground_ = foreground;
  outline_ = outline;
  type_ = type;
  if (resized) {
    auto layout = create_pango_layout("");
    layout->set_markup(trackerMarkup(text_, foreground_, {.type = type_}));
    int textWidth = 0;
    int textHeight = 0;
    layout->get_pixel_size(textWidth, textHeight);
    // The 16 is 8 pixels of padding each side. With limits of 40 and 120, text 30 wide asks for
    // 46, and text 150 wide asks for 120 and is cut with an ellipsis when drawn.
    set_size_request(std::clamp(textWidth + 16, minWidth_, maxWidth_), height_);
  }
  queue_draw();
}

void TrackerTapCell::drawCell(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
  // The half-pixel inset puts the 1-pixel outline on whole pixels instead of blurring it over two.
  roundedRectanglePath(cr, 0.5, 0.5, width - 1, height - 1, 8);
  setCairoSource(cr, background_);
  // Keeps the path, which the outline below strokes.
  cr->fill_preserve();
  cr->set_line_width(1);
  setCairoSource(cr, outline_);
  cr->stroke();
  auto layout = create_pango_layout("");
  layout->set_markup(trackerMarkup(text_, foreground_, {.type = type_}));
  // Ellipsis and centring both work within this width, given in Pango units, so the text is placed
  // at the left padding and not at a computed centre.
  layout->set_width(static_cast<int>((width - 16) * PANGO_SCALE));
  layout->set_ellipsize(Pango::ELLIPSIZE_END);
  layout->set_alignment(Pango::ALIGN_CENTER);
  int textWidth = 0;
  int textHeight = 0;
  layout->get_pixel_size(textWidth, textHeight);
  cr->move_to(8, (height - textHeight) / 2);
  layout->show_in_cairo_context(cr);
}

}  // namespace lumenar
