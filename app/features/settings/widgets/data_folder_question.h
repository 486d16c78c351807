#pragma once

// The questions of the data-folder section, as plain modal alert dialogs:
// the title, the message and, after Cancel, the buttons in the order given,
// the last one filled. done gets the position of the button pressed, or
// none for Cancel, a click outside or Escape.
//
// Apart from the section itself: the dialog kit and the relocation cell
// cannot share a source file.

#include <gtkmm/widget.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumenar {

void askDataFolderQuestion(Gtk::Widget& anchor, const std::string& title, const std::string& message,
                           const std::string& cancelLabel, const std::vector<std::string>& labels,
                           std::function<void(std::optional<int>)> done);

}  // namespace lumenar
