#pragma once

// The Typographic profiles page of the settings dialog, for the program to hand to the
// dialog. Only declared here: this header goes where the UI kit's headers
// cannot (beside the platform clients in app.cpp).

#include <gtkmm/widget.h>

#include "core/state/container.h"

namespace lumenar {

// A managed TypographicProfilesScreen, embedded in the settings dialog.
Gtk::Widget* makeTypographicProfilesPage(Container& container);

}  // namespace lumenar
