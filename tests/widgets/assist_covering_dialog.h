#pragma once

// A plain kit dialog over the workspace, for tests whose other headers name
// the program's call completions (which the kit's dialog header cannot sit
// beside).

#include <gtkmm/widget.h>

#include "core/widgets/layer_stack.h"

namespace lumenar::testing {

void showCoveringDialog(Gtk::Widget& inside);
// Closes the dialog on top of the stack; false when the top layer is none.
bool closeTopDialog(LayerStack& stack);

}  // namespace lumenar::testing
