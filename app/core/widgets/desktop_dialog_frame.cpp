#include "core/widgets/desktop_dialog_frame.h"

#include <gdkmm/screen.h>
#include <gtk/gtk.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/widgets/model/desktop_dialog_rules.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

constexpr const char* kCss = R"css(
.lumenar-editor-error-strip { background-color: @lumenar_error_container; }
.lumenar-editor-error-strip label { color: @lumenar_on_error_container; }
.lumenar-editor-preview-box { background-color: @lumenar_surface; }
separator.lumenar-editor-divider { min-width: 1px; min-height: 1px; background-color: @lumenar_outline_variant; }
button.lumenar-compact-icon-button { padding: 4px; min-width: 24px; min-height: 24px; }
button.lumenar-outlined-button { background-color: transparent; border-color: @lumenar_outline; }
)css";

// The outline as a path; inset by half the border so that a 1-pixel line
// falls on whole pixels.
void roundedRectangle(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height,
                      double radius) {
  radius = std::max(0.0, std::min(radius, std::min(width, height) / 2));
  cr->begin_new_sub_path();
  cr->arc(x + width - radius, y + radius, radius, -M_PI / 2, 0);
  cr->arc(x + width - radius, y + height - radius, radius, 0, M_PI / 2);
  cr->arc(x + radius, y + height - radius, radius, M_PI / 2, M_PI);
  cr->arc(x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace

void installDesktopDialogStylesheet() {
  static bool installed = false;
  auto screen = Gdk::Screen::get_default();
  if (installed || !screen) return;
  installed = true;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(kCss);
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

void destroyWhenIdle(Gtk::Widget& widget) {
  widget.hide();
  // The reference keeps the object until the idle call, also if its parent
  // destroys it first; a second destroy is harmless.
  g_idle_add_full(
      G_PRIORITY_HIGH_IDLE,
      [](gpointer data) {
        gtk_widget_destroy(GTK_WIDGET(data));
        return G_SOURCE_REMOVE;
      },
      g_object_ref(widget.gobj()), g_object_unref);
}

bool focusInside(Gtk::Container& container, Gtk::DirectionType direction) {
  std::vector<Gtk::Widget*> children = container.get_children();
  const bool backward = direction == Gtk::DIR_TAB_BACKWARD || direction == Gtk::DIR_UP || direction == Gtk::DIR_LEFT;
  if (backward) std::reverse(children.begin(), children.end());
  auto it = children.begin();
  if (Gtk::Widget* current = container.get_focus_child()) {
    it = std::find(children.begin(), children.end(), current);
  }
  for (; it != children.end(); ++it) {
    if ((*it)->get_visible() && (*it)->get_child_visible() && (*it)->child_focus(direction)) return true;
  }
  return false;
}

RoundedFrame::RoundedFrame(double cornerRadius, Color ColorScheme::*borderRole, double borderOpacity)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      cornerRadius_(cornerRadius),
      borderRole_(borderRole),
      borderOpacity_(borderOpacity) {}

bool RoundedFrame::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  auto style = get_style_context();
  GdkRGBA* fill = nullptr;
  gtk_style_context_get(style->gobj(), gtk_style_context_get_state(style->gobj()), "background-color", &fill, nullptr);

  cr->save();
  roundedRectangle(cr, 0, 0, width, height, cornerRadius_);
  cr->clip();
  if (fill) {
    gdk_cairo_set_source_rgba(cr->cobj(), fill);
    cr->paint();
    gdk_rgba_free(fill);
  }
  // The children only: the box's own background would be drawn square.
  for (Gtk::Widget* child : get_children()) propagate_draw(*child, cr);
  cr->restore();

  setCairoSource(cr, themeColorSchemeOf(*this).*borderRole_, borderOpacity_);
  cr->set_line_width(1);
  roundedRectangle(cr, 0.5, 0.5, width - 1, height - 1, cornerRadius_ - 0.5);
  cr->stroke();
  return true;
}

bool RoundedFrame::on_focus(Gtk::DirectionType direction) {
  if (!get_can_focus()) return Gtk::Box::on_focus(direction);
  return focusInside(*this, direction);
}

DimmingBarrier::DimmingBarrier() {
  set_name("dialog-barrier");
  set_visible_window(false);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  lifetime_.connect(signal_button_press_event(), [this](GdkEventButton* event) {
    pressed_ = event->button == 1 && event->type == GDK_BUTTON_PRESS;
    return true;
  });
  lifetime_.connect(signal_button_release_event(), [this](GdkEventButton* event) {
    const bool click = pressed_ && event->button == 1 && event->x >= 0 && event->y >= 0 &&
                       event->x < get_allocated_width() && event->y < get_allocated_height();
    pressed_ = false;
    if (click) clicked_.emit();
    return true;
  });
}

bool DimmingBarrier::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  setCairoSource(cr, themeColorSchemeOf(*this).scrim, kDialogBarrierOpacity);
  cr->paint();
  return true;
}

}  // namespace lumenar
