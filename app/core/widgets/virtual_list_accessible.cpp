/*
 * Presents the rows in view to assistive tools through ATK, although no widget stands behind any
 * of them. The rows area's accessible is the list; its children are row objects, and theirs are
 * the parts a row draws, made on demand and reading their contents live from the list and its
 * semantics. tell() compares the laid-out rows with what was last announced and emits the
 * differences. Objects may outlive what they describe, so rows and parts hold a back pointer that
 * is cleared when they are dropped, and the list itself is reached through data on the widget that
 * detach() clears.
 */
#include "core/widgets/virtual_list_accessible.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumenar {

namespace {

// On the rows area: the list it draws, and its accessible once made.
GQuark listQuark() {
  // GLib keeps the pointer to this text without copying it, so it has to be a literal.
  static const GQuark quark = g_quark_from_static_string("lumenar-virtual-list");
  return quark;
}

GQuark accessibleQuark() {
  static const GQuark quark = g_quark_from_static_string("lumenar-virtual-list-accessible");
  return quark;
}

// What was last announced of an exposed row.
struct ToldState {
  bool selected = false;
  bool focused = false;
};

// Held by pointer in the accessible: GObject allocates instances as raw memory and runs no C++
// constructors, so the init function makes this and rowsFinalize() deletes it. The same goes for
// the strings and vectors of rows and parts.
struct RowsData {
  // The row objects made so far, by row index; one reference each. Only
  // exposed rows have one.
  std::map<std::size_t, AtkObject*> rows;
  // The rows exposed when the children were last told, in order.
  std::vector<std::size_t> exposed;
  // By row index. A state is announced when it differs from the one kept here.
  std::map<std::size_t, ToldState> told;
  // The row the toolkit reports the list's focus on.
  AtkObject* focusObject = nullptr;
};

struct LumenarVirtualRowsAccessible {
  // The parent instance has to come first: GObject treats a pointer to the whole as a pointer to
  // the parent.
  GtkWidgetAccessible parent;
  RowsData* data;
};

struct LumenarVirtualRowsAccessibleClass {
  GtkWidgetAccessibleClass parent_class;
};

struct LumenarVirtualRowAccessible {
  AtkObject parent;
  // The list's accessible, none once the row has left the view.
  LumenarVirtualRowsAccessible* list;
  // The row's index in the whole list. Its position among the children shifts with scrolling and
  // is looked up when needed.
  std::size_t index;
  // The texts handed out, kept until asked again.
  std::string* name;
  // Kept apart from name, so that asking for one text leaves the pointer handed out for the other
  // intact.
  std::string* actionName;
  // The objects of the row's parts made so far, by position; one reference
  // each.
  std::vector<AtkObject*>* parts;
};

struct LumenarVirtualRowAccessibleClass {
  AtkObjectClass parent_class;
};

// A part of a row (a note's marker).
struct LumenarVirtualRowPartAccessible {
  AtkObject parent;
  // Its row, none once the row has left the view or its parts changed.
  LumenarVirtualRowAccessible* row;
  // The place among the parts the semantics list for the row, and what pressRowPart() is given.
  std::size_t position;
  std::string* name;
};

struct LumenarVirtualRowPartAccessibleClass {
  AtkObjectClass parent_class;
};

// Declared ahead because the type definitions below name them.
void rowComponentInit(AtkComponentIface* iface);
void rowActionInit(AtkActionIface* iface);
void partComponentInit(AtkComponentIface* iface);
void partActionInit(AtkActionIface* iface);

// Each of these macros also defines the type's get_type function and the parent_class pointer
// through which the overrides below reach the toolkit's own behaviour.
G_DEFINE_TYPE(LumenarVirtualRowsAccessible, lumenar_virtual_rows_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)
G_DEFINE_TYPE_WITH_CODE(LumenarVirtualRowAccessible, lumenar_virtual_row_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, rowComponentInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, rowActionInit))
G_DEFINE_TYPE_WITH_CODE(LumenarVirtualRowPartAccessible, lumenar_virtual_row_part_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, partComponentInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, partActionInit))

LumenarVirtualRowsAccessible* rowsOf(gpointer object) { return static_cast<LumenarVirtualRowsAccessible*>(object); }
// A plain cast without a type check: the pointer must already be of this type.
LumenarVirtualRowAccessible* rowOf(gpointer object) { return static_cast<LumenarVirtualRowAccessible*>(object); }
LumenarVirtualRowPartAccessible* partOf(gpointer object) { return static_cast<LumenarVirtualRowPartAccessible*>(object); }

GtkWidget* widgetOf(LumenarVirtualRowsAccessible* self) { return gtk_accessible_get_widget(GTK_ACCESSIBLE(self)); }

