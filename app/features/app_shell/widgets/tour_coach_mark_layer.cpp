/*
 * Dims the window around the current tour step's control and keeps the hole, the cues and the card
 * in place beside it. A provider change runs update(), which copies the tour state, refills the
 * card and drops the measured target. The frame clock's paint signal runs track(), which measures
 * the control again and asks for layout and drawing if its rectangle changed. placeCard(), draw()
 * and onClick() all work from that stored rectangle, so the card, the hole and the clickable area
 * agree. The card's buttons only call the tour's notifier; the layer changes when the new state
 * reaches update().
 */
#include "features/app_shell/widgets/tour_coach_mark_layer.h"

#include <atkmm/object.h>
#include <gdkmm/frameclock.h>
#include <glibmm/main.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/widgets/frame_animation.h"
#include "core/widgets/kit_style.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "core/workspace/workspace_tour_targets.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

namespace {

constexpr double kSpotlightPadding = 6;
constexpr double kHoleRadius = 8;
constexpr double kBackdropOpacity = 0.55;
constexpr double kCardRadius = 12;
constexpr double kRingPeriodMs = 1400;
constexpr double kArrowPeriodMs = 900;
constexpr double kHaloPeriodMs = 1400;
// About 30 redraws a second (1000 / 33).
constexpr unsigned kCueFrameMs = 33;

constexpr const char* kCss = R"css(
.lumenar-tour-card { padding: 16px 16px 12px 16px; }
.lumenar-tour-title { font-weight: 600; font-size: 15px; color: @lumenar_on_surface; }
.lumenar-tour-body { color: @lumenar_on_surface; }
)css";

// The window's own caption buttons (minimise, maximise, close) below root.
void collectCaptionButtons(Gtk::Widget& root, const Gtk::Widget& skip, std::vector<Gtk::Widget*>& out) {
  // Skips the layer itself, and whole branches that are not on screen, since an unmapped button
  // needs no opening in the input region.
  if (&root == &skip || !root.get_mapped()) return;
  if (root.get_style_context()->has_class("lumenar-caption-button")) {
    out.push_back(&root);
    return;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    // forall also reaches internal children, which foreach would leave out.
    container->forall([&](Gtk::Widget& child) { collectCaptionButtons(child, skip, out); });
  }
}

void fillRounded(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& r, double radius) {
  roundedRectanglePath(cr, r.x, r.y, r.width, r.height, radius);
  cr->fill();
}

}  // namespace

Gtk::Widget* findTourTarget(Gtk::Widget& root, const std::string& name, const Gtk::Widget* skip) {
  // A hidden parent ends the search of its branch, so a control of the same name inside it cannot
  // be picked. Visible does not yet mean mapped; rectOf() tests that afterwards.
  if (&root == skip || !root.get_visible()) return nullptr;
  if (root.get_name() == name) return &root;
  auto* container = dynamic_cast<Gtk::Container*>(&root);
  if (!container) return nullptr;
  Gtk::Widget* found = nullptr;
  container->forall([&](Gtk::Widget& child) {
    // forall cannot be stopped early, so once a match is found the remaining children are visited
    // but not searched. The first match in depth-first order wins.
    if (!found) found = findTourTarget(child, name, skip);
  });
  return found;
}

