/*
 * Gives a button the accessible role and states of a selectable list item. The chosen state is
 * kept twice: in the C++ member, and as data on the GObject, where the C accessibility callbacks
 * can read it. The accessible records itself on the widget when it is initialized, so a change of
 * selection is announced only if one has been made.
 */
#include "core/widgets/selectable_chip.h"

#include <atk/atk.h>
#include <atkmm/object.h>
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

namespace lumenar {

namespace {

// On the chip: whether it is chosen, and its accessible once made.
GQuark selectedQuark() {
  static const GQuark quark = g_quark_from_static_string("lumenar-chip-selected");
  return quark;
}

GQuark accessibleQuark() {
  static const GQuark quark = g_quark_from_static_string("lumenar-chip-accessible");
  return quark;
}

struct LumenarChipAccessible {
  GtkButtonAccessible parent;
};

struct LumenarChipAccessibleClass {
  GtkButtonAccessibleClass parent_class;
};

// Also defines lumenar_chip_accessible_parent_class, through which the overrides below call the
// button's own behaviour.
G_DEFINE_TYPE(LumenarChipAccessible, lumenar_chip_accessible, GTK_TYPE_BUTTON_ACCESSIBLE)

void chipInitialize(AtkObject* object, gpointer widget) {
  // The parent goes first, since it sets a button's role, which the next line replaces.
  ATK_OBJECT_CLASS(lumenar_chip_accessible_parent_class)->initialize(object, widget);
  object->role = ATK_ROLE_LIST_ITEM;
  g_object_set_qdata(G_OBJECT(widget), accessibleQuark(), object);
}

AtkStateSet* chipRefStateSet(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(lumenar_chip_accessible_parent_class)->ref_state_set(object);
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
  // The accessible can outlast its widget; then the parent's states are all there is to report.
  if (widget == nullptr) return states;
  atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
  if (g_object_get_qdata(G_OBJECT(widget), selectedQuark()) != nullptr) {
    atk_state_set_add_state(states, ATK_STATE_SELECTED);
  }
  return states;
}

void lumenar_chip_accessible_init(LumenarChipAccessible*) {}

void lumenar_chip_accessible_class_init(LumenarChipAccessibleClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->initialize = chipInitialize;
  atk->ref_state_set = chipRefStateSet;
}

}  // namespace

// A type of its own, whose accessible is the chip's.
SelectableChip::SelectableChip(const Glib::ustring& label) : Glib::ObjectBase("lumenar_selectable_chip") {
  // The accessible type is set on the whole widget class. The type name given to ObjectBase makes
  // that class the chip's own, so other buttons keep theirs.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), lumenar_chip_accessible_get_type());
  if (!label.empty()) set_label(label);
}

void SelectableChip::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  // Only null or not null matters here; the chip's own pointer serves as the mark. It is written
  // before the notification below, so a tool that asks for the states in reply gets the new one.
  g_object_set_qdata(G_OBJECT(gobj()), selectedQuark(), selected ? gobj() : nullptr);
  if (selected) {
    get_style_context()->add_class("selected");
  } else {
    get_style_context()->remove_class("selected");
  }
  if (auto* accessible = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(gobj()), accessibleQuark()))) {
    atk_object_notify_state_change(accessible, ATK_STATE_SELECTED, selected);
  }
}

void SelectableChip::letPointerThrough() {
  const auto passThrough = [this] {
    if (GdkWindow* window = gtk_button_get_event_window(gobj())) gdk_window_set_pass_through(window, TRUE);
  };
  // The event window exists only while the chip is realized and is made anew each time, so the
  // setting is applied now and after each later realize. The handler runs after the default one,
  // which creates the window.
  if (get_realized()) passThrough();
  signal_realize().connect(passThrough, true);
}

void nameChipGroup(Gtk::Widget& group, const Glib::ustring& name) {
  Glib::RefPtr<Atk::Object> accessible = group.get_accessible();
  accessible->set_role(Atk::ROLE_LIST_BOX);
  if (accessible->get_name() != name) accessible->set_name(name);
}

}  // namespace lumenar
