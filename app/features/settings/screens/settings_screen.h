#pragma once

// The General page of the settings dialog: the title bar, the interface
// language, the tab opened at start-up, the defaults of new searches and
// the data folder. Every control writes its preference at once; the page
// follows the cells, whoever changes them, and sets its rows in place. A new
// interface language sets the rows' texts in place too, so that the keyboard
// focus stays on the language just chosen.

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <string>

#include "core/search/search_options.h"
#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "core/workspace/workspace_tab_kind.h"
#include "features/settings/widgets/data_folder_settings_section.h"
#include "features/settings/widgets/settings_rows.h"
#include "l10n/app_localizations.h"

namespace lumenar {

class SettingsScreen : public Gtk::ScrolledWindow {
 public:
  explicit SettingsScreen(lumenar::Container& container);

 private:
  Gtk::Widget& appearanceSection();
  Gtk::Widget& languageSection();
  Gtk::Widget& startupTabSection();
  Gtk::Widget& searchSection();
  // Sets every row from the cells (also after a write failed, so that no
  // row keeps showing what could not be stored).
  void syncAll();
  void relabel();
  void syncEditionRow();
  void syncTextOptions();
  void writeTextOptions(const TextSearchOptions& options);
  // Runs a setter; a failure is reported and the rows go back to the cells.
  void write(const std::function<void()>& setter);

  lumenar::Container& container_;
  AppLocalizations l10n_;
  Gtk::Box column_;
  SettingsSection* appearance_ = nullptr;
  SettingsSection* languageSection_ = nullptr;
  SettingsSection* startupSection_ = nullptr;
  SettingsSection* search_ = nullptr;
  SettingsSubsectionTitle* searchOptions_ = nullptr;
  SettingsSubsectionTitle* defaultOptions_ = nullptr;
  DataFolderSettingsSection* dataFolder_ = nullptr;
  SettingsSwitchRow* titleBar_ = nullptr;
  SettingsRadioGroup<std::string>* language_ = nullptr;
  SettingsRadioGroup<WorkspaceTabKind>* startupTab_ = nullptr;
  SettingsMenuRow<std::string>* edition_ = nullptr;
  SettingsSwitchRow* openOnHover_ = nullptr;
  SettingsMenuRow<SearchCombine>* combine_ = nullptr;
  SettingsMenuRow<SearchAffix>* affix_ = nullptr;
  SettingsSwitchRow* ignoreCase_ = nullptr;
  SettingsSwitchRow* ignoreAccents_ = nullptr;
  SettingsSwitchRow* ignorePunctuation_ = nullptr;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
