#pragma once

// The sentence of a dialog under its header: wrapped, aligned to the start
// and inset as the header's title is.

#include <string>

#include <gtkmm/label.h>

namespace lumenar {

void styleDialogBodyText(Gtk::Label& label);
// A managed label so styled.
Gtk::Label& makeDialogBodyText(const std::string& text);

}  // namespace lumenar
