/*
 * Builds a note's floating layer from its display runs and closes it when the reader turns
 * elsewhere. showNotePopover turns the marker's place into an anchor in the stack's coordinates,
 * adds the popover as a layer and gives it the focus. The constructor turns the computed placement
 * into margins and nests the input box, the frame, the overlay and the scrolled area around what
 * makeContent returns. The close link, Escape and NotePopoverDismissal lead to dismiss(), which
 * stops the watchers, hides the popover, emits its signal and leaves the removal to an idle
 * callback. The popover keeps the stack by reference, so the stack must outlive it.
 */
#include "core/widgets/note_popover.h"

#include <gtkmm/label.h>
#include <gtkmm/scrollable.h>
#include <gtkmm/separator.h>
#include <gtkmm/sizegroup.h>

#include <cmath>

#include "core/base/utf16.h"
#include "core/theme/app_theme_css.h"
#include "core/theme/model/app_type_scale.h"
#include "core/widgets/model/note_markers.h"
#include "core/widgets/rich_text_view.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

// Empty pixels on each side of the frame. The placement offsets are reduced by the same amount, so
// the frame itself and not this margin lands where the placement says.
constexpr int kShadowRoom = 8;
constexpr double kScrollHintHeight = 28;
constexpr double kChevronSize = 20;
constexpr int kContentGap = 8;
constexpr int kLabelGap = 4;
constexpr int kBodyWidthChars = 80;

// The body text: body medium in the on-surface colour.
RichTextStyle bodyStyle() {
  RichTextStyle style = richTextStyleOf(appTextTheme()[TextStyleRole::bodyMedium]);
  style.foreground = ThemeColor::of(&ColorScheme::onSurface);
  return style;
}

// The label beside the origin: 0.7 of the body size, regular, on surface variant.
RichTextStyle labelStyle() {
  RichTextStyle style;
  // When the theme gives no size, 14 is assumed, which makes the label 14 × 0.7 = 9.8.
  style.fontSize = appTextTheme()[TextStyleRole::bodyMedium].fontSize.value_or(14.0) * 0.7;
  style.fontWeight = 400;
  style.lineHeight = 1.0;
  style.foreground = ThemeColor::of(&ColorScheme::onSurfaceVariant);
  return style;
}

// The label is managed: the container it is packed into owns it, so the reference holds only as
// long as that container keeps the label.
RichTextLabel& richLabel(std::vector<RichTextRun> runs, const char* name) {
  auto* label = Gtk::make_managed<RichTextLabel>();
  label->set_name(name);
  label->setRuns(std::move(runs));
  label->set_valign(Gtk::ALIGN_START);
  return *label;
}

// The label and the origin text of a note, side by side.
Gtk::Box& originColumn(const std::vector<NoteDisplayRun>& runs, const std::string& label) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  column->set_name("note-popover-origin");
  column->set_valign(Gtk::ALIGN_START);
  std::vector<NoteDisplayRun> origin;
  // Origin runs without text are skipped; a note with nothing but such runs gets no origin text
  // widget at all.
  for (const NoteDisplayRun& run : runs) {
    if (isOriginRun(run) && !run.text.empty()) origin.push_back(run);
  }
  if (!label.empty()) {
    auto& badge = richLabel({RichTextRun{utf8ToUtf16(label), labelStyle(), std::nullopt, 0.0}},
                            "note-popover-label");
    badge.set_line_wrap(false);
    column->pack_start(badge, Gtk::PACK_SHRINK);
  }
  if (!origin.empty()) {
    auto& text = richLabel(noteDisplayTextSpans(origin, bodyStyle(), appTextTheme()), "note-popover-origin-text");
    text.set_line_wrap(false);
    // The gap separates the text from the label, so without a label the text starts at the
    // column's edge.
    if (!label.empty()) text.set_margin_start(kLabelGap);
    column->pack_start(text, Gtk::PACK_SHRINK);
  }
  return *column;
}

// Must apply the same tests as originColumn: if this said yes where that one packs nothing, an
// empty column and a divider would stand before the body.
bool showsOriginColumn(const std::vector<NoteDisplayRun>& runs, const std::string& label) {
  if (!label.empty()) return true;
  for (const NoteDisplayRun& run : runs) {
    if (isOriginRun(run) && !run.text.empty()) return true;
  }
  return false;
}