TourCoachMarkLayer::TourCoachMarkLayer(lumenar::Container& container)
    : container_(container),
      card_(Gtk::ORIENTATION_VERTICAL),
      buttons_(Gtk::ORIENTATION_HORIZONTAL, 8) {
  installKitStylesheet("tour-coach-marks", kCss);
  set_name("tour-coach-marks");
  get_style_context()->add_class("lumenar-passive-layer");
  backdrop_.set_name("tour-backdrop");
  // A drawing area does not ask for button or scroll events by default; without this mask the
  // handlers connected below would not get them.
  backdrop_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::SCROLL_MASK);
  add(backdrop_);

  card_.set_name("tour-card");
  card_.get_style_context()->add_class("lumenar-tour-card");
  // Read out as the step's small dialog, named by its title and described
  // by its text, as a sighted person reads the card.
  card_.get_accessible()->set_role(Atk::ROLE_DIALOG);
  title_.set_name("tour-title");
  title_.set_xalign(0);
  title_.set_line_wrap(true);
  title_.get_style_context()->add_class("lumenar-tour-title");
  body_.set_name("tour-body");
  body_.set_xalign(0);
  body_.set_line_wrap(true);
  body_.set_max_width_chars(40);
  body_.get_style_context()->add_class("lumenar-tour-body");
  body_.set_margin_top(8);
  close_.set_name("tour-close");
  close_.set_relief(Gtk::RELIEF_NONE);
  next_.set_name("tour-next");
  next_.get_style_context()->add_class("suggested-action");
  buttons_.set_halign(Gtk::ALIGN_END);
  buttons_.set_margin_top(16);
  buttons_.pack_start(close_, Gtk::PACK_SHRINK);
  buttons_.pack_start(next_, Gtk::PACK_SHRINK);
  card_.pack_start(title_, Gtk::PACK_SHRINK);
  card_.pack_start(body_, Gtk::PACK_SHRINK);
  card_.pack_start(buttons_, Gtk::PACK_SHRINK);
  add_overlay(card_);
  show_all();
  // Set after show_all(), which would otherwise pass the button over. From here on update() alone
  // decides whether Next shows, and a later show_all() on a parent cannot bring it back in a step
  // that hides it.
  next_.set_no_show_all(true);

  // Read once, when the layer is built. When false, no cue timer is started and progress() stays
  // at 0, so the cues are drawn still.
  animate_ = animationsEnabled(*this);

  lifetime_.connect(close_.signal_clicked(), [this] { container_.notifier(workspaceTourProvider).close(); });
  lifetime_.connect(next_.signal_clicked(), [this] { container_.notifier(workspaceTourProvider).next(); });
  lifetime_.connect(backdrop_.signal_button_press_event(), [this](GdkEventButton* e) { return onClick(e); });
  // Releases and scrolling end here, so they do not travel on to the widgets that contain the
  // layer.
  lifetime_.connect(backdrop_.signal_button_release_event(), [](GdkEventButton*) { return true; });
  lifetime_.connect(backdrop_.signal_scroll_event(), [](GdkEventScroll*) { return true; });
  lifetime_.connect(backdrop_.signal_draw(), [this](const Cairo::RefPtr<Cairo::Context>& cr) {
    draw(cr);
    return true;
  });
  // Before the overlay's own placement, which would otherwise decide first
  // and stop the signal.
  lifetime_.connect(signal_get_child_position(),
                    [this](Gtk::Widget* child, Gdk::Rectangle& place) { return placeCard(child, place); }, false);
  lifetime_.hold(container_.listen(workspaceTourProvider, [this](const WorkspaceTourState&) { update(); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { update(); }));
  update();
  followFrames();
  if (animate_) {
    // The cues move by a timer at idle priority, not by asking for a frame
    // from each frame: a window that draws without pause would keep the main
    // loop from its idle work (the state container's notifications among
    // it), and the tour would never hear that it was closed.
    lifetime_.hold(Glib::signal_timeout().connect(
        [this] {
          // The timer keeps running while the layer is unmapped or the tour is inactive, but then
          // asks for no drawing.
          if (state_.active && get_mapped()) queue_draw();
          return true;
        },
        kCueFrameMs, Glib::PRIORITY_DEFAULT_IDLE));
  }
}

void TourCoachMarkLayer::followFrames() {
  // Every frame the window draws, whatever made it draw, without asking for
  // frames itself; the cues ask for the next one while they move.
  lifetime_.connect(signal_map(), [this] {
    // The frame clock belongs to the toplevel's window, so it is fetched on map rather than in the
    // constructor. Mapping again with the same clock returns early; otherwise track() would be
    // connected twice and run twice a frame.
    Glib::RefPtr<Gdk::FrameClock> clock = get_frame_clock();
    if (!clock || clock == followedClock_) return;
    followedClock_ = clock;
    lifetime_.hold(clock->signal_paint().connect([this] { track(); }));
    // The paint signal comes only with a frame, so one is asked for here to get the first
    // measurement.
    queue_draw();
  });
}

