#pragma once

// The Copy profiles page of the settings dialog, for the program to hand to the
// dialog. Only declared here: this header goes where the UI kit's headers
// cannot (beside the platform clients in app.cpp).

#include <gtkmm/widget.h>

#include "core/state/container.h"

namespace lumenar {

// A managed CopyProfilesScreen, embedded in the settings dialog.
Gtk::Widget* makeCopyProfilesPage(Container& container);

}  // namespace lumenar
