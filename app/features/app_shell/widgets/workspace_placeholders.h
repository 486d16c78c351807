#pragma once

// What the workspace shows where no feature has given its screen yet: a
// plain body for a tab kind (its name, centred) and a plain dialog for the
// settings dialog and the About box (the entry's title and a Close button).

#include <gtkmm/box.h>

#include <string>

#include "core/state/container.h"
#include "core/workspace/workspace_tab_kind.h"

namespace lumenar {

class WorkspaceTabPlaceholder : public Gtk::Box {
 public:
  WorkspaceTabPlaceholder(lumenar::Container& container, WorkspaceTabKind kind, int tabId);
};

// Opens the compact placeholder dialog with that title in the window of
// `anchor`.
void showWorkspacePlaceholderDialog(Gtk::Widget& anchor, lumenar::Container& container, const std::string& title);

}  // namespace lumenar
