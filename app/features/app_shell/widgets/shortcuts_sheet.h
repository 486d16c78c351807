#pragma once

// The keyboard shortcuts sheet: a compact dialog of the kit that lists the
// built-in shortcuts by group and the chords of the user's copy profiles. It
// follows the profiles while it is open (a chord assigned elsewhere shows
// at once); profiles still loading, or that failed to load, list nothing.
//
//   showKeyboardShortcutsSheet(anchor, container).then([](const std::optional<bool>&) { sheetClosed(); });

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <optional>

#include "core/base/completion.h"
#include "core/state/container.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/models/keyboard_shortcuts_sheet.h"

namespace lumenar {

class KeyboardShortcutsSheet : public Gtk::Box {
 public:
  KeyboardShortcutsSheet(DesktopDialogRoute& dialog, lumenar::Container& container);

 private:
  void update();

  DesktopDialogRoute& dialog_;
  lumenar::Container& container_;
  std::optional<KeyboardShortcutsSheetContent> shown_;
  Gtk::Box* sections_;
  WidgetLifetime lifetime_;
};

// Opens the sheet in the window of `anchor`; completes when it closes.
Completion<std::optional<bool>> showKeyboardShortcutsSheet(Gtk::Widget& anchor, Container& container);

}  // namespace lumenar