// The note as a screen reader speaks it when the popover takes the focus:
// its origin, then its text.
std::string spokenNote(const std::vector<NoteDisplayRun>& runs) {
  std::vector<NoteDisplayRun> origin;
  for (const NoteDisplayRun& run : runs) {
    if (isOriginRun(run) && !run.text.empty()) origin.push_back(run);
  }
  const std::u16string body = plainTextOf(noteDisplayBodyTextSpans(runs, bodyStyle(), appTextTheme()));
  // Without an origin the body is spoken alone, with no leading space. The label is left out here
  // because the accessible name carries it.
  if (origin.empty()) return utf16ToUtf8(body);
  return utf16ToUtf8(plainTextOf(noteDisplayTextSpans(origin, bodyStyle(), appTextTheme())) + u" " + body);
}

}  // namespace

std::string noteAccessibleName(const std::string& label, const AppLocalizations& l10n) {
  return label.empty() ? l10n.noteNameUnlabelled() : l10n.noteName(label);
}

// Each handler holds its own copy of dismiss, and the press handler holds `inside` by reference,
// so stop() has to run before `inside` or whatever dismiss refers to goes away.
NotePopoverDismissal::NotePopoverDismissal(LayerStack& stack, Gtk::Widget& marker, Gtk::Widget& inside,
                                           std::function<void()> dismiss) {
  // Every press in the window reaches this first (capture phase) and goes on
  // unclaimed to what it landed on.
  if (Gtk::Widget* window = stack.get_toplevel()) {
    outsidePress_ = Gtk::GestureMultiPress::create(*window);
    // Button 0 means any button; the gesture would otherwise answer to the primary one alone.
    outsidePress_->set_button(0);
    outsidePress_->set_propagation_phase(Gtk::PHASE_CAPTURE);
    connections_.push_back(outsidePress_->signal_pressed().connect(
        [&inside, window, dismiss](int, double x, double y) {
          int ix = 0;
          int iy = 0;
          // The press arrives in window coordinates. If they can't be translated to `inside`, the
          // press is ignored rather than taken as outside.
          if (!window->translate_coordinates(inside, static_cast<int>(x), static_cast<int>(y), ix, iy)) return;
          const Gtk::Allocation a = inside.get_allocation();
          // The right and bottom edges are exclusive: in a frame 320 wide, 0 to 319 is inside and
          // 320 dismisses.
          if (ix < 0 || iy < 0 || ix >= a.get_width() || iy >= a.get_height()) dismiss();
        }));
  }
  // A scrollable that holds the marker moved it away from the popover.
  for (Gtk::Widget* w = marker.get_parent(); w && w != &stack; w = w->get_parent()) {
    Glib::RefPtr<Gtk::Adjustment> adjustments[2];
    // A scrolled window is not a Gtk::Scrollable itself, so it needs its own case. It usually
    // shares its adjustments with the scrollable child in it, so one adjustment may be connected
    // twice.
    if (auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(w)) {
      adjustments[0] = scrolled->get_vadjustment();
      adjustments[1] = scrolled->get_hadjustment();
    } else if (auto* scrollable = dynamic_cast<Gtk::Scrollable*>(w)) {
      adjustments[0] = scrollable->get_vadjustment();
      adjustments[1] = scrollable->get_hadjustment();
    }
    for (auto& adjustment : adjustments) {
      // A scrollable may have no adjustment for a direction, hence the check.
      if (adjustment) connections_.push_back(adjustment->signal_value_changed().connect(dismiss));
    }
  }
  // The window changed size: the anchor no longer stands where it was.
  const Gtk::Allocation start = stack.get_allocation();
  connections_.push_back(stack.signal_size_allocate().connect(
      [start, dismiss](Gtk::Allocation& now) {
        // Allocation also runs when the size stays the same, for instance when a layer is added,
        // so only a difference from the size at construction counts. Without the comparison the
        // popover's own first layout could close it.
        if (now.get_width() != start.get_width() || now.get_height() != start.get_height()) dismiss();
      }));
}