// Null when there is no accessible, when its widget is gone, or when the list has detached itself.
// Callers must be ready for it at any time, since a tool can hold the accessible longer than the
// list lives.
VirtualListRowsSource* listOf(LumenarVirtualRowsAccessible* self) {
  if (self == nullptr) return nullptr;
  GtkWidget* widget = widgetOf(self);
  if (widget == nullptr) return nullptr;
  return static_cast<VirtualListRowsSource*>(g_object_get_qdata(G_OBJECT(widget), listQuark()));
}

VirtualListRowSemantics* semanticsOf(LumenarVirtualRowsAccessible* self) {
  VirtualListRowsSource* list = listOf(self);
  return list != nullptr ? list->rowSemantics() : nullptr;
}

// The laid-out record of a row, and its place among the laid-out rows.
const VirtualListRow* recordOf(const VirtualListRowsSource& list, std::size_t index, std::size_t* position = nullptr) {
  // The record returned points into the list's own vector and lasts until the next layout. With
  // rows 40 to 58 in view, index 42 has position 2; position is left untouched when the row is not
  // found.
  const std::vector<VirtualListRow>& rows = list.laidOutRows();
  const auto it = std::find_if(rows.begin(), rows.end(), [index](const VirtualListRow& r) { return r.index == index; });
  if (it == rows.end()) return nullptr;
  if (position != nullptr) *position = static_cast<std::size_t>(it - rows.begin());
  return &*it;
}

bool widgetHasFocus(LumenarVirtualRowsAccessible* self) {
  GtkWidget* widget = widgetOf(self);
  return widget != nullptr && gtk_widget_has_focus(widget);
}

// The pointer returned is borrowed: the map keeps the reference from g_object_new, and whoever
// hands the object out must add one.
AtkObject* rowObject(LumenarVirtualRowsAccessible* self, std::size_t index) {
  std::map<std::size_t, AtkObject*>& rows = self->data->rows;
  if (auto it = rows.find(index); it != rows.end()) return it->second;
  auto* row = rowOf(g_object_new(lumenar_virtual_row_accessible_get_type(), nullptr));
  row->list = self;
  row->index = index;
  atk_object_set_parent(ATK_OBJECT(row), ATK_OBJECT(self));
  rows.emplace(index, ATK_OBJECT(row));
  return ATK_OBJECT(row);
}

void setFocusObject(LumenarVirtualRowsAccessible* self, AtkObject* row) {
  // Borrowed in both places, without a reference, so it has to be cleared before the row is
  // released; dropRow() sees to that.
  self->data->focusObject = row;
  // Where the toolkit's widget accessible reports the list's focus.
  g_object_set_data(G_OBJECT(self), "gail-focus-object", row);
}

