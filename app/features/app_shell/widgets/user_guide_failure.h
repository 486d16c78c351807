#pragma once

// The compact dialog shown when the browser could not be started for the
// user guide: "Could not open the user guide", the web site's host, and a
// close button.

#include <gtkmm/widget.h>

#include <optional>

#include "core/base/completion.h"
#include "features/app_shell/providers/desktop_assist.h"

namespace lumenar {

// Opens it in the window of `anchor`; completes when it closes.
Completion<std::optional<bool>> showUserGuideFailureDialog(Gtk::Widget& anchor, const UserGuideFailureTexts& texts);

}  // namespace lumenar
