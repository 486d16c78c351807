/*
 * Turns tracker statistics into the shared progress displays. Free functions reduce the statistics
 * to a status, a bar look, an offset text or counts markup, and the update methods push the
 * results into widgets that were built once. Colours are derived anew in each update from the
 * colour reference and the theme and then kept for drawing, so a new theme shows only after
 * another update. The gauge also follows its own width: an allocation schedules an idle step that
 * resizes the arc and moves the name pill between two boxes.
 */
#include "features/tracker/widgets/tracker_detail_layout.h"

#include <gtkmm/image.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

#include "core/tracker/tracker_colors.h"
#include "core/tracker/tracker_format.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

// The header repeats these two values as literals, 340 for width_ and 18 for arc_, so a change
// here has to be made there too.
constexpr int kGaugeMaxWidth = 340;
constexpr int kGaugeStroke = 18;
const Color kWhite(0xFFFFFFFF);

// Half of the width that the stroke leaves, plus one whole stroke, so that a half circle has half
// a stroke of room above and below. A width of 340 gives (340 - 18) / 2 + 18 = 179.
int gaugeHeightFor(int width) { return (width - kGaugeStroke) / 2 + kGaugeStroke; }

// The totals are dimmed, but never below what reads on the backdrop.
std::string countsPart(const std::string& label, std::int64_t count, const std::string& total, Color ink,
                       Color backdrop) {
  return trackerRun(label + " ", ink, false) + trackerRun(std::to_string(count), ink, true) +
         trackerRun(total, trackerLegibleDim(ink, backdrop, 0.55), false);
}

}  // namespace

// The day offset outranks the day's own progress. An offset of -1 is late even at 100 percent, and
// a positive offset is met even with nothing read today. Only at offset 0 do the goal flag and the
// percentage decide.
DailyGoalStatus dailyGoalStatusOf(const TrackerStats& stats) {
  if (stats.goalDayOffset < 0) return DailyGoalStatus::late;
  if (stats.goalDayOffset > 0 || stats.dailyGoalMet || stats.dailyProgressPercent >= 100) {
    return DailyGoalStatus::met;
  }
  return DailyGoalStatus::pending;
}

// Tests the cases in the same order as dailyGoalStatusOf, late first, so a late tracker never gets
// the colours of a met goal.
DailyGoalBarAppearance dailyGoalBarAppearance(Color lateColor, Color fillColor, Color inkColor,
                                              const TrackerStats& stats, Color washColor) {
  // NaN and infinity count as 0. The clamp alone would let NaN through, because every comparison
  // with it is false, and it would then reach the drawing code as a width.
  const double value =
      std::isfinite(stats.dailyProgressPercent) ? std::clamp(stats.dailyProgressPercent, 0.0, 100.0) : 0.0;
  const double fraction = value / 100;
  // At either end a late or met bar is one plain colour. The fraction is then 0, which makes Bar
  // draw the track and nothing over it.
  const bool atEdge = value <= 0 || value >= 100;
  if (stats.goalDayOffset < 0) {
    if (atEdge) return {lateColor, lateColor, 0.0};
    // Late at 40 percent: a track in the late colour with the left 0.4 of it in ink.
    return {lateColor, inkColor, fraction};
  }
  if (stats.goalDayOffset > 0 || stats.dailyGoalMet || value >= 100) {
    if (atEdge) return {inkColor, inkColor, 0.0};
    // Reached with a value strictly between 0 and 100, for instance two days ahead with 30 percent
    // read today: the track is in the fill colour and 0.3 of it in ink.
    return {fillColor, inkColor, fraction};
  }
  // Pending: the value is below 100 here, and 0 simply leaves the wash bare.
  return {washColor, inkColor, fraction};
}

// Builds the sign and the amount apart, so the number itself is never negative and the minus can
// be the typographic one.
std::string trackerGoalOffsetText(const AppLocalizations& l10n, std::int64_t offset) {
  if (offset == 0) return {};
  // The negation is done unsigned because the smallest int64 has no positive counterpart. For -3
  // the cast gives 2^64 - 3, and 0 minus that wraps round to 3.
  const std::uint64_t days = offset < 0 ? 0 - static_cast<std::uint64_t>(offset) : static_cast<std::uint64_t>(offset);
  // The text for one day carries its own number. The plural text is joined directly to the digits,
  // so the translation has to bring any space between them.
  const std::string amount = days == 1 ? l10n.trackerGoalOneDay() : std::to_string(days) + l10n.trackerGoalDays();
  return (offset > 0 ? "+" : "\u2212") + amount;
}

