/*
 * Turns selection on and empties it on focus loss, letting the event carry on.
 */
#include "core/widgets/selectable_label.h"

namespace lumenar {

void makeSelectable(Gtk::Label& label) {
  label.set_selectable(true);
  label.signal_focus_out_event().connect(
      [&label](GdkEventFocus*) {
        label.select_region(0, 0);
        return false;
      },
      false);
}

}  // namespace lumenar
