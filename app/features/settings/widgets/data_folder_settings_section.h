#pragma once

// The data-folder block of the General page: which folder is in use
// (standard or custom), a link that opens it in the file manager, "Choose
// folder…" and, for a custom folder, "Use standard folder". A change goes
// through the relocation cell and ends with the program starting again on
// the new folder. Every flow goes on after the chooser and after each
// question only while the section is still shown.
//
// A chosen folder inside the folder in use, or one that holds it, is refused
// with the reason at once, before any question and before anything is
// copied. While a change runs both buttons are off; they come back however
// it ends (refused, failed, or an error of the file system).

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "core/state/task.h"
#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/settings/widgets/settings_rows.h"
#include "features/settings/repositories/data_folder_relocation.h"
#include "features/settings/repositories/desktop_data_root.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// A label above a path drawn as a link; a click on the path, or Space or
// Enter while it has the focus, calls onOpen.
class PathTile : public Gtk::Box {
 public:
  PathTile(const std::string& label, const std::string& path, std::function<void()> onOpen);

  void setLabel(const std::string& label) { label_.set_text(label); }

 private:
  Gtk::Label label_;
  Gtk::Button link_;
  Gtk::Label path_;
  std::function<void()> onOpen_;
  WidgetLifetime lifetime_;
};

class DataFolderSettingsSection : public Gtk::Box {
 public:
  explicit DataFolderSettingsSection(lumenar::Container& container);

  // The texts in another interface language.
  void relabel(const AppLocalizations& l10n);

 private:
  void build(const DataFolderPointerInfo& info);
  void openFolderInUse();
  void chooseFolder();
  void clearCustomPath();
  void continueWithChosen(const std::string& chosen);
  void pickFolder(std::function<void(std::optional<std::string>)> done);
  // A question with Cancel and the confirm button: then(on) only when
  // confirmed and the section is still shown.
  void confirm(const std::string& message, const std::string& confirmLabel, const std::string& title,
               std::function<void()> then);
  // Cancel, the switch button and the move button: then(move) unless
  // cancelled or no longer shown.
  void chooseMoveOrSwitch(const std::string& message, const std::string& title, std::function<void(bool)> then);
  void applyCustom(const std::string& chosen, bool move);
  void applyStandard(bool move);
  void applyAndRelaunch(Task<DataFolderApplyResult> change);
  void setBusy(bool busy);
  void tell(const std::string& text);

  lumenar::Container& container_;
  AppLocalizations l10n_;
  std::optional<DataFolderPointerInfo> info_;
  std::string folderInUse_;
  SettingsSection* section_ = nullptr;
  Gtk::Label* description_ = nullptr;
  PathTile* tile_ = nullptr;
  Gtk::Button* choose_ = nullptr;
  Gtk::Button* useStandard_ = nullptr;
  Glib::RefPtr<Gtk::FileChooserNative> nativeChooser_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
