#pragma once

// Rows a person moves through with the keys while the focus stays on what
// holds them (a palette's field, a menu; the workspace's tabs, shown by
// Control+Tab): assistive tools read each as an item of a list, a menu or
// a row of tabs, with its name, whether it is the current one, and whether
// it is checked or expanded.
//
//   class Tile : public Gtk::EventBox {
//     Tile() : Glib::ObjectBase("LumenarPaletteTile") { exposeAsRow(*this, AccessibleRowRole::listItem); }
//   };
//   showAccessibleRow(tile, "Settings, Ctrl+comma", currentRow(highlighted));

#include <glibmm/ustring.h>
#include <gtkmm/widget.h>

#include <optional>

namespace lumenar {

enum class AccessibleRowRole { listItem, menuItem, checkMenuItem, pageTab };

struct AccessibleRowState {
  bool current = false;
  // Only a check row is checked or not; only a row that opens others is
  // expanded or not.
  std::optional<bool> checked;
  std::optional<bool> expanded;
};

// A row that is only current or not.
inline AccessibleRowState currentRow(bool current) {
  AccessibleRowState state;
  state.current = current;
  return state;
}

// Before the widget's accessible is first asked for. Its class must be one
// of its own, named through Glib::ObjectBase (the toolkit's classes are
// shared by all their widgets); its widgets not exposed keep their role.
void exposeAsRow(Gtk::Widget& row, AccessibleRowRole role);

// The row's accessible name and states, told to assistive tools when they
// change.
void showAccessibleRow(Gtk::Widget& row, const Glib::ustring& name, const AccessibleRowState& state);

// What holds such rows reads as a list, a menu, or a row of tabs.
void exposeAsList(Gtk::Widget& list);
void exposeAsMenu(Gtk::Widget& menu);
void exposeAsTabList(Gtk::Widget& tabs);

}  // namespace lumenar