// The row's parts go: each says so and no longer reads the row.
void dropParts(LumenarVirtualRowAccessible* row) {
  // The vector is emptied before any part is told, so a listener that asks the row for a child
  // meanwhile cannot change what is being walked here.
  for (AtkObject* part : std::exchange(*row->parts, {})) {
    // Cleared before the announcement, so a tool that reads the state in reply already gets a
    // defunct part.
    partOf(part)->row = nullptr;
    atk_object_notify_state_change(part, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(part);
  }
}

// The row leaves: it says so, and no longer reads the list.
void dropRow(LumenarVirtualRowsAccessible* self, std::map<std::size_t, AtkObject*>::iterator it) {
  // The order matters. Parts go while their row still stands; the row leaves the map before anyone
  // is told, so a lookup from a listener cannot return it; the reference is given up last, as it
  // may be the only one. The iterator is invalid afterwards.
  AtkObject* row = it->second;
  dropParts(rowOf(row));
  self->data->rows.erase(it);
  if (self->data->focusObject == row) setFocusObject(self, nullptr);
  rowOf(row)->list = nullptr;
  atk_object_notify_state_change(row, ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(row);
}

// Every exposed row goes, each told to its listeners.
void dropAllRows(LumenarVirtualRowsAccessible* self, bool announce) {
  // Without announce no children-changed is sent, but each dropped row still says it is defunct.
  RowsData& data = *self->data;
  // Backwards, so a removal does not shift the positions still to be told: three rows go as 2, 1,
  // 0.
  for (std::size_t position = data.exposed.size(); position-- > 0;) {
    auto it = data.rows.find(data.exposed[position]);
    // A row that was in view when the accessible was made, and that nobody has asked for, has no
    // object to send. The loop further down catches the opposite case, objects made for rows not
    // yet counted as exposed.
    if (it == data.rows.end()) continue;
    if (announce) g_signal_emit_by_name(self, "children-changed::remove", static_cast<guint>(position), it->second);
    dropRow(self, it);
  }
  while (!data.rows.empty()) dropRow(self, data.rows.begin());
  data.exposed.clear();
  data.told.clear();
}

// Brings what the accessible has told in line with the list: the rows that
// came into view and left it, and the selected and focused states. focusIn,
// when given, is the focus the list is getting or losing now.
void tell(LumenarVirtualRowsAccessible* self, std::optional<bool> focusIn, bool namesChanged) {
  RowsData& data = *self->data;
  VirtualListRowsSource* list = listOf(self);
  // The list has detached itself: nothing is left to show.
  if (list == nullptr) {
    dropAllRows(self, true);
    return;
  }
  std::vector<std::size_t> now;
  for (const VirtualListRow& row : list->laidOutRows()) now.push_back(row.index);
  const auto shown = [&now](std::size_t index) { return std::find(now.begin(), now.end(), index) != now.end(); };
  // Removals use the old positions, additions the new ones. Going from rows 10 to 13 to rows 12 to
  // 15 removes 11 at 1 and 10 at 0, then adds 14 at 2 and 15 at 3.
  for (std::size_t position = data.exposed.size(); position-- > 0;) {
    const std::size_t index = data.exposed[position];
    if (shown(index)) continue;
    data.told.erase(index);
    auto it = data.rows.find(index);
    if (it == data.rows.end()) continue;
    g_signal_emit_by_name(self, "children-changed::remove", static_cast<guint>(position), it->second);
    dropRow(self, it);
  }
  // Rows an assistive tool asked for since and that have left already.
  for (auto it = data.rows.begin(); it != data.rows.end();) {
    // Taken first, because dropRow() erases the entry at it.
    auto next = std::next(it);
    if (!shown(it->first)) dropRow(self, it);
    it = next;
  }
  // Updated before the additions are told, so that a listener calling back finds the new rows
  // already counted.
  const std::vector<std::size_t> before = std::exchange(data.exposed, now);
  for (std::size_t position = 0; position < now.size(); ++position) {
    if (std::find(before.begin(), before.end(), now[position]) != before.end()) continue;
    g_signal_emit_by_name(self, "children-changed::add", static_cast<guint>(position), rowObject(self, now[position]));
  }

  const VirtualListRowSemantics* semantics = list->rowSemantics();
  // A focus event brings its own answer; in other cases the widget is asked.
  const bool focused = focusIn.value_or(widgetHasFocus(self));
  AtkObject* cursor = nullptr;
  struct Change {
    AtkObject* row;
    AtkStateType state;
  };
  // What turns off is told before what turns on: the focus leaves one row
  // before it reaches the next.
  std::vector<Change> off;
  std::vector<Change> on;
  for (std::size_t index : now) {
    AtkObject* row = rowObject(self, index);
    const bool isCursor = semantics != nullptr && semantics->rowIsCursor(index);
    const ToldState state{semantics != nullptr && semantics->rowSelected(index), isCursor && focused};
    if (isCursor) cursor = row;
    // A row not told of before counts as neither selected nor focused, so one that scrolls into
    // view selected is announced as selected.
    const ToldState was = data.told.contains(index) ? data.told[index] : ToldState{};
    // Recorded before any signal goes out; the changes themselves are collected first and emitted
    // after the loop.
    data.told[index] = state;
    // Moving the cursor from row 5 to row 6 puts row 5 in off and row 6 in on, each with the
    // focused state.
    if (state.selected != was.selected) (state.selected ? on : off).push_back({row, ATK_STATE_SELECTED});
    if (state.focused != was.focused) (state.focused ? on : off).push_back({row, ATK_STATE_FOCUSED});
  }
  for (const Change& change : off) atk_object_notify_state_change(change.row, change.state, FALSE);
  for (const Change& change : on) atk_object_notify_state_change(change.row, change.state, TRUE);
  // Also runs when the cursor row has left the view: cursor is then null and the list no longer
  // reports a focused child. Tools hear of a new active row only while the list has the focus.
  if (cursor != data.focusObject) {
    setFocusObject(self, cursor);
    if (cursor != nullptr && focused) g_signal_emit_by_name(self, "active-descendant-changed", cursor);
  }
  if (namesChanged) {
    for (std::size_t index : now) {
      AtkObject* row = rowObject(self, index);
      // What the row draws changed: its parts are read anew.
      dropParts(rowOf(row));
      // The name itself is not stored anywhere here; the notification makes tools ask again, and
      // rowGetName() then reads it from the semantics.
      g_object_notify(G_OBJECT(row), "accessible-name");
    }
  }
}

// What the list shows when its accessible is made: its first children and
// their states, which nobody needs telling of.
void remember(LumenarVirtualRowsAccessible* self) {
  // Fills exposed and told without a signal, so that the first tell() announces real differences
  // and not the whole view.
  RowsData& data = *self->data;
  const VirtualListRowsSource* list = listOf(self);
  if (list == nullptr) return;
  const VirtualListRowSemantics* semantics = list->rowSemantics();
  const bool focused = widgetHasFocus(self);
  for (const VirtualListRow& row : list->laidOutRows()) {
    data.exposed.push_back(row.index);
    const bool isCursor = semantics != nullptr && semantics->rowIsCursor(row.index);
    data.told[row.index] = {semantics != nullptr && semantics->rowSelected(row.index), isCursor && focused};
    // The cursor row needs its object at once, as the toolkit reports focus on it; the others wait
    // until asked for.
    if (isCursor) setFocusObject(self, rowObject(self, row.index));
  }
}

// The list.

void rowsInitialize(AtkObject* object, gpointer widget) {
  ATK_OBJECT_CLASS(lumenar_virtual_rows_accessible_parent_class)->initialize(object, widget);
  object->role = ATK_ROLE_LIST_BOX;
  // Lets madeAccessibleOf() find the accessible without creating one. It must be set before a
  // change in the list can be passed on.
  g_object_set_qdata(G_OBJECT(widget), accessibleQuark(), object);
  // Reads the list through the widget's data, which the area's constructor has set by now.
  remember(rowsOf(object));
}

const gchar* rowsGetName(AtkObject* object) {
  const gchar* set = ATK_OBJECT_CLASS(lumenar_virtual_rows_accessible_parent_class)->get_name(object);
  // A name given to the accessible itself wins over the list's. The list's is returned as a
  // pointer into its own string, valid until the name changes.
  if (set != nullptr && *set != '\0') return set;
  VirtualListRowsSource* list = listOf(rowsOf(object));
  return list != nullptr ? list->accessibleName().c_str() : nullptr;
}

// Counts the rows in view, not the whole list: with 40000 rows of which 19 are laid out, the
// answer is 19.
gint rowsGetNChildren(AtkObject* object) {
  VirtualListRowsSource* list = listOf(rowsOf(object));
  return list != nullptr ? static_cast<gint>(list->laidOutRows().size()) : 0;
}

AtkObject* rowsRefChild(AtkObject* object, gint position) {
  VirtualListRowsSource* list = listOf(rowsOf(object));
  if (list == nullptr || position < 0 || static_cast<std::size_t>(position) >= list->laidOutRows().size()) {
    return nullptr;
  }
  // The caller owns the reference it gets, so one is added to the map's.
  return ATK_OBJECT(g_object_ref(rowObject(rowsOf(object), list->laidOutRows()[position].index)));
}

AtkStateSet* rowsRefStateSet(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(lumenar_virtual_rows_accessible_parent_class)->ref_state_set(object);
  if (VirtualListRowsSource* list = listOf(rowsOf(object))) {
    // Rows come and go as the list scrolls: assistive tools must not keep
    // them.
    atk_state_set_add_state(states, ATK_STATE_MANAGES_DESCENDANTS);
    atk_state_set_add_state(states, ATK_STATE_MULTISELECTABLE);
    if (list->busy()) atk_state_set_add_state(states, ATK_STATE_BUSY);
  }
  return states;
}

void rowsFocusEvent(AtkObject* object, gboolean focusIn) {
  LumenarVirtualRowsAccessible* self = rowsOf(object);
  // Goes first because it settles which row, if any, holds the focus; the check below depends on
  // that.
  tell(self, focusIn != FALSE, false);
  // Without a row under the keyboard the list itself has the focus.
  if (self->data->focusObject == nullptr) atk_object_notify_state_change(object, ATK_STATE_FOCUSED, focusIn);
}

void rowsWidgetUnset(GtkAccessible* accessible) {
  // atk_object_set_parent() makes each row hold a reference to the list's accessible, while the
  // map holds the rows. Dropping them here breaks that circle, which would otherwise keep both
  // alive.
  dropAllRows(rowsOf(accessible), false);
  GTK_ACCESSIBLE_CLASS(lumenar_virtual_rows_accessible_parent_class)->widget_unset(accessible);
}

void rowsFinalize(GObject* object) {
  LumenarVirtualRowsAccessible* self = rowsOf(object);
  // Harmless after rowsWidgetUnset() has run: the maps are then empty.
  dropAllRows(self, false);
  delete self->data;
  self->data = nullptr;
  G_OBJECT_CLASS(lumenar_virtual_rows_accessible_parent_class)->finalize(object);
}

void lumenar_virtual_rows_accessible_init(LumenarVirtualRowsAccessible* self) { self->data = new RowsData(); }

// What is not overridden here, such as the list's own box, comes from the toolkit's widget
// accessible.
void lumenar_virtual_rows_accessible_class_init(LumenarVirtualRowsAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = rowsFinalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->initialize = rowsInitialize;
  atk->get_name = rowsGetName;
  atk->get_n_children = rowsGetNChildren;
  atk->ref_child = rowsRefChild;
  atk->ref_state_set = rowsRefStateSet;
  atk->focus_event = rowsFocusEvent;
  GTK_ACCESSIBLE_CLASS(klass)->widget_unset = rowsWidgetUnset;
}

// A row.

VirtualListRowsSource* listOfRow(LumenarVirtualRowAccessible* row) {
  // Two links can be cut: the row's, when it leaves the view, and the list's, when it detaches.
  // Either gives null.
  return row->list != nullptr ? listOf(row->list) : nullptr;
}

VirtualListRowSemantics* semanticsOfRow(LumenarVirtualRowAccessible* row) {
  return row->list != nullptr ? semanticsOf(row->list) : nullptr;
}

const gchar* rowGetName(AtkObject* object) {
  LumenarVirtualRowAccessible* row = rowOf(object);
  const VirtualListRowSemantics* semantics = semanticsOfRow(row);
  *row->name = semantics != nullptr ? semantics->rowName(row->index) : std::string();
  // ATK takes a bare pointer, so the text has to live in the row. A row that has left answers with
  // an empty string, not null.
  return row->name->c_str();
}

gint rowGetIndexInParent(AtkObject* object) {
  LumenarVirtualRowAccessible* row = rowOf(object);
  const VirtualListRowsSource* list = listOfRow(row);
  // The position among the rows in view, which changes as the list scrolls; -1 once the row is no
  // longer laid out.
  std::size_t position = 0;
  if (list == nullptr || recordOf(*list, row->index, &position) == nullptr) return -1;
  return static_cast<gint>(position);
}

AtkStateSet* rowRefStateSet(AtkObject* object) {
  LumenarVirtualRowAccessible* row = rowOf(object);
  AtkStateSet* states = atk_state_set_new();
  const VirtualListRowsSource* list = listOfRow(row);
  // Defunct stands alone: a row without a list has no other state to report.
  if (list == nullptr) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  for (AtkStateType state : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SELECTABLE,
                             ATK_STATE_FOCUSABLE}) {
    atk_state_set_add_state(states, state);
  }
  GtkWidget* widget = widgetOf(row->list);
  // Showing takes both a laid-out row and a mapped widget; a list on a hidden page has rows that
  // do not show.
  if (recordOf(*list, row->index) != nullptr && widget != nullptr && gtk_widget_get_mapped(widget)) {
    atk_state_set_add_state(states, ATK_STATE_SHOWING);
  }
  const VirtualListRowSemantics* semantics = list->rowSemantics();
  // Read live from the semantics, not from what tell() last announced, so the answer is current
  // even between announcements.
  if (semantics != nullptr && semantics->rowSelected(row->index)) atk_state_set_add_state(states, ATK_STATE_SELECTED);
  if (semantics != nullptr && semantics->rowIsCursor(row->index) && widgetHasFocus(row->list)) {
    atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  }
  return states;
}

// The parts the row draws now, as the screen tells them.
std::vector<VirtualListRowPart> partsOf(LumenarVirtualRowAccessible* row) {
  const VirtualListRowsSource* list = listOfRow(row);
  const VirtualListRowSemantics* semantics = semanticsOfRow(row);
  // A row out of view has no parts, even if its object is still held.
  if (list == nullptr || semantics == nullptr || recordOf(*list, row->index) == nullptr) return {};
  return semantics->rowParts(row->index);
}

gint rowGetNChildren(AtkObject* object) { return static_cast<gint>(partsOf(rowOf(object)).size()); }

AtkObject* rowRefChild(AtkObject* object, gint position) {
  LumenarVirtualRowAccessible* row = rowOf(object);
  if (position < 0 || static_cast<std::size_t>(position) >= partsOf(row).size()) return nullptr;
  std::vector<AtkObject*>& parts = *row->parts;
  // Fills the gap up to the position asked for, so that an object's place in the vector equals its
  // part's position: asking for 2 first makes 0, 1 and 2.
  while (parts.size() <= static_cast<std::size_t>(position)) {
    auto* part = partOf(g_object_new(lumenar_virtual_row_part_accessible_get_type(), nullptr));
    part->row = row;
    part->position = parts.size();
    // Takes a reference to the row, which in turn holds its parts; dropParts() undoes the circle
    // when the row leaves.
    atk_object_set_parent(ATK_OBJECT(part), object);
    parts.push_back(ATK_OBJECT(part));
  }
  return ATK_OBJECT(g_object_ref(parts[static_cast<std::size_t>(position)]));
}

void rowFinalize(GObject* object) {
  LumenarVirtualRowAccessible* row = rowOf(object);
  dropParts(row);
  delete row->parts;
  delete row->name;
  delete row->actionName;
  G_OBJECT_CLASS(lumenar_virtual_row_accessible_parent_class)->finalize(object);
}

void lumenar_virtual_row_accessible_init(LumenarVirtualRowAccessible* row) {
  row->list = nullptr;
  row->index = 0;
  row->name = new std::string();
  row->actionName = new std::string();
  row->parts = new std::vector<AtkObject*>();
  ATK_OBJECT(row)->role = ATK_ROLE_LIST_ITEM;
}

void lumenar_virtual_row_accessible_class_init(LumenarVirtualRowAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = rowFinalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = rowGetName;
  atk->get_index_in_parent = rowGetIndexInParent;
  atk->ref_state_set = rowRefStateSet;
  atk->get_n_children = rowGetNChildren;
  atk->ref_child = rowRefChild;
}

// Its box: the rows area's width, the row's band of the content where the
// list is scrolled to now (a row partly scrolled out keeps its whole box).
void rowGetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  *x = *y = *width = *height = 0;
  LumenarVirtualRowAccessible* row = rowOf(component);
  const VirtualListRowsSource* list = listOfRow(row);
  const VirtualListRow* record = list != nullptr ? recordOf(*list, row->index) : nullptr;
  GtkWidget* widget = row->list != nullptr ? widgetOf(row->list) : nullptr;
  GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
  // The box stays all zeros for a row that has gone or an area not yet realized.
  if (record == nullptr || window == nullptr) return;
  int originX = 0;
  int originY = 0;
  // Relative to the parent the origin is the rows area's own corner, so it stays at zero.
  if (coords != ATK_XY_PARENT) {
    gdk_window_get_origin(window, &originX, &originY);
    // A widget without a window of its own is given its parent's, and its place inside that has to
    // be added.
    if (!gtk_widget_get_has_window(widget)) {
      GtkAllocation box;
      gtk_widget_get_allocation(widget, &box);
      originX += box.x;
      originY += box.y;
    }
    // The screen origin less the toplevel's: an area at 500, 300 in a window at 400, 200 lies at
    // 100, 100.
    if (coords == ATK_XY_WINDOW) {
      int topX = 0;
      int topY = 0;
      gdk_window_get_origin(gdk_window_get_toplevel(window), &topX, &topY);
      originX -= topX;
      originY -= topY;
    }
  }
  // Top and bottom are rounded separately, so that neighbours meet without gap or overlap. A row
  // at 10.4 with height 20.4 runs from 10 to 31 and is 21 high; the next one, at 30.8, starts at
  // 31.
  const double top = std::round(record->offset - list->scrollOffset());
  *x = originX;
  *y = originY + static_cast<gint>(top);
  *width = gtk_widget_get_allocated_width(widget);
  *height = static_cast<gint>(std::round(record->offset - list->scrollOffset() + record->height) - top);
}

