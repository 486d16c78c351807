/*
 * Builds one flat button per window control, draws its glyph with cairo and sends its clicks to
 * the window manager client. The maximized flag ties the parts together: window events and the
 * first query both end in setMaximized, which swaps glyph and name, and the click handler reads
 * the same flag to choose its call. New controls mean new buttons, and the event subscription
 * starts or ends with the presence of a maximize button.
 */
#include "features/app_shell/widgets/desktop_window_caption_buttons.h"

#include <gtkmm/stylecontext.h>

#include <cmath>

#include "core/widgets/kit_tooltips.h"
#include "core/widgets/managed_widget.h"

namespace lumenar {

namespace {

constexpr const char* kCaptionButtonClass = "lumenar-caption-button";
constexpr const char* kCloseButtonClass = "lumenar-caption-close";
// The glyphs are 10 logical pixels, in one-pixel lines.
constexpr double kGlyph = 10;

}  // namespace

CaptionButton::CaptionButton(Glyph glyph) : glyph_(glyph) {
  set_relief(Gtk::RELIEF_NONE);
  set_can_focus(false);
  set_size_request(kCaptionButtonWidth, kCaptionButtonHeight);
  get_style_context()->add_class(kCaptionButtonClass);
  if (glyph == Glyph::close) get_style_context()->add_class(kCloseButtonClass);
}

void CaptionButton::setGlyph(Glyph glyph) {
  if (glyph_ == glyph) return;
  glyph_ = glyph;
  queue_draw();
}

bool CaptionButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Background and hover come from the stylesheet; the glyph is drawn here in
  // the button's current text colour.
  Gtk::Button::on_draw(cr);
  // The colour is asked for the button's current state, so a hover or pressed colour in the
  // stylesheet reaches the glyph too.
  const Gdk::RGBA color = get_style_context()->get_color(get_style_context()->get_state());
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  // The extra half pixel centres a one-pixel line on a pixel row instead of spreading it over two.
  // At 46 by 40, left is floor(36 / 2) + 0.5 = 18.5 and top is 15.5.
  const double left = std::floor((width - kGlyph) / 2) + 0.5;
  const double top = std::floor((height - kGlyph) / 2) + 0.5;
  cr->save();
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  cr->set_line_width(1.0);
  switch (glyph_) {
    case Glyph::minimize:
      cr->move_to(left, top + kGlyph / 2);
      cr->line_to(left + kGlyph, top + kGlyph / 2);
      break;
    case Glyph::maximize:
      cr->rectangle(left, top, kGlyph, kGlyph);
      break;
    case Glyph::restore:
      // The front window is an 8 by 8 square, two pixels down. The path after it draws only the
      // part of the back window that shows: up from the front's top edge, along the top, down the
      // right side and back to the front's right edge.
      cr->rectangle(left, top + 2, kGlyph - 2, kGlyph - 2);
      cr->move_to(left + 2, top + 2);
      cr->line_to(left + 2, top);
      cr->line_to(left + kGlyph, top);
      cr->line_to(left + kGlyph, top + kGlyph - 2);
      cr->line_to(left + kGlyph - 2, top + kGlyph - 2);
      break;
    case Glyph::close:
      cr->move_to(left, top);
      cr->line_to(left + kGlyph, top + kGlyph);
      cr->move_to(left + kGlyph, top);
      cr->line_to(left, top + kGlyph);
      break;
  }
  cr->stroke();
  cr->restore();
  return true;
}

DesktopWindowCaptionButtons::DesktopWindowCaptionButtons(WindowManagerClient& windowManager,
                                                         std::vector<GtkWindowControl> controls)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), windowManager_(windowManager) {
  set_valign(Gtk::ALIGN_START);
  setControls(std::move(controls));
}

void DesktopWindowCaptionButtons::setControls(std::vector<GtkWindowControl> controls) {
  // An empty list given to the constructor also ends here, with no buttons and no subscription.
  if (controls == controls_ && buttons_.size() == controls_.size()) return;
  // buttons_ holds plain pointers, so it is cleared together with the widgets; setMaximized and
  // setTexts walk it later.
  for (CaptionButton* button : buttons_) destroyManagedWidget(*button);
  buttons_.clear();
  controls_ = std::move(controls);
  bool hasMaximize = false;
  for (GtkWindowControl control : controls_) {
    CaptionButton& button = makeButton(control);
    nameButton(button);
    pack_start(button, Gtk::PACK_SHRINK);
    button.show();
    buttons_.push_back(&button);
    hasMaximize = hasMaximize || control == GtkWindowControl::maximize;
  }
  // This comes after the loop because the query it may start ends in setMaximized, which can only
  // update buttons already in the list.
  followMaximized(hasMaximize);
}

