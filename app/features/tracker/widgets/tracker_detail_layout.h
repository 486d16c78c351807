#pragma once

// The frame and the progress displays that the books and chapters levels of
// a tracker tab share: the header bar with its back button, trailing action
// and optional fixed band; the whole-Bible gauge; the counts lines; the
// daily-goal line; the banner with a small ring. The displays change nothing:
// each update() takes what the level computed for the current day, and the
// widgets are built once and updated in place.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/theme/model/color_scheme.h"
#include "core/widgets/max_width_bin.h"
#include "core/tracker/tracker_stats.h"
#include "features/tracker/widgets/tracker_paint.h"
#include "l10n/app_localizations.h"

namespace lumenar {

enum class DailyGoalStatus { pending, met, late };

struct DailyGoalBarAppearance {
  Color track;
  Color fill;
  double fillFraction = 0.0;

  bool operator==(const DailyGoalBarAppearance&) const = default;
};

DailyGoalStatus dailyGoalStatusOf(const TrackerStats& stats);
DailyGoalBarAppearance dailyGoalBarAppearance(Color lateColor, Color fillColor, Color inkColor,
                                              const TrackerStats& stats, Color washColor);
// "+1 day", "+2 days", "−3 days" (U+2212); empty for 0.
std::string trackerGoalOffsetText(const AppLocalizations& l10n, std::int64_t offset);
// Whether a name measured at `nameWidth` pixels fits inside a gauge `gaugeWidth` wide.
bool nameFitsInBowl(int nameWidth, int gaugeWidth);

// The header bar (back button, trailing text button) with an optional band
// under it on the surface colour, which does not scroll.
class TrackerDetailHeader : public Gtk::Box {
 public:
  TrackerDetailHeader(std::function<void()> onBack, std::function<void()> onTrailing, bool withBand);
  Gtk::Button& backButton() { return back_; }
  Gtk::Button& trailingButton() { return trailing_; }
  // The band's content box; only with a band.
  Gtk::Box& band() { return band_; }
  void updateColors(const ColorScheme& theme) { band_.setFill(theme.surface); }

 private:
  Gtk::Box bar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button back_;
  Gtk::Button trailing_;
  TrackerFilledBox band_{Gtk::ORIENTATION_VERTICAL, 0, 0};
  std::function<void()> onBack_;
  std::function<void()> onTrailing_;
  WidgetLifetime lifetime_;
};

// The header on top, full width, the body below it, scrolling vertically,
// centred and at most 720 pixels wide, on a transparent background. A narrow
// window narrows the body: the scaffold asks only for the body's least width.
class TrackerDetailScaffold : public Gtk::Box {
 public:
  static constexpr int kBodyMaxWidth = 720;

  TrackerDetailScaffold(TrackerDetailHeader& header, Gtk::Widget& body);
  Gtk::ScrolledWindow& scroller() { return scroller_; }

 private:
  Gtk::ScrolledWindow scroller_;
  MaxWidthBin column_;
};

class TrackerDailyGoalLine : public Gtk::Box {
 public:
  TrackerDailyGoalLine();
  void update(const AppLocalizations& l10n, const ColorScheme& theme, const TrackerStats& stats,
              std::int64_t colorRef);
  const Gtk::Label& offsetLabel() const { return offset_; }
  DailyGoalStatus status() const { return status_; }
  const DailyGoalBarAppearance& bar() const { return barLook_; }

 private:
  class StatusIcon;
  class Bar;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Label label_;
  Gtk::DrawingArea* icon_;
  Gtk::Label offset_;
  Gtk::DrawingArea* bar_;
  DailyGoalStatus status_ = DailyGoalStatus::pending;
  DailyGoalBarAppearance barLook_{};
};

// A wash-filled box with a ring of 56 pixels and a title over a subtitle.
class TrackerProgressSectionBanner : public TrackerFilledBox {
 public:
  TrackerProgressSectionBanner();
  void update(const ColorScheme& theme, std::int64_t colorRef, double percent, const std::string& title,
              const std::string& subtitleMarkup);
  const Gtk::Label& title() const { return title_; }
  const Gtk::Label& subtitle() const { return subtitle_; }

 private:
  TrackerArcPainter ring_{TrackerArcPainter::Shape::ring, 3};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label title_;
  Gtk::Label subtitle_;
};

// "Books: 3 / 66 — Chapters: 120 / 1189", bold numbers, dimmed totals that
// still read on the wash.
std::string trackerWholeBibleCountsMarkup(const AppLocalizations& l10n, const ColorScheme& theme,
                                          const TrackerStats& stats);
// "Chapters: 2 / 50", on that backdrop (the banner's wash).
std::string trackerBookChaptersCountsMarkup(const AppLocalizations& l10n, const ColorScheme& theme, Color backdrop,
                                            std::int64_t read, std::int64_t chapters);
// "Books: 1 / 39   Chapters: 50 / 929", on that backdrop.
std::string trackerTestamentCountsMarkup(const AppLocalizations& l10n, const ColorScheme& theme, Color backdrop,
                                         std::int64_t booksComplete, std::int64_t books, std::int64_t chaptersRead,
                                         std::int64_t chapters);

// The semicircle over the whole-Bible percentage, the counts line and the
// tracker's name, inside the bowl when it fits, else under it.
class TrackerBibleSemicircleGauge : public Gtk::Box {
 public:
  TrackerBibleSemicircleGauge();
  void update(const AppLocalizations& l10n, const ColorScheme& theme, std::int64_t colorRef, double percent,
              const std::string& name, const TrackerStats& stats);
  const Gtk::Label& percentLabel() const { return percent_; }
  const Gtk::Label& countsLabel() const { return counts_; }
  const Gtk::Label& nameLabel() const { return name_; }
  bool nameInBowl() const { return nameInBowl_; }
  const TrackerArcPainter& painter() const { return arc_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void placeName();

  int width_ = 340;
  bool nameInBowl_ = true;
  int nameWidth_ = 0;
  Gtk::Overlay* overlay_;
  TrackerArcPainter arc_{TrackerArcPainter::Shape::semicircle, 18};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Label percent_;
  Gtk::Label counts_;
  TrackerFilledBox pill_{Gtk::ORIENTATION_HORIZONTAL, 0, 20};
  Gtk::Label name_;
  Gtk::Box below_{Gtk::ORIENTATION_VERTICAL, 0};
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