AtkLayer rowGetLayer(AtkComponent*) { return ATK_LAYER_WIDGET; }

gboolean rowGrabFocus(AtkComponent* component) {
  LumenarVirtualRowAccessible* row = rowOf(component);
  VirtualListRowSemantics* semantics = semanticsOfRow(row);
  GtkWidget* widget = row->list != nullptr ? widgetOf(row->list) : nullptr;
  if (semantics == nullptr || widget == nullptr) return FALSE;
  // A row is no widget, so the list takes the keyboard focus and the semantics then move the
  // cursor to the row.
  gtk_widget_grab_focus(widget);
  semantics->moveCursorToRow(row->index);
  return TRUE;
}

void rowComponentInit(AtkComponentIface* iface) {
  iface->get_extents = rowGetExtents;
  iface->get_layer = rowGetLayer;
  iface->grab_focus = rowGrabFocus;
}

// No value means the row cannot be activated. The callers take that as having no actions at all.
std::optional<std::string> actionOf(LumenarVirtualRowAccessible* row) {
  const VirtualListRowSemantics* semantics = semanticsOfRow(row);
  return semantics != nullptr ? semantics->rowActionName(row->index) : std::nullopt;
}

gint rowGetNActions(AtkAction* action) { return actionOf(rowOf(action)) ? 1 : 0; }