// May be called repeatedly: the second call finds no connections and no gesture. The gesture is
// switched off before its reference is dropped, so it handles no more events even if something
// else still holds it.
void NotePopoverDismissal::stop() {
  for (sigc::connection& c : connections_) c.disconnect();
  connections_.clear();
  if (outsidePress_) outsidePress_->set_propagation_phase(Gtk::PHASE_NONE);
  outsidePress_.reset();
}

// Both values get the same cap, which keeps the minimum no larger than the natural width, as GTK
// requires. With a cap of 320, a request of 100 and 700 becomes 100 and 320, and one of 400 and
// 700 becomes 320 and 320.
void WidthCappedBox::get_preferred_width_vfunc(int& minimum, int& natural) const {
  Gtk::Box::get_preferred_width_vfunc(minimum, natural);
  minimum = std::min(minimum, cap_);
  natural = std::min(natural, cap_);
}

NotePopover* showNotePopover(Gtk::Widget& marker, const std::vector<NoteDisplayRun>& runs, const std::string& label,
                             const AppLocalizations& l10n) {
  LayerStack* stack = LayerStack::find(marker);
  if (!stack || !marker.get_mapped()) return nullptr;
  int x = 0;
  int y = 0;
  if (!marker.translate_coordinates(*stack, 0, 0, x, y)) return nullptr;
  const Gtk::Allocation size = marker.get_allocation();
  const Rect anchor{static_cast<double>(x), static_cast<double>(y), static_cast<double>(size.get_width()),
                    static_cast<double>(size.get_height())};
  // Managed, so the stack owns it once it is added. The returned pointer is good only until the
  // layer is removed, which happens on a later turn after dismissal.
  auto* popover = Gtk::make_managed<NotePopover>(*stack, marker, anchor, runs, label, l10n);
  stack->addLayer(*popover);
  // Lets presses on the popover's empty surroundings, such as the shadow room, reach the content
  // beneath.
  stack->set_overlay_pass_through(*popover, true);
  // The frame's parent is the input box, which takes the keys and carries the accessible name. It
  // can take the window's focus only after the layer has been added.
  popover->frame().get_parent()->grab_focus();
  return popover;
}