void TourCoachMarkLayer::update() {
  state_ = container_.read(workspaceTourProvider);
  const WorkspaceTourCard card = workspaceTourCard(AppLocalizations(container_.read(effectiveUiLocaleProvider)), state_.step);
  title_.set_text(card.title);
  body_.set_text(card.body);
  card_.get_accessible()->set_name(card.title);
  card_.get_accessible()->set_description(card.body);
  close_.set_label(card.closeLabel);
  next_.set_label(card.nextLabel);
  next_.set_visible(card.showNext);
  // The old rectangle belongs to the previous step. Until track() measures the new control,
  // spotlight() is empty and the card is placed in the centre instead of beside the wrong control.
  target_.reset();
  queue_resize();
  queue_draw();
}

// Gives the widget's rectangle in the layer's coordinates, or none when it is unmapped, has no
// area, or shares no realised ancestor with the layer. Callers treat none as not on screen.
std::optional<Rect> TourCoachMarkLayer::rectOf(Gtk::Widget& widget) {
  if (!widget.get_mapped() || widget.get_allocated_width() <= 0 || widget.get_allocated_height() <= 0) return std::nullopt;
  int x = 0;
  int y = 0;
  if (!widget.translate_coordinates(*this, 0, 0, x, y)) return std::nullopt;
  return Rect{double(x), double(y), double(widget.get_allocated_width()), double(widget.get_allocated_height())};
}

void TourCoachMarkLayer::track() {
  if (!state_.active) return;
  std::optional<Rect> found;
  if (Gtk::Widget* top = get_toplevel(); top && get_mapped()) {
    const WorkspaceTourTargets targets = container_.read(workspaceTourTargetsProvider);
    const std::string name(targets.nameOf(workspaceTourTargetForStep(state_.step)));
    if (Gtk::Widget* target = findTourTarget(*top, name, this)) found = rectOf(*target);
  }
  // Compared first because this runs on each painted frame: queueing a draw every time would make
  // each frame request the next one without end. A control that disappears also counts as a
  // change, and sends the card to the centre.
  if (found != target_) {
    target_ = found;
    queue_resize();
    queue_draw();
  }
  letCaptionButtonsThrough();
}

void TourCoachMarkLayer::letCaptionButtonsThrough() {
  Gtk::Widget* top = get_toplevel();
  Glib::RefPtr<Gdk::Window> window = get_window();
  if (!top || !window || !get_mapped()) return;
  std::vector<Gtk::Widget*> buttons;
  collectCaptionButtons(*top, *this, buttons);
  std::vector<Rect> holes;
  for (Gtk::Widget* button : buttons) {
    if (std::optional<Rect> rect = rectOf(*button)) holes.push_back(*rect);
  }
  const Rect whole{0, 0, double(get_allocated_width()), double(get_allocated_height())};
  // The whole area is compared as well as the holes: caption buttons at the left keep their
  // rectangles when the window widens, yet the region must grow with it. Unchanged values leave
  // the input shape alone on most frames.
  if (holes == inputHoles_ && whole == inputArea_) return;
  inputHoles_ = holes;
  inputArea_ = whole;
  // The window stays closable and resizable while the tour shows: clicks on
  // its caption buttons go to them.
  const Gtk::Allocation own = get_allocation();
  // The region is built at the layer's allocation and shifted back by the same amount below. With
  // the layer at x 10, a hole at 300 is cut at 310, and the offset of -10 brings it to 300.
  cairo_rectangle_int_t all{own.get_x(), own.get_y(), own.get_width(), own.get_height()};
  cairo_region_t* region = cairo_region_create_rectangle(&all);
  for (const Rect& hole : holes) {
    cairo_rectangle_int_t r{own.get_x() + int(hole.x), own.get_y() + int(hole.y), int(hole.width), int(hole.height)};
    cairo_region_subtract_rectangle(region, &r);
  }
  gdk_window_input_shape_combine_region(window->gobj(), region, -own.get_x(), -own.get_y());
  // GDK does not take over the region, so it is freed here.
  cairo_region_destroy(region);
}

// The target with its padding. The click test uses this too, so a press in the margin around the
// control counts as a press on it.
std::optional<Rect> TourCoachMarkLayer::spotlight() const {
  if (!target_) return std::nullopt;
  return target_->grown(kSpotlightPadding);
}