const gchar* rowActionName(AtkAction* action, gint i) {
  // A fixed word that does not follow the interface's language; the worded form comes from
  // rowActionLocalizedName().
  return i == 0 && actionOf(rowOf(action)) ? "activate" : nullptr;
}

// How the screen words it ("Read Genesis 1"), in the interface's language.
const gchar* rowActionLocalizedName(AtkAction* action, gint i) {
  LumenarVirtualRowAccessible* row = rowOf(action);
  const std::optional<std::string> name = i == 0 ? actionOf(row) : std::nullopt;
  if (!name) return nullptr;
  *row->actionName = *name;
  return row->actionName->c_str();
}

// An action is done after the assistive tool's call has returned, as the
// toolkit's own buttons do theirs: what it does (a new tab, a popover that
// takes the focus) may remake what asked.
gboolean doLater(AtkAction* action, GSourceFunc fn) {
  // The idle source holds a reference until it is removed, so the object is still there when fn
  // runs, even if its row has meanwhile left the view.
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, fn, g_object_ref(action), g_object_unref);
  return TRUE;
}

gboolean activateLater(gpointer data) {
  LumenarVirtualRowAccessible* row = rowOf(data);
  // Asked again, because the row may have left or lost its action between the request and this
  // call; then nothing happens.
  if (VirtualListRowSemantics* semantics = semanticsOfRow(row); semantics != nullptr && actionOf(row)) {
    semantics->activateRow(row->index);
  }
  return G_SOURCE_REMOVE;
}

