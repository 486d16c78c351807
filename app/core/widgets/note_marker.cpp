#include "core/widgets/note_marker.h"

#include <gdk/gdkkeysyms.h>
#include <gdkmm/cursor.h>

#include <cmath>

#include "core/widgets/kit_accessibility.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/model/rich_text.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

RaisedNoteMarkerSpan::RaisedNoteMarkerSpan(std::string label, double baseFontSize)
    : label_(std::move(label)), baseFontSize_(baseFontSize) {
  set_name("note-marker");
  get_style_context()->add_class("lumenar-note-marker");
  // A person clicks the badge to read its note: assistive tools meet it as
  // a button (its owner names it, in the interface's language).
  get_accessible()->set_role(Atk::ROLE_PUSH_BUTTON);
  // Reached by Tab from the text it stands in, and opened by Enter or
  // Space, as a button is.
  set_can_focus(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::KEY_PRESS_MASK);
  lifetime_.connect(signal_key_press_event(), [this](GdkEventKey* event) {
    if ((event->state & gtk_accelerator_get_default_mod_mask()) != 0) return false;
    switch (event->keyval) {
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter:
      case GDK_KEY_ISO_Enter:
      case GDK_KEY_space:
      case GDK_KEY_KP_Space:
        tapped_.emit();
        return true;
      default:
        return false;
    }
  });
  lifetime_.connect(signal_button_release_event(), [this](GdkEventButton* event) {
    const Gtk::Allocation a = get_allocation();
    if (event->x >= 0 && event->y >= 0 && event->x < a.get_width() && event->y < a.get_height()) tapped_.emit();
    return true;
  });
  // Taking the press keeps the text view from starting a selection there.
  lifetime_.connect(signal_button_press_event(), [](GdkEventButton*) { return true; });
}

Glib::RefPtr<Pango::Layout> RaisedNoteMarkerSpan::layout() const {
  auto layout = const_cast<RaisedNoteMarkerSpan*>(this)->create_pango_layout(label_);
  Pango::FontDescription font(kScriptureFontFamilies);
  font.set_weight(static_cast<Pango::Weight>(600));
  font.set_absolute_size(kNoteMarkerFontSize * PANGO_SCALE);
  layout->set_font_description(font);
  return layout;
}

double RaisedNoteMarkerSpan::badgeWidth() const {
  int width = 0;
  int height = 0;
  layout()->get_pixel_size(width, height);
  return width + 2 * kNoteMarkerPadding;
}

void RaisedNoteMarkerSpan::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // One pixel of air after the badge.
  minimum = natural = static_cast<int>(std::ceil(badgeWidth())) + 1;
}

void RaisedNoteMarkerSpan::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // The badge's line is as high as its font; the space under it lifts it.
  minimum = natural = static_cast<int>(std::ceil(kNoteMarkerFontSize + baseFontSize_ * kNoteMarkerLift));
}

bool RaisedNoteMarkerSpan::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto text = layout();
  Pango::Rectangle ink;
  Pango::Rectangle logical;
  text->get_pixel_extents(ink, logical);
  const double width = std::ceil(badgeWidth());
  roundedRectanglePath(cr, 0, 0, width, kNoteMarkerFontSize, kNoteMarkerCornerRadius);
  setCairoSource(cr, scheme_.secondaryContainer);
  cr->fill();
  // Line height 1.0: the font's line is centred on a box as high as the font.
  setCairoSource(cr, scheme_.onSecondaryContainer);
  cr->move_to(kNoteMarkerPadding, (kNoteMarkerFontSize - logical.get_height()) / 2.0);
  text->show_in_cairo_context(cr);
  drawFocusRing(*this, cr);
  return true;
}

void RaisedNoteMarkerSpan::on_realize() {
  Gtk::DrawingArea::on_realize();
  get_window()->set_cursor(Gdk::Cursor::create(get_display(), "pointer"));
}

void RaisedNoteMarkerSpan::on_style_updated() {
  Gtk::DrawingArea::on_style_updated();
  scheme_ = themeColorSchemeOf(*this);
  queue_draw();
}

}  // namespace lumenar