NotePopover::NotePopover(LayerStack& stack, Gtk::Widget& marker, const Rect& anchor,
                         const std::vector<NoteDisplayRun>& runs, const std::string& label,
                         const AppLocalizations& l10n)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      stack_(stack),
      placement_(notePopoverPlacement(stack.get_allocated_width(), stack.get_allocated_height(), anchor)),
      frame_(Gtk::ORIENTATION_VERTICAL, static_cast<int>(kNotePopoverMaxWidth)) {
  installRichTextStylesheet();
  set_name("note-popover");
  // The room around the frame lets its shadow show.
  set_halign(Gtk::ALIGN_START);
  // With left at 100 the margin is 92, and the input box's own 8 puts the frame at 100. With left
  // below 8 the margin stops at 0 and the frame stands at 8.
  set_margin_start(std::max(0, static_cast<int>(std::lround(placement_.left)) - kShadowRoom));
  if (placement_.below) {
    set_valign(Gtk::ALIGN_START);
    set_margin_top(std::max(0, static_cast<int>(std::lround(placement_.top)) - kShadowRoom));
  } else {
    // Above the marker the popover is pinned by its bottom edge, so it grows upward and its height
    // need not be known here.
    set_valign(Gtk::ALIGN_END);
    set_margin_bottom(std::max(0, static_cast<int>(std::lround(placement_.bottomInset)) - kShadowRoom));
  }
  input_.set_visible_window(false);
  input_.set_can_focus(true);
  input_.set_name("note-popover-input");
  // What takes the focus is what a screen reader announces: the note.
  // (A role atkmm does not name yet.)
  atk_object_set_role(input_.get_accessible()->gobj(), ATK_ROLE_FOOTNOTE);
  input_.get_accessible()->set_name(noteAccessibleName(label, l10n));
  input_.get_accessible()->set_description(spokenNote(runs));
  input_.set_margin_start(kShadowRoom);
  input_.set_margin_end(kShadowRoom);
  input_.set_margin_top(kShadowRoom);
  input_.set_margin_bottom(kShadowRoom);
  pack_start(input_, Gtk::PACK_SHRINK);
  input_.add(frame_);
  frame_.set_name("note-popover-frame");
  frame_.get_style_context()->add_class("lumenar-note-popover");

  const int inner = static_cast<int>(kNotePopoverMaxWidth - 2 * kNotePopoverPadding);
  // No horizontal scrolling: text that is too wide has to wrap within the inner width.
  scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll_.set_propagate_natural_width(true);
  scroll_.set_propagate_natural_height(true);
  scroll_.set_max_content_width(inner);
  scroll_.set_max_content_height(static_cast<int>(placement_.maxHeight - 2 * kNotePopoverPadding));
  scroll_.set_name("note-popover-scroll");
  Gtk::Widget& content = makeContent(runs, label, l10n);
  scroll_.add(content);
  // The scrolled area asks its content for a height without a width; once
  // the content has its width, the area takes the height the wrapped text
  // needs, up to the maximum.
  const int maxContent = static_cast<int>(placement_.maxHeight - 2 * kNotePopoverPadding);
  lifetime_.connect(content.signal_size_allocate(), [this, &content, maxContent](Gtk::Allocation& a) {
    int minimum = 0;
    int natural = 0;
    content.get_preferred_height_for_width(a.get_width(), minimum, natural);
    // A note needing 500 where 300 is allowed gets 300 and scrolls. The minimum must not exceed
    // the maximum content height set above.
    const int wanted = std::min(natural, maxContent);
    // Setting the height queues another layout, which runs this handler again; the comparison ends
    // that cycle once the height has settled.
    if (wanted != scroll_.get_min_content_height()) scroll_.set_min_content_height(wanted);
  });
  scrollOverlay_.add(scroll_);
  hint_.set_name("note-popover-scroll-hint");
  hint_.set_size_request(-1, static_cast<int>(kScrollHintHeight));
  hint_.set_valign(Gtk::ALIGN_END);
  // Keeps a show_all on a parent from revealing the hint, whose visibility must match hintShown_,
  // false at first.
  hint_.set_no_show_all(true);
  scrollOverlay_.add_overlay(hint_);
  // The hint lies over the bottom of the content, so clicks and scrolling there must pass through
  // it.
  scrollOverlay_.set_overlay_pass_through(hint_, true);
  frame_.pack_start(scrollOverlay_, Gtk::PACK_EXPAND_WIDGET);

  lifetime_.connect(hint_.signal_draw(), [this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const ColorScheme scheme = themeColorSchemeOf(hint_);
    const double w = hint_.get_allocated_width();
    const double h = hint_.get_allocated_height();
    auto fade = Cairo::LinearGradient::create(0, 0, 0, h);
    const Color c = scheme.surfaceContainerHigh;
    // The same colour at both stops, with only the opacity rising from 0 to 1, so the text fades
    // into the popover's background.
    fade->add_color_stop_rgba(0, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, 0);
    fade->add_color_stop_rgba(1, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, 1);
    cr->set_source(fade);
    cr->paint();
    // A downward chevron, 20 pixels, centred.
    const double cx = w / 2;
    const double cy = h / 2;
    // Half the box is 10, so the stroke runs 5 to each side of the centre and 2.5 above and below
    // it.
    const double s = kChevronSize / 2;
    cr->move_to(cx - s * 0.5, cy - s * 0.25);
    cr->line_to(cx, cy + s * 0.25);
    cr->line_to(cx + s * 0.5, cy - s * 0.25);
    setCairoSource(cr, scheme.onSurfaceVariant, 1.0);
    cr->set_line_width(2);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    cr->set_line_join(Cairo::LINE_JOIN_ROUND);
    cr->stroke();
    return true;
  });
  auto vadjustment = scroll_.get_vadjustment();
  // The first signal reports a changed extent or page size, the second a changed position; the
  // hint depends on both.
  lifetime_.connect(vadjustment->signal_changed(), [this] { updateScrollHint(); });
  lifetime_.connect(vadjustment->signal_value_changed(), [this] { updateScrollHint(); });
  lifetime_.connect(input_.signal_key_press_event(), [this](GdkEventKey* key) {
    if (key->keyval != GDK_KEY_Escape) return false;
    dismiss();
    return true;
  });
  // Created last, since dismiss() uses dismissal_ unchecked. Passing the frame rather than the
  // whole popover makes a press in the shadow room count as outside.
  dismissal_ = std::make_unique<NotePopoverDismissal>(stack, marker, frame_, [this] { dismiss(); });
}