gboolean rowDoAction(AtkAction* action, gint i) {
  if (i != 0 || !actionOf(rowOf(action))) return FALSE;
  // True says that the action was scheduled, not that it has been done.
  return doLater(action, activateLater);
}

void rowActionInit(AtkActionIface* iface) {
  iface->get_n_actions = rowGetNActions;
  iface->get_name = rowActionName;
  iface->get_localized_name = rowActionLocalizedName;
  // There is no separate description; the worded name serves for both.
  iface->get_description = rowActionLocalizedName;
  iface->do_action = rowDoAction;
}

// A row's part.

std::optional<VirtualListRowPart> partNow(LumenarVirtualRowPartAccessible* part) {
  // The common check for a part: a value means that its row is in view and still draws a part at
  // this position. The screen is asked anew each time, so a row that goes from three parts to two
  // leaves the part at position 2 without an answer.
  if (part->row == nullptr) return std::nullopt;
  std::vector<VirtualListRowPart> parts = partsOf(part->row);
  if (part->position >= parts.size()) return std::nullopt;
  return std::move(parts[part->position]);
}

const gchar* partGetName(AtkObject* object) {
  LumenarVirtualRowPartAccessible* part = partOf(object);
  const std::optional<VirtualListRowPart> now = partNow(part);
  if (now) {
    *part->name = now->name;
  } else {
    // Emptied, so that a part that has gone does not go on giving its old name.
    part->name->clear();
  }
  return part->name->c_str();
}

