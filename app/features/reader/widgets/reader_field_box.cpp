/*
 * Gives a drop-down field its painted frame and its mouse and keyboard handling, while the derived
 * class supplies the content and openMenu(). Drawing goes from background to outline, then the
 * child, then the focus ring, so that each lies over the one before.
 */
#include "features/reader/widgets/reader_field_box.h"

#include <atkmm/object.h>
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include "core/widgets/kit_style.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

constexpr double kFieldRadius = 8;
constexpr double kOutlineAlpha = 0.35;

}  // namespace

ReaderDropDownField::ReaderDropDownField(const std::string& name, const std::string& tooltip) {
  set_name(name);
  // Without a visible window of its own, the parent's background shows outside the rounded
  // corners.
  set_visible_window(false);
  set_can_focus(true);
  set_size_request(-1, kReaderFieldHeight);
  set_valign(Gtk::ALIGN_CENTER);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::KEY_PRESS_MASK);
  setTooltip(*this, tooltip);
  // A field whose menu picks its value, as assistive tools know it.
  get_accessible()->set_role(Atk::ROLE_COMBO_BOX);
}

bool ReaderDropDownField::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ColorScheme scheme = themeColorSchemeOf(*this);
  // The half pixel inset puts the 1 pixel outline on whole pixels: a line centred on 0.5 covers 0
  // to 1.
  roundedRectanglePath(cr, 0.5, 0.5, get_allocated_width() - 1, get_allocated_height() - 1, kFieldRadius);
  setCairoSource(cr, scheme.surfaceContainerHighest);
  // Keeps the path, which the stroke below uses again.
  cr->fill_preserve();
  setCairoSource(cr, scheme.outline, has_focus() ? 1.0 : kOutlineAlpha);
  cr->set_line_width(1);
  cr->stroke();
  const bool handled = Gtk::EventBox::on_draw(cr);
  // The ring every control shows with the keyboard's focus.
  if (has_visible_focus()) {
    gtk_render_focus(get_style_context()->gobj(), cr->cobj(), 0, 0, get_allocated_width(), get_allocated_height());
  }
  return handled;
}

bool ReaderDropDownField::on_button_release_event(GdkEventButton* event) {
  // Other mouse buttons are left unhandled.
  if (event->button != 1) return false;
  openMenu();
  return true;
}

bool ReaderDropDownField::on_key_press_event(GdkEventKey* event) {
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_space:
    case GDK_KEY_Down:
      openMenu();
      return true;
    default:
      return Gtk::EventBox::on_key_press_event(event);
  }
}

}  // namespace lumenar