// Needed when the popover is destroyed without having been dismissed: the connections don't end by
// themselves, and their handlers would call into a destroyed object.
NotePopover::~NotePopover() {
  if (dismissal_) dismissal_->stop();
}

Gtk::Widget& NotePopover::makeContent(const std::vector<NoteDisplayRun>& runs, const std::string& label,
                                      const AppLocalizations& l10n) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto& body = richLabel(noteDisplayBodyTextSpans(runs, bodyStyle(), appTextTheme()), "note-popover-body");
  body.set_hexpand(true);
  // A wrapping label asks for little width; this lets a note grow to the
  // popover's full width before it wraps.
  body.set_max_width_chars(kBodyWidthChars);
  Glib::RefPtr<Gtk::SizeGroup> originWidth;
  if (showsOriginColumn(runs, label)) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    Gtk::Box& origin = originColumn(runs, label);
    // GTK has the widgets in a size group keep it alive, so this local pointer may go when the
    // function returns.
    originWidth = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_HORIZONTAL);
    originWidth->add_widget(origin);
    auto* divider = Gtk::make_managed<Gtk::Box>();
    divider->set_name("note-popover-divider");
    divider->get_style_context()->add_class("lumenar-note-popover-divider");
    divider->set_margin_start(kContentGap);
    divider->set_margin_end(kContentGap);
    row->pack_start(origin, Gtk::PACK_SHRINK);
    row->pack_start(*divider, Gtk::PACK_SHRINK);
    row->pack_start(body, Gtk::PACK_EXPAND_WIDGET);
    column->pack_start(*row, Gtk::PACK_SHRINK);
  } else {
    column->pack_start(body, Gtk::PACK_SHRINK);
  }

  // The link starts under the body text: an empty twin of the origin column
  // and the divider's 17 pixels stand before it.
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  footer->set_margin_top(kContentGap);
  auto* link = Gtk::make_managed<Gtk::EventBox>();
  if (originWidth) {
    auto* twin = Gtk::make_managed<Gtk::Box>();
    originWidth->add_widget(*twin);
    footer->pack_start(*twin, Gtk::PACK_SHRINK);
    // The two gaps of 8 around the divider and 1 for the divider itself make 17; a change to the
    // divider's width or margins must be repeated here.
    link->set_margin_start(2 * kContentGap + 1);
  }
  link->set_name("note-popover-close");
  link->set_visible_window(false);
  auto* close = Gtk::make_managed<Gtk::Label>(l10n.notePopoverClose());
  close->get_style_context()->add_class(textStyleCssClass(TextStyleRole::labelSmall));
  close->get_style_context()->add_class("lumenar-note-popover-close");
  Pango::AttrList underline;
  auto attribute = Pango::Attribute::create_attr_underline(Pango::UNDERLINE_SINGLE);
  underline.insert(attribute);
  close->set_attributes(underline);
  link->add(*close);
  footer->pack_start(*link, Gtk::PACK_SHRINK);
  column->pack_start(*footer, Gtk::PACK_SHRINK);
  lifetime_.connect(link->signal_button_release_event(), [this](GdkEventButton*) {
    dismiss();
    return true;
  });
  return *column;
}

void NotePopover::updateScrollHint() {
  auto a = scroll_.get_vadjustment();
  const double maxExtent = a->get_upper() - a->get_page_size();
  // With an extent of 500 and a page of 300 the furthest offset is 200, and the hint goes at 199:
  // the last pixel is slack for fractional offsets. Content that fits never shows it.
  const bool shown = maxExtent > 0 && a->get_value() < maxExtent - 1;
  if (shown == hintShown_) return;
  hintShown_ = shown;
  hint_.set_visible(shown);
}

void NotePopover::dismiss() {
  if (dismissed_) return;
  // Set before anything else, so a handler that calls dismiss() again while this runs returns at
  // once.
  dismissed_ = true;
  dismissal_->stop();
  hide();
  // The popover is hidden but still in the stack here, so listeners can still use it during the
  // signal.
  dismissedSignal_.emit();
  // Taken off on a later turn: dismissal often runs inside a handler of a
  // widget that removing the layer would destroy.
  lifetime_.idle([this] { stack_.removeLayer(*this); });
}

}  // namespace lumenar