gint partGetIndexInParent(AtkObject* object) {
  LumenarVirtualRowPartAccessible* part = partOf(object);
  return partNow(part) ? static_cast<gint>(part->position) : -1;
}

AtkStateSet* partRefStateSet(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  // Covers a part that was dropped as well as one its row no longer draws.
  if (!partNow(partOf(object))) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  for (AtkStateType state : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING}) {
    atk_state_set_add_state(states, state);
  }
  return states;
}

void partFinalize(GObject* object) {
  // The row is a plain back pointer, so nothing is released for it here.
  delete partOf(object)->name;
  G_OBJECT_CLASS(lumenar_virtual_row_part_accessible_parent_class)->finalize(object);
}

void lumenar_virtual_row_part_accessible_init(LumenarVirtualRowPartAccessible* part) {
  part->row = nullptr;
  part->position = 0;
  part->name = new std::string();
  ATK_OBJECT(part)->role = ATK_ROLE_PUSH_BUTTON;
}

void lumenar_virtual_row_part_accessible_class_init(LumenarVirtualRowPartAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = partFinalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = partGetName;
  atk->get_index_in_parent = partGetIndexInParent;
  atk->ref_state_set = partRefStateSet;
}

// Its box: the row's, moved to the part's place in it.
void partGetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  *x = *y = *width = *height = 0;
  LumenarVirtualRowPartAccessible* part = partOf(component);
  const std::optional<VirtualListRowPart> now = partNow(part);
  if (!now) return;
  gint rowX = 0;
  gint rowY = 0;
  // Relative to the parent means relative to the row, so the row's own place is needed only for
  // the other systems.
  if (coords != ATK_XY_PARENT) {
    gint rowWidth = 0;
    gint rowHeight = 0;
    rowGetExtents(ATK_COMPONENT(part->row), &rowX, &rowY, &rowWidth, &rowHeight, coords);
  }
  // Rounded outwards, so the box covers the whole part: x = 10.6 with a width of 12.2 ends at 22.8
  // and gives 10 to 23, a width of 13.
  const gint left = static_cast<gint>(std::floor(now->x));
  const gint top = static_cast<gint>(std::floor(now->y));
  *x = rowX + left;
  *y = rowY + top;
  *width = static_cast<gint>(std::ceil(now->x + now->width)) - left;
  *height = static_cast<gint>(std::ceil(now->y + now->height)) - top;
}

