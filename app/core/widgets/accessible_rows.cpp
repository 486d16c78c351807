/*
 * Lets custom-drawn widgets report row states to assistive tools through ATK. exposeAsRow gives
 * the widget's class its own accessible type and attaches a state record to the widget;
 * showAccessibleRow overwrites that record and announces what changed, while rowStates reads it
 * whenever a tool asks for the states. The two sides share only this record, so exposeAsRow has to
 * run before showAccessibleRow.
 */
#include "core/widgets/accessible_rows.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

namespace lumenar {

namespace {

// Kept on the widget, not as its state flags: the theme would paint a
// selected row over the row's own highlight.
constexpr const char* kStateKey = "lumenar-accessible-row-state";

// The parent struct has to stay the first member, because GObject casts between the two types by
// address.
struct RowAccessible {
  GtkContainerAccessible parent;
};

struct RowAccessibleClass {
  GtkContainerAccessibleClass parent;
};

// Declares the class_init and init functions defined further down, so their names must keep this
// prefix, and supplies the parent class pointer that rowStates calls through.
G_DEFINE_TYPE(RowAccessible, lumenar_row_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE)

AccessibleRowState* stateOf(GtkWidget* widget) {
  return static_cast<AccessibleRowState*>(g_object_get_data(G_OBJECT(widget), kStateKey));
}

// An unset optional adds nothing, false adds only the "able" state, and true adds both: checked =
// false gives CHECKABLE without CHECKED.
void addStates(AtkStateSet* states, const AccessibleRowState& row) {
  atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
  if (row.current) atk_state_set_add_state(states, ATK_STATE_SELECTED);
  if (row.checked) {
    atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
    if (*row.checked) atk_state_set_add_state(states, ATK_STATE_CHECKED);
  }
  if (row.expanded) {
    atk_state_set_add_state(states, ATK_STATE_EXPANDABLE);
    if (*row.expanded) atk_state_set_add_state(states, ATK_STATE_EXPANDED);
  }
}

// Extends the parent's set in place and passes its reference on to the caller. The widget is null
// once it is gone while a tool still holds the accessible; then the parent's states stand alone.
AtkStateSet* rowStates(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(lumenar_row_accessible_parent_class)->ref_state_set(object);
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
  if (const AccessibleRowState* row = widget ? stateOf(widget) : nullptr) addStates(states, *row);
  return states;
}

void lumenar_row_accessible_class_init(RowAccessibleClass* type) { ATK_OBJECT_CLASS(type)->ref_state_set = &rowStates; }

void lumenar_row_accessible_init(RowAccessible*) {}

AtkRole atkRoleOf(AccessibleRowRole role) {
  switch (role) {
    case AccessibleRowRole::menuItem:
      return ATK_ROLE_MENU_ITEM;
    case AccessibleRowRole::checkMenuItem:
      return ATK_ROLE_CHECK_MENU_ITEM;
    case AccessibleRowRole::pageTab:
      return ATK_ROLE_PAGE_TAB;
    case AccessibleRowRole::listItem:
      break;
  }
  return ATK_ROLE_LIST_ITEM;
}

// An unset value compares as false, so going from unset to false announces nothing, while unset to
// true announces the state as gained.
void notifyChanges(AtkObject* accessible, const AccessibleRowState& was, const AccessibleRowState& now) {
  if (was.current != now.current) atk_object_notify_state_change(accessible, ATK_STATE_SELECTED, now.current);
  if (was.checked.value_or(false) != now.checked.value_or(false)) {
    atk_object_notify_state_change(accessible, ATK_STATE_CHECKED, now.checked.value_or(false));
  }
  if (was.expanded.value_or(false) != now.expanded.value_or(false)) {
    atk_object_notify_state_change(accessible, ATK_STATE_EXPANDED, now.expanded.value_or(false));
  }
}

}  // namespace

void exposeAsRow(Gtk::Widget& row, AccessibleRowRole role) {
  auto* type = GTK_WIDGET_GET_CLASS(row.gobj());
  // gtkmm puts this prefix on the type names of classes named through Glib::ObjectBase. Without it
  // the type set below would reach a class shared with other widgets, so the call stops and
  // attaches no state.
  g_return_if_fail(g_str_has_prefix(G_OBJECT_CLASS_NAME(type), "gtkmm__CustomObject_"));
  // Each later widget of the class is born with the accessible.
  gtk_widget_class_set_accessible_type(type, lumenar_row_accessible_get_type());
  // The widget owns the record, which is deleted with it or when a second call replaces it.
  g_object_set_data_full(G_OBJECT(row.gobj()), kStateKey, new AccessibleRowState,
                         [](gpointer state) { delete static_cast<AccessibleRowState*>(state); });
  // Asking for the accessible creates it, so the type must already be set on the class.
  atk_object_set_role(gtk_widget_get_accessible(row.gobj()), atkRoleOf(role));
}

void showAccessibleRow(Gtk::Widget& row, const Glib::ustring& name, const AccessibleRowState& state) {
  AccessibleRowState* kept = stateOf(row.gobj());
  g_return_if_fail(kept != nullptr);
  AtkObject* accessible = gtk_widget_get_accessible(row.gobj());
  if (g_strcmp0(atk_object_get_name(accessible), name.c_str()) != 0) atk_object_set_name(accessible, name.c_str());
  // The new state is stored before the notifications, so a listener that queries the row in
  // response already gets it from rowStates.
  const AccessibleRowState was = *kept;
  *kept = state;
  notifyChanges(accessible, was, state);
}

void exposeAsList(Gtk::Widget& list) { atk_object_set_role(gtk_widget_get_accessible(list.gobj()), ATK_ROLE_LIST); }

void exposeAsMenu(Gtk::Widget& menu) { atk_object_set_role(gtk_widget_get_accessible(menu.gobj()), ATK_ROLE_MENU); }

void exposeAsTabList(Gtk::Widget& tabs) {
  atk_object_set_role(gtk_widget_get_accessible(tabs.gobj()), ATK_ROLE_PAGE_TAB_LIST);
}

}  // namespace lumenar