// The 28 matches the two 14-pixel side margins that the gauge constructor gives the name label;
// keep them in step. At a gauge width of 340 the room is 340 - 36 - 16 = 288, so a name of 260
// pixels fits and one of 261 does not.
bool nameFitsInBowl(int nameWidth, int gaugeWidth) { return nameWidth + 28 <= gaugeWidth - 36 - 16; }

TrackerDetailHeader::TrackerDetailHeader(std::function<void()> onBack, std::function<void()> onTrailing,
                                         bool withBand)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), onBack_(std::move(onBack)), onTrailing_(std::move(onTrailing)) {
  set_name("tracker-detail-header");
  back_.set_name("tracker-back");
  back_.set_relief(Gtk::RELIEF_NONE);
  back_.set_image_from_icon_name("go-previous-symbolic", Gtk::ICON_SIZE_BUTTON);
  trailing_.set_name("tracker-trailing");
  trailing_.set_relief(Gtk::RELIEF_NONE);
  bar_.set_margin_start(8);
  bar_.set_margin_end(8);
  bar_.set_margin_top(4);
  bar_.pack_start(back_, Gtk::PACK_SHRINK);
  bar_.pack_end(trailing_, Gtk::PACK_SHRINK);
  pack_start(bar_, Gtk::PACK_SHRINK);
  // Without a band, band_ still exists but is not packed, so whatever is put into band() stays
  // unseen. The 8 pixels of space at the foot then move to the bar.
  if (withBand) {
    band_.set_name("tracker-header-band");
    band_.set_margin_bottom(8);
    pack_start(band_, Gtk::PACK_SHRINK);
  } else {
    bar_.set_margin_bottom(8);
  }
  // Either callback may be empty, and its button then does nothing; calling an empty std::function
  // would throw.
  lifetime_.connect(back_.signal_clicked(), [this] { if (onBack_) onBack_(); });
  lifetime_.connect(trailing_.signal_clicked(), [this] { if (onTrailing_) onTrailing_(); });
}