AtkLayer partGetLayer(AtkComponent*) { return ATK_LAYER_WIDGET; }

void partComponentInit(AtkComponentIface* iface) {
  iface->get_extents = partGetExtents;
  iface->get_layer = partGetLayer;
}

gint partGetNActions(AtkAction* action) { return partNow(partOf(action)) ? 1 : 0; }

const gchar* partActionName(AtkAction* action, gint i) {
  return i == 0 && partNow(partOf(action)) ? "click" : nullptr;
}

gboolean pressLater(gpointer data) {
  LumenarVirtualRowPartAccessible* part = partOf(data);
  // The part may have gone while the press was waiting. A value here also proves that part->row is
  // set, which the next lines rely on.
  if (partNow(part)) {
    if (VirtualListRowSemantics* semantics = semanticsOfRow(part->row)) {
      semantics->pressRowPart(part->row->index, part->position);
    }
  }
  return G_SOURCE_REMOVE;
}

gboolean partDoAction(AtkAction* action, gint i) {
  if (i != 0 || !partNow(partOf(action))) return FALSE;
  return doLater(action, pressLater);
}

void partActionInit(AtkActionIface* iface) {
  iface->get_n_actions = partGetNActions;
  iface->get_name = partActionName;
  iface->do_action = partDoAction;
}

// Null until an assistive tool has asked for the accessible. The notifications below then do
// nothing, so a list that no tool looks at makes no row objects.
LumenarVirtualRowsAccessible* madeAccessibleOf(Gtk::Widget& area) {
  return rowsOf(g_object_get_qdata(G_OBJECT(area.gobj()), accessibleQuark()));
}

}  // namespace

// A type of its own, whose accessible is the rows'.
VirtualListRowsArea::VirtualListRowsArea(VirtualListRowsSource& list) : Glib::ObjectBase("lumenar_virtual_list_rows") {
  // The type name passed to ObjectBase gives this class a GType of its own. Setting the accessible
  // type therefore leaves other drawing areas alone, and repeating it for each instance changes
  // nothing.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), lumenar_virtual_rows_accessible_get_type());
  // Has to be in place before an accessible is made, because remember() reads the list through it.
  // It is stored as the same pointer type that listOf() casts back to.
  g_object_set_qdata(G_OBJECT(gobj()), listQuark(), &list);
}

VirtualListRowsArea::~VirtualListRowsArea() { detach(); }

void VirtualListRowsArea::detach() {
  // Runs twice when the list goes, first from its destructor and then from the area's own; the
  // second call finds the data cleared and stops.
  if (gobj() == nullptr || g_object_get_qdata(G_OBJECT(gobj()), listQuark()) == nullptr) return;
  // Cleared before tell(), which then finds no list and drops every row with an announcement.
  g_object_set_qdata(G_OBJECT(gobj()), listQuark(), nullptr);
  if (LumenarVirtualRowsAccessible* accessible = madeAccessibleOf(*this)) tell(accessible, std::nullopt, false);
}

void VirtualListRowsArea::rowsReplaced() {
  // Drops objects even for indexes that the new rows will use again; the next rowsChanged() adds
  // the new rows as fresh children.
  if (LumenarVirtualRowsAccessible* accessible = madeAccessibleOf(*this)) dropAllRows(accessible, true);
}

void VirtualListRowsArea::rowsChanged(bool namesChanged) {
  if (LumenarVirtualRowsAccessible* accessible = madeAccessibleOf(*this)) tell(accessible, std::nullopt, namesChanged);
}

void VirtualListRowsArea::busyChanged(bool busy) {
  if (LumenarVirtualRowsAccessible* accessible = madeAccessibleOf(*this)) {
    // The list must have stored the new value before this, since a tool that answers by reading
    // the states gets it from there.
    atk_object_notify_state_change(ATK_OBJECT(accessible), ATK_STATE_BUSY, busy);
  }
}

void VirtualListRowsArea::nameChanged() {
  if (LumenarVirtualRowsAccessible* accessible = madeAccessibleOf(*this)) {
    g_object_notify(G_OBJECT(accessible), "accessible-name");
  }
}

}  // namespace lumenar
