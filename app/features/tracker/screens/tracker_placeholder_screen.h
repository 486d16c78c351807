#pragma once

// The stand-alone page of the tracker route: a title bar and a centred note.

#include <gtkmm/box.h>

#include "core/state/container.h"

namespace lumenar {

class TrackerPlaceholderScreen : public Gtk::Box {
 public:
  explicit TrackerPlaceholderScreen(lumenar::Container& container);
};

}  // namespace lumenar