void DesktopWindowCaptionButtons::setTexts(CaptionButtonTexts texts) {
  if (texts == texts_) return;
  texts_ = std::move(texts);
  for (CaptionButton* button : buttons_) nameButton(*button);
}

void DesktopWindowCaptionButtons::nameButton(CaptionButton& button) const {
  // Close is the preset, so the pointer is set for every glyph.
  const std::string* text = &texts_.close;
  switch (button.glyph()) {
    case CaptionButton::Glyph::minimize:
      text = &texts_.minimize;
      break;
    case CaptionButton::Glyph::maximize:
      text = &texts_.maximize;
      break;
    case CaptionButton::Glyph::restore:
      text = &texts_.restore;
      break;
    case CaptionButton::Glyph::close:
      break;
  }
  // Drawn, the glyph says nothing to a screen reader: the tooltip names it.
  setTooltip(button, *text);
}

CaptionButton& DesktopWindowCaptionButtons::makeButton(GtkWindowControl control) {
  CaptionButton* button = nullptr;
  switch (control) {
    case GtkWindowControl::minimize:
      button = Gtk::make_managed<CaptionButton>(CaptionButton::Glyph::minimize);
      button->set_name("caption-minimize");
      lifetime_.connect(button->signal_clicked(), [this] {
        // The minimized state is not tracked but asked at each click. A failed answer counts as
        // not minimized and so minimizes.
        windowManager_.isMinimized(lifetime_.guarded([this](CallOutcome<bool> minimized) {
          if (minimized.ok() && minimized.value()) {
            windowManager_.restore();
          } else {
            windowManager_.minimize();
          }
        }));
      });
      break;
    case GtkWindowControl::maximize:
      // maximized_ outlives a rebuild, so a button made while the window is known to be maximized
      // starts with the restore glyph.
      button = Gtk::make_managed<CaptionButton>(maximized_ ? CaptionButton::Glyph::restore
                                                           : CaptionButton::Glyph::maximize);
      button->set_name("caption-maximize");
      lifetime_.connect(button->signal_clicked(), [this] {
        // The click leaves the flag alone; it changes once the window reports the new state, so a
        // request that has no effect does not leave a wrong glyph.
        if (maximized_) {
          windowManager_.unmaximize();
        } else {
          windowManager_.maximize();
        }
      });
      break;
    case GtkWindowControl::close:
      button = Gtk::make_managed<CaptionButton>(CaptionButton::Glyph::close);
      button->set_name("caption-close");
      lifetime_.connect(button->signal_clicked(), [this] { windowManager_.close(); });
      break;
  }
  return *button;
}

void DesktopWindowCaptionButtons::followMaximized(bool follow) {
  // maximized_ keeps its last value while nobody listens; the refresh at the end of this method
  // brings it up to date when following starts again.
  if (!follow) {
    lifetime_.end(maximizeEvents_);
    return;
  }
  // A rebuild that still has a maximize button keeps its subscription instead of adding a second
  // one.
  if (lifetime_.holds(maximizeEvents_)) return;
  lifetime_.put(maximizeEvents_, windowManager_.listen([this](const WindowEvent& event) {
    // The event is only a prompt to ask; the state itself is taken from the answer.
    if (event.kind == WindowEventKind::maximize || event.kind == WindowEventKind::unmaximize) refreshMaximized();
  }));
  refreshMaximized();
}

void DesktopWindowCaptionButtons::refreshMaximized() {
  // Until the answer comes the button keeps what it shows (maximize at first).
  windowManager_.isMaximized(lifetime_.guarded([this](CallOutcome<bool> maximized) {
    // A failed query keeps the last known state.
    if (maximized.ok()) setMaximized(maximized.value());
  }));
}

void DesktopWindowCaptionButtons::setMaximized(bool maximized) {
  maximized_ = maximized;
  for (CaptionButton* button : buttons_) {
    // Either glyph marks the maximize button, whichever it shows now. The name is chosen by glyph,
    // so nameButton has to follow setGlyph.
    if (button->glyph() == CaptionButton::Glyph::maximize || button->glyph() == CaptionButton::Glyph::restore) {
      button->setGlyph(maximized ? CaptionButton::Glyph::restore : CaptionButton::Glyph::maximize);
      nameButton(*button);
    }
  }
}

}  // namespace lumenar
