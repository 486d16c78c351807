#pragma once

// A label whose text a person can select and copy, by pointer and by keys.
//
//   makeSelectable(licensesText);

#include <gtkmm/label.h>

namespace lumenar {

// The label's text becomes selectable. Tab selects it whole, as the toolkit
// does; the selection goes when the focus leaves, so that the label holding
// the focus is the one that shows it.
void makeSelectable(Gtk::Label& label);

}  // namespace lumenar
