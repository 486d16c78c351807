/*
 * Paints a dialog's rounded box and the dimmed layer behind it, keeps Tab moving through a
 * focusable container's children, and puts off a widget's destruction to an idle call. Both
 * drawing handlers look up their colours at each draw instead of storing them, and both return
 * true so that the default drawing does not follow. The barrier's press handler leaves a flag that
 * its release handler turns into a click signal.
 */
#include "core/widgets/desktop_dialog_frame.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

#include "core/widgets/kit_style.h"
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

}  // namespace

void installDesktopDialogStylesheet() { installKitStylesheet("desktop-dialog", kCss); }

void destroyWhenIdle(Gtk::Widget& widget) {
  widget.hide();
  // The reference keeps the object until the idle call, also if its parent
  // destroys it first; a second destroy is harmless.
  g_idle_add_full(
      G_PRIORITY_HIGH_IDLE,
      [](gpointer data) {
        gtk_widget_destroy(GTK_WIDGET(data));
        // Ends the source after one run; GLib then calls g_object_unref, which drops the reference
        // taken below.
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
    // Starts at the child that holds the focus, not after it, because that child may have further
    // stops inside. With children A, B, C and the focus in B, forward tries B then C, backward B
    // then A.
    it = std::find(children.begin(), children.end(), current);
  }
  for (; it != children.end(); ++it) {
    if ((*it)->get_visible() && (*it)->get_child_visible() && (*it)->child_focus(direction)) return true;
  }
  // There is no wrap-around: false tells the caller that the focus found no further stop here.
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
  // The style context hands out an allocated copy of the colour, so it has to be freed after
  // painting.
  gtk_style_context_get(style->gobj(), gtk_style_context_get_state(style->gobj()), "background-color", &fill, nullptr);

  cr->save();
  roundedRectanglePath(cr, 0, 0, width, height, cornerRadius_);
  cr->clip();
  if (fill) {
    gdk_cairo_set_source_rgba(cr->cobj(), fill);
    cr->paint();
    gdk_rgba_free(fill);
  }
  // The children only: the box's own background would be drawn square.
  for (Gtk::Widget* child : get_children()) propagate_draw(*child, cr);
  cr->restore();

  // Drawn after restore(), so the clip cannot cut the outline. At a width of 100 the path runs
  // from 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to 100.
  setCairoSource(cr, themeColorSchemeOf(*this).*borderRole_, borderOpacity_);
  cr->set_line_width(1);
  // Inset by half the border, so that the 1-pixel line falls on whole pixels.
  roundedRectanglePath(cr, 0.5, 0.5, width - 1, height - 1, cornerRadius_ - 0.5);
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
    // A double click arrives as press, release, press, double press, release. The double press
    // clears the flag, so the last release reports nothing and only one click is emitted.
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