bool TourCoachMarkLayer::placeCard(Gtk::Widget* child, Gdk::Rectangle& place) {
  // False leaves any other overlay child to the overlay's default placement.
  if (child != &card_) return false;
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const std::optional<Rect> spot = spotlight();
  int minimum = 0;
  int natural = 0;
  if (!spot) {
    // Keeps 24 pixels free on each side where the limits allow: a width of 380 gives a card of
    // 332, a width of 500 is held at 360, and a width of 300 is raised to 280.
    const int cardWidth = static_cast<int>(std::clamp(width - 48, 280.0, 360.0));
    card_.get_preferred_height_for_width(cardWidth, minimum, natural);
    place = Gdk::Rectangle(static_cast<int>((width - cardWidth) / 2), static_cast<int>((height - natural) / 2), cardWidth,
                           natural);
    return true;
  }
  // The newTab step draws its arrow between the card and the hole, so the card stands further off
  // there.
  const double gap = state_.step == WorkspaceTourStep::newTab ? 44 : 16;
  const Rect at = tourCardPlacement(width, height, *spot, gap);
  // The labels wrap, so the height depends on the chosen width; it is asked for here and not taken
  // from the placement.
  card_.get_preferred_height_for_width(static_cast<int>(at.width), minimum, natural);
  place = Gdk::Rectangle(static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.width), natural);
  return true;
}

bool TourCoachMarkLayer::onClick(GdkEventButton* event) {
  const std::optional<Rect> spot = spotlight();
  // Only plain presses count. A double click also delivers a separate GDK_2BUTTON_PRESS event,
  // which must not open another tab. The right and bottom edges lie outside the hole.
  if (event->type == GDK_BUTTON_PRESS && event->button == 1 && state_.active &&
      state_.step == WorkspaceTourStep::newTab && spot && event->x >= spot->x && event->x < spot->right() &&
      event->y >= spot->y && event->y < spot->bottom()) {
    // As the new-tab button under the hole would; the tour moves on by itself.
    container_.notifier(workspaceTabsProvider).newTabPending();
  }
  return true;
}

// The position within a repeating period, from 0 up to but not including 1. Frame time is in
// microseconds: 3500000 becomes 3500 ms, which is 700 ms into the third period of 1400, so 0.5.
// Taking it from the clock means no cue has to store a start time.
double TourCoachMarkLayer::progress(double periodMs) const {
  if (!animate_) return 0;
  Glib::RefPtr<const Gdk::FrameClock> clock = get_frame_clock();
  if (!clock) return 0;
  const double ms = static_cast<double>(clock->get_frame_time()) / 1000.0;
  return std::fmod(ms, periodMs) / periodMs;
}