TrackerDetailScaffold::TrackerDetailScaffold(TrackerDetailHeader& header, Gtk::Widget& body)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), column_(body, kBodyMaxWidth) {
  // The header is packed outside the scroller, which keeps it in place while the body moves.
  pack_start(header, Gtk::PACK_SHRINK);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // It scrolls to the focused control; it is no Tab stop of its own.
  scroller_.set_can_focus(false);
  scroller_.add(column_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
}

// The status mark: a 16-pixel circle, filled with a white cross when late,
// with a white check mark when met, an outline only while pending.
class TrackerDailyGoalLine::StatusIcon : public Gtk::DrawingArea {
 public:
  StatusIcon() { set_size_request(16, 16); }
  // Only stores the values and asks for a redraw; on_draw reads them later.
  void set(DailyGoalStatus status, Color met, Color late, Color pending) {
    status_ = status;
    met_ = met;
    late_ = late;
    pending_ = pending;
    queue_draw();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double cx = get_allocated_width() / 2.0;
    const double cy = get_allocated_height() / 2.0;
    if (status_ == DailyGoalStatus::pending) {
      // The line is 1.5 wide, so its outer edge lies at 7.25 + 0.75 = 8, the radius of the filled
      // circle below. The icon keeps its size when the status changes.
      cr->arc(cx, cy, 7.25, 0, 2 * M_PI);
      cr->set_line_width(1.5);
      setCairoSource(cr, pending_, 0.45);
      cr->stroke();
      return true;
    }
    cr->arc(cx, cy, 8, 0, 2 * M_PI);
    setCairoSource(cr, status_ == DailyGoalStatus::met ? met_ : late_);
    // Filling also clears the path, so the cross or check mark that follows starts from an empty
    // one.
    cr->fill();
    setCairoSource(cr, kWhite);
    cr->set_line_width(1.8);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    if (status_ == DailyGoalStatus::met) {
      cr->move_to(cx - 3.5, cy + 0.2);
      cr->line_to(cx - 1, cy + 2.8);
      cr->line_to(cx + 4, cy - 2.8);
    } else {
      cr->move_to(cx - 3, cy - 3);
      cr->line_to(cx + 3, cy + 3);
      cr->move_to(cx + 3, cy - 3);
      cr->line_to(cx - 3, cy + 3);
    }
    cr->stroke();
    return true;
  }

 private:
  DailyGoalStatus status_ = DailyGoalStatus::pending;
  Color met_{0}, late_{0}, pending_{0};
};

// 7 pixels high, radius 3.5: the track, then the filled part from the left.
class TrackerDailyGoalLine::Bar : public Gtk::DrawingArea {
 public:
  Bar() { set_size_request(120, 7); }
  void set(const DailyGoalBarAppearance& look) {
    look_ = look;
    queue_draw();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double width = get_allocated_width();
    const double height = get_allocated_height();
    roundedRectanglePathOf(cr, width, height);
    setCairoSource(cr, look_.track);
    cr->fill();
    // With nothing to fill the track stays alone; dailyGoalBarAppearance relies on this for its
    // plain bars.
    if (look_.fillFraction > 0) {
      roundedRectanglePathOf(cr, width * std::clamp(look_.fillFraction, 0.0, 1.0), height);
      setCairoSource(cr, look_.fill);
      cr->fill();
    }
    return true;
  }

 private:
  static void roundedRectanglePathOf(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
    // Caps the radius at half the width so the two end arcs never cross. One percent of a
    // 120-pixel bar is 1.2 wide and gets a radius of 0.6.
    const double radius = std::min(3.5, width / 2);
    cr->begin_new_path();
    cr->arc(radius, height / 2, radius, M_PI / 2, 3 * M_PI / 2);
    cr->arc(width - radius, height / 2, radius, -M_PI / 2, M_PI / 2);
    cr->close_path();
  }

  DailyGoalBarAppearance look_{};
};

TrackerDailyGoalLine::TrackerDailyGoalLine()
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), icon_(Gtk::make_managed<StatusIcon>()), bar_(Gtk::make_managed<Bar>()) {
  set_name("tracker-daily-goal");
  offset_.set_name("tracker-goal-offset");
  row_.set_halign(Gtk::ALIGN_CENTER);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  icon_->set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(*icon_, Gtk::PACK_SHRINK);
  row_.pack_start(offset_, Gtk::PACK_SHRINK);
  pack_start(row_, Gtk::PACK_SHRINK);
  bar_->set_halign(Gtk::ALIGN_CENTER);
  pack_start(*bar_, Gtk::PACK_SHRINK);
}

// Also keeps the status and the bar look for the accessors. The texts have to be set before the
// row is measured, since the bar takes its width from them.
void TrackerDailyGoalLine::update(const AppLocalizations& l10n, const ColorScheme& theme, const TrackerStats& stats,
                                  std::int64_t colorRef) {
  const Color ink = trackerPastelInk(colorRef, theme.brightness);
  const Color fill = trackerPastelFill(colorRef, theme.brightness);
  const Color wash = trackerPastelWash(colorRef, theme.surface);
  status_ = dailyGoalStatusOf(stats);
  barLook_ = dailyGoalBarAppearance(theme.error, fill, ink, stats, wash);
  label_.set_markup(trackerMarkup(l10n.trackerGoalLabel(), theme.onSurface, {.type = TrackerType::smallBody}));
  // The header only declares StatusIcon and Bar, so the members are plain DrawingArea pointers.
  // The casts hold because the constructor creates exactly these two types.
  static_cast<StatusIcon*>(icon_)->set(status_, ink, theme.error, theme.onSurface);
  const std::string offset = trackerGoalOffsetText(l10n, stats.goalDayOffset);
  // Hidden at offset 0, so that neither the empty label nor its spacing counts in the row width
  // measured below.
  offset_.set_visible(!offset.empty());
  const Color offsetInk = stats.goalDayOffset < 0 ? theme.error : trackerLegibleInk(ink, trackerWashBackdrop(theme));
  offset_.set_markup(trackerMarkup(offset, offsetInk, {.type = TrackerType::smallBody, .semiBold = true}));
  // As wide as the row, at least 120 pixels.
  int minimum = 0;
  int natural = 0;
  row_.get_preferred_width(minimum, natural);
  // A row of 150 pixels gives a bar of 150, one of 90 a bar of 120.
  bar_->set_size_request(std::max(120, natural), 7);
  static_cast<Bar*>(bar_)->set(barLook_);
}

