#pragma once

// A chip of a group in which some or one are chosen: a book of the scope
// picker, a value of an options list. It is a button (Space and Enter act,
// the theme draws its focus ring) that assistive tools read as a list item,
// selectable and selected while chosen; its group's parent reads as a list
// box, within which the arrow keys move.
//
//   auto* chip = Gtk::make_managed<SelectableChip>("Genesis");
//   chip->setSelected(true);     // and the "selected" style class

#include <gtkmm/button.h>

namespace lumenar {

class SelectableChip : public Gtk::Button {
 public:
  explicit SelectableChip(const Glib::ustring& label = {});

  void setSelected(bool selected);
  bool selected() const { return selected_; }
  // The pointer acts on what lies under the chip, as if it were not there
  // (a picker that follows a sweep across its chips itself); the keyboard
  // still works it.
  void letPointerThrough();

 private:
  bool selected_ = false;
};

// Makes the widget, the parent of a group of chips, read as a list box with
// that name.
void nameChipGroup(Gtk::Widget& group, const Glib::ustring& name);

}  // namespace lumenar
