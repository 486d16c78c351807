#include "core/widgets/kit_accessibility.h"

#include <atkmm/object.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

namespace lumenar {

namespace {

// A drop-down takes the focus on a button inside it, which has no name of its
// own: what the drop-down is called goes to that button too, since the
// focused button is what a screen reader announces.
GtkWidget* dropDownButton(GtkWidget* widget) {
  if (GTK_IS_TOGGLE_BUTTON(widget)) return widget;
  GtkWidget* found = nullptr;
  if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
          auto* result = static_cast<GtkWidget**>(data);
          if (!*result) *result = dropDownButton(child);
        },
        &found);
  }
  return found;
}

template <typename Apply>
void alsoOnDropDownButton(Gtk::Widget& control, Apply apply) {
  apply(control.get_accessible()->gobj());
  if (!GTK_IS_COMBO_BOX(control.gobj())) return;
  if (GtkWidget* button = dropDownButton(GTK_WIDGET(control.gobj()))) apply(gtk_widget_get_accessible(button));
}

}  // namespace

void setAccessibleName(Gtk::Widget& control, const std::string& name) {
  alsoOnDropDownButton(control, [&name](AtkObject* accessible) { atk_object_set_name(accessible, name.c_str()); });
}

void setAccessibleDescription(Gtk::Widget& control, const std::string& description) {
  alsoOnDropDownButton(control, [&description](AtkObject* accessible) {
    atk_object_set_description(accessible, description.c_str());
  });
}

void nameAfter(Gtk::Widget& control, Gtk::Label& label) {
  label.set_mnemonic_widget(control);
  auto follow = [&control, &label] { setAccessibleName(control, label.get_text()); };
  follow();
  // Gone with the label, and with the control should it go first.
  label.property_label().signal_changed().connect(sigc::track_obj(follow, control));
}

void describeWith(Gtk::Widget& control, Gtk::Label& description) {
  auto follow = [&control, &description] { setAccessibleDescription(control, description.get_text()); };
  follow();
  description.property_label().signal_changed().connect(sigc::track_obj(follow, control));
}

void drawFocusRing(Gtk::Widget& widget, const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!widget.has_visible_focus()) return;
  widget.get_style_context()->render_focus(cr, 0, 0, widget.get_allocated_width(), widget.get_allocated_height());
}

bool focusIsWithin(const Gtk::Widget& widget) {
  const auto* window = dynamic_cast<const Gtk::Window*>(widget.get_toplevel());
  const Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  return focus && (focus == &widget || focus->is_ancestor(const_cast<Gtk::Widget&>(widget)));
}

void takeWheelOnlyWhenFocused(Gtk::Widget& control) {
  // Ahead of the control's own handler. Stopping the emission with "not
  // handled" lets the toolkit hand the event on to the control's parents,
  // the scrolling page among them.
  control.signal_scroll_event().connect(sigc::track_obj(
                                            [&control](GdkEventScroll*) {
                                              if (!focusIsWithin(control)) {
                                                g_signal_stop_emission_by_name(control.gobj(), "scroll-event");
                                              }
                                              return false;
                                            },
                                            control),
                                        false);
}

}  // namespace lumenar