TrackerProgressSectionBanner::TrackerProgressSectionBanner() : TrackerFilledBox(Gtk::ORIENTATION_HORIZONTAL, 10, 12) {
  set_border_width(0);
  ring_.set_size_request(56, 56);
  set_margin_start(0);
  column_.set_valign(Gtk::ALIGN_CENTER);
  title_.set_xalign(0);
  subtitle_.set_xalign(0);
  // A long subtitle is cut with an ellipsis, whereas the title is not and so asks for its full
  // width.
  subtitle_.set_ellipsize(Pango::ELLIPSIZE_END);
  column_.pack_start(title_, Gtk::PACK_SHRINK);
  column_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  auto* padded = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  padded->set_margin_start(12);
  padded->set_margin_end(12);
  padded->set_margin_top(10);
  padded->set_margin_bottom(10);
  padded->pack_start(ring_, Gtk::PACK_SHRINK);
  padded->pack_start(column_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*padded, Gtk::PACK_EXPAND_WIDGET);
}

// The percentage runs from 0 to 100, while the ring takes a fraction. The subtitle is set as
// finished markup, so the caller must already have escaped it and chosen colours that read on this
// wash.
void TrackerProgressSectionBanner::update(const ColorScheme& theme, std::int64_t colorRef, double percent,
                                          const std::string& title, const std::string& subtitleMarkup) {
  const Color ink = trackerPastelInk(colorRef, theme.brightness);
  const Color wash = trackerPastelWash(colorRef, theme.surface);
  setFill(wash);
  ring_.set(trackerPastelFill(colorRef, theme.brightness), ink, percent / 100);
  ring_.setCentreMarkup(
      trackerMarkup(formatTrackerPercent(percent), theme.onSurface, {.type = TrackerType::mediumLabel, .bold = true}));
  title_.set_markup(
      trackerMarkup(title, trackerLegibleInk(ink, wash), {.type = TrackerType::mediumTitle, .bold = true}));
  subtitle_.set_markup(subtitleMarkup);
}

// Adds both testaments together, so 2 and 1 finished books read as 3 of 66. It takes no backdrop,
// unlike the two functions below, and dims its totals for the theme's general wash backdrop.
std::string trackerWholeBibleCountsMarkup(const AppLocalizations& l10n, const ColorScheme& theme,
                                          const TrackerStats& stats) {
  const Color ink = theme.onSurface;
  const Color backdrop = trackerWashBackdrop(theme);
  return trackerSized(countsPart(l10n.trackerCountsBooks(), stats.otBooksComplete + stats.ntBooksComplete, " / 66",
                                 ink, backdrop) +
                          trackerRun(" \u2014 ", ink, false) +
                          countsPart(l10n.trackerCountsChapters(), stats.otChaptersRead + stats.ntChaptersRead,
                                     " / " + std::to_string(TrackerStats::totalChapters()), ink, backdrop),
                      TrackerType::smallBody);
}

std::string trackerBookChaptersCountsMarkup(const AppLocalizations& l10n, const ColorScheme& theme, Color backdrop,
                                            std::int64_t read, std::int64_t chapters) {
  return trackerSized(
      countsPart(l10n.trackerCountsChapters(), read, " / " + std::to_string(chapters), theme.onSurface, backdrop),
      TrackerType::smallBody);
}

std::string trackerTestamentCountsMarkup(const AppLocalizations& l10n, const ColorScheme& theme, Color backdrop,
                                         std::int64_t booksComplete, std::int64_t books, std::int64_t chaptersRead,
                                         std::int64_t chapters) {
  const Color ink = theme.onSurface;
  return trackerSized(
      countsPart(l10n.trackerCountsBooks(), booksComplete, " / " + std::to_string(books), ink, backdrop) +
          trackerRun("   ", ink, false) +
          countsPart(l10n.trackerCountsChapters(), chaptersRead, " / " + std::to_string(chapters), ink, backdrop),
      TrackerType::smallBody);
}