void TourCoachMarkLayer::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ColorScheme scheme = themeColorSchemeOf(*this);
  const std::optional<Rect> spot = spotlight();
  const bool newTabCues = spot && state_.step == WorkspaceTourStep::newTab;

  // The dimmed window with a soft-edged hole: the fill, then the hole
  // cleared in steps that fade out from its edge.
  cr->push_group();
  cr->set_source_rgba(0, 0, 0, kBackdropOpacity);
  cr->paint();
  if (spot) {
    // DEST_OUT lowers the alpha of what is already drawn. The group confines that to the black
    // fill; drawn straight onto the window, it would erase the content under the hole.
    cr->set_operator(Cairo::OPERATOR_DEST_OUT);
    constexpr int kSoftSteps = 7;
    // Each pass keeps 82% of the dimming beneath it, and the shapes shrink from a growth of 12 at
    // i = 7 to 0 at i = 1. The outermost band is left at 0.55 * 0.82 = 0.45, and where all seven
    // overlap about 0.14 remains, before the last fill clears the middle completely.
    for (int i = kSoftSteps; i >= 1; --i) {
      cr->set_source_rgba(0, 0, 0, 0.18);
      fillRounded(cr, spot->grown(i * 2.0 - 2), kHoleRadius + i * 2.0);
    }
    cr->set_source_rgba(0, 0, 0, 1);
    fillRounded(cr, spot->grown(-2), kHoleRadius);
    cr->set_operator(Cairo::OPERATOR_OVER);
  }
  cr->pop_group_to_source();
  cr->paint();

  if (newTabCues) {
    const double t = progress(kRingPeriodMs);
    // The ring widens as it fades: at t = 0.5 it has grown by 3 and its opacity is 0.45.
    const Rect ring = spot->grown(6 * t);
    roundedRectanglePath(cr, ring.x, ring.y, ring.width, ring.height, kHoleRadius + 6 * t);
    cr->set_source_rgba(1, 1, 1, 0.9 * (1 - t));
    cr->set_line_width(2);
    cr->stroke();
  }

  // The card's surface, with a shadow, under the card's texts and buttons.
  const std::optional<Rect> measured = rectOf(card_);
  // Without an allocated card there is nothing to put a surface, tail or halo around, so only the
  // backdrop and the ring are drawn.
  if (!measured) return;
  const Rect card = *measured;
  // Eight faint layers overlap most near the card, which makes the shadow fade outwards. The shift
  // of 4 drops it downwards: the largest layer reaches 4 pixels above the card and 12 below.
  for (int i = 1; i <= 8; ++i) {
    setCairoSource(cr, scheme.shadow, 0.04);
    fillRounded(cr, Rect{card.x - i, card.y - i + 4, card.width + 2 * i, card.height + 2 * i}, kCardRadius + i);
  }
  const Color fill = tourCardFill(scheme);
  setCairoSource(cr, fill);
  fillRounded(cr, card, kCardRadius);

  if (spot) {
    // The tail, in the card's own fill, from the card to the control.
    const TourTail tail = tourBubbleTail(card, *spot);
    cr->move_to(tail.baseStart.x, tail.baseStart.y);
    cr->line_to(tail.tip.x, tail.tip.y);
    cr->line_to(tail.baseEnd.x, tail.baseEnd.y);
    cr->close_path();
    setCairoSource(cr, fill);
    cr->fill();

    if (newTabCues) {
      // The arrow nudging from the card towards the button.
      const TourArrow arrow = tourNudgeArrow(card, *spot, progress(kArrowPeriodMs));
      const double ax = arrow.box.centreX();
      // The tip is the end nearer the control: the top of the box when pointing up, the bottom
      // when pointing down.
      const double tip = arrow.pointsUp ? arrow.box.y : arrow.box.bottom();
      const double end = arrow.pointsUp ? arrow.box.bottom() : arrow.box.y;
      setCairoSource(cr, scheme.primary);
      cr->set_line_width(3);
      cr->set_line_cap(Cairo::LINE_CAP_ROUND);
      cr->move_to(ax, end);
      cr->line_to(ax, tip);
      cr->stroke();
      // y grows downwards, so the barbs of an upward arrow lie below its tip: a tip at 100 puts
      // them at 108, or at 92 for a downward arrow.
      const double head = arrow.pointsUp ? 8 : -8;
      cr->move_to(ax - 7, tip + head);
      cr->line_to(ax, tip);
      cr->line_to(ax + 7, tip + head);
      cr->stroke();
    }
  }

  if (next_.get_visible() && next_.get_mapped()) {
    // The halo that draws the eye to Next or Finish.
    int bx = 0;
    int by = 0;
    // The halo is painted on the backdrop, not in the button, so the button's corner is needed in
    // the layer's coordinates.
    next_.translate_coordinates(*this, 0, 0, bx, by);
    const double t = progress(kHaloPeriodMs);
    const Rect button{double(bx), double(by), double(next_.get_allocated_width()),
                      double(next_.get_allocated_height())};
    const Rect halo = button.grown(8 * t);
    // The radius is capped at half the height so that the corner arcs cannot overlap: a halo 34
    // high uses 17 rather than 20, giving round ends.
    roundedRectanglePath(cr, halo.x, halo.y, halo.width, halo.height, std::min(halo.height / 2, 20 + 8 * t));
    setCairoSource(cr, scheme.primary, 0.85 * (1 - t));
    cr->set_line_width(3);
    cr->stroke();
  }
}

}  // namespace lumenar
