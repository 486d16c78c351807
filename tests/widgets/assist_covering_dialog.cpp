/*
 * Opens a compact dialog holding a single label from a given widget, and closes a stack's last
 * layer through its own route.
 */
#include "widgets/assist_covering_dialog.h"

#include <gtkmm/label.h>

#include "core/widgets/desktop_dialog.h"

namespace lumenar::testing {

void showCoveringDialog(Gtk::Widget& inside) {
  DesktopDialogShell::showCompact<bool>(inside, [](DesktopDialogRoute&) -> Gtk::Widget& {
    return *Gtk::make_managed<Gtk::Label>("covering");
  });
}

bool closeTopDialog(LayerStack& stack) {
  if (stack.layers().empty()) return false;
  // Null for any other kind of layer, which is then left open.
  auto* route = dynamic_cast<DesktopDialogRoute*>(stack.layers().back());
  if (!route) return false;
  route->close();
  return true;
}

}  // namespace lumenar::testing