TrackerBibleSemicircleGauge::TrackerBibleSemicircleGauge()
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), overlay_(Gtk::make_managed<Gtk::Overlay>()) {
  set_name("tracker-gauge");
  percent_.set_name("tracker-gauge-percent");
  counts_.set_name("tracker-gauge-counts");
  name_.set_name("tracker-gauge-name");
  counts_.set_ellipsize(Pango::ELLIPSIZE_END);
  name_.set_line_wrap(true);
  name_.set_lines(2);
  // The limit of two lines works only with wrapping and an ellipsis both switched on.
  name_.set_ellipsize(Pango::ELLIPSIZE_END);
  name_.set_justify(Gtk::JUSTIFY_CENTER);
  name_.set_margin_start(14);
  name_.set_margin_end(14);
  name_.set_margin_top(6);
  name_.set_margin_bottom(6);
  pill_.pack_start(name_, Gtk::PACK_EXPAND_WIDGET);
  pill_.set_halign(Gtk::ALIGN_CENTER);
  arc_.set_size_request(kGaugeMaxWidth, gaugeHeightFor(kGaugeMaxWidth));
  // The arc is the overlay's main child and so sets its size; the column of texts is laid over it,
  // resting on the lower edge.
  overlay_->add(arc_);
  overlay_->set_halign(Gtk::ALIGN_CENTER);
  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_valign(Gtk::ALIGN_END);
  column_.pack_start(percent_, Gtk::PACK_SHRINK);
  column_.pack_start(counts_, Gtk::PACK_SHRINK);
  column_.pack_start(pill_, Gtk::PACK_SHRINK);
  overlay_->add_overlay(column_);
  pack_start(*overlay_, Gtk::PACK_SHRINK);
  below_.set_margin_top(8);
  below_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(below_, Gtk::PACK_SHRINK);
  // Keeps a show_all from above from revealing this box, whose visibility belongs to placeName().
  below_.set_no_show_all(true);
}

void TrackerBibleSemicircleGauge::update(const AppLocalizations& l10n, const ColorScheme& theme, std::int64_t colorRef,
                                         double percent, const std::string& name, const TrackerStats& stats) {
  arc_.set(trackerPastelWash(colorRef, theme.surface), trackerPastelInk(colorRef, theme.brightness), percent / 100);
  percent_.set_markup(trackerMarkup(formatTrackerPercent(percent), theme.onSurface,
                                    {.type = TrackerType::mediumHeadline, .bold = true}));
  counts_.set_markup(trackerWholeBibleCountsMarkup(l10n, theme, stats));
  const Color fill = trackerPastelFill(colorRef, theme.brightness);
  pill_.setFill(fill);
  name_.set_markup(trackerMarkup(name, trackerOnFillColor(fill), {.type = TrackerType::mediumTitle, .bold = true}));
  auto layout = create_pango_layout("");
  // A separate layout measures the name on one line, whatever wrapping the label has now. Type and
  // weight must match the label's markup, or the fit test works with a wrong width.
  layout->set_markup(trackerMarkup(name, theme.onSurface, {.type = TrackerType::mediumTitle, .bold = true}));
  int height = 0;
  layout->get_pixel_size(nameWidth_, height);
  placeName();
}

void TrackerBibleSemicircleGauge::on_size_allocate(Gtk::Allocation& allocation) {
  const int width = std::max(kGaugeStroke * 2, std::min(kGaugeMaxWidth, allocation.get_width()));
  Gtk::Box::on_size_allocate(allocation);
  // The size request set below leads to a further allocation, and this return ends the cycle. It
  // also skips a first allocation at full width, which the constructor has already provided for.
  if (width == width_) return;
  width_ = width;
  // Resizing and reparenting wait until the allocation is over, as GTK does not expect them in the
  // middle of one. The step reads width_ when it runs, so the latest width counts.
  lifetime_.idle([this] {
    arc_.set_size_request(width_, gaugeHeightFor(width_));
    placeName();
  });
}

// Runs after a new name and after a new width, and repacks the pill only when it changes sides.
// The pill has a parent from the constructor on, so the pointer is not null.
void TrackerBibleSemicircleGauge::placeName() {
  const bool inBowl = nameFitsInBowl(nameWidth_, width_);
  Gtk::Container* parent = pill_.get_parent();
  Gtk::Box& wanted = inBowl ? column_ : below_;
  if (parent != &wanted) {
    // The pill is a member of the gauge, so taking it out of its box does not destroy it.
    parent->remove(pill_);
    wanted.pack_start(pill_, Gtk::PACK_SHRINK);
    // below_ is left out of show_all together with its contents, so the pill has to be shown by
    // itself.
    pill_.show_all();
  }
  // Hidden when empty, so that its top margin takes no room under the arc.
  below_.set_visible(!inBowl);
  nameInBowl_ = inBowl;
}

}  // namespace lumenar
