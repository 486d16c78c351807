#pragma once

// The Copy profiles page of the settings dialog: a table of the
// profiles, sorted by name or shortcut, under New, Modify, Duplicate and
// Delete. Changes go through the profiles' notifier; the editor opens on
// the dialog's page stack, and the page comes back afresh when it closes.

#include <gtkmm/box.h>
#include <gtkmm/spinner.h>
#include <gtkmm/label.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/completion.h"
#include "core/formatting/copy_profile/copy_profile.h"
#include "core/state/container.h"
#include "core/widgets/desktop_crud_toolbar.h"
#include "core/widgets/desktop_table.h"
#include "core/widgets/widget_lifetime.h"
#include "features/copy_profiles/screens/copy_profiles_model.h"
#include "features/typographic_profiles/widgets/profile_page_parts.h"
#include "l10n/app_localizations.h"

namespace lumenar {

class CopyProfilesScreen : public Gtk::Box {
 public:
  using Clock = std::chrono::steady_clock;

  CopyProfilesScreen(lumenar::Container& container, bool embedded = true);

  void toggleSort(CopyProfileSortColumn column);
  void selectProfile(const std::string& id);
  void onRowTap(const CopyProfile& profile, Clock::time_point now = Clock::now());
  void editProfile(const CopyProfile& profile);
  void modifySelected();
  void createNew();
  void duplicateSelected();
  void deleteSelected();

  std::optional<CopyProfile> selectedProfile() const;
  const std::optional<std::string>& selectedId() const { return selectedId_; }
  CopyProfileSortColumn sortColumn() const { return sortColumn_; }
  bool ascending() const { return ascending_; }
  bool busy() const { return busy_; }
  // The profiles in table order.
  const std::vector<CopyProfile>& rows() const { return rows_; }
  ProfileSnackBar& snackBar() { return snackBar_; }

 private:
  void refresh();
  void runModal(std::function<Completion<void>()> step);
  Gtk::Widget& makeRow(int index);

  lumenar::Container& container_;
  AppLocalizations l10n_;
  std::optional<std::string> selectedId_;
  CopyProfileSortColumn sortColumn_ = CopyProfileSortColumn::name;
  bool ascending_ = true;
  std::optional<std::string> lastTapId_;
  std::optional<Clock::time_point> lastTapTime_;
  bool busy_ = false;
  std::vector<CopyProfile> rows_;

  DesktopCrudToolbar toolbar_;
  DesktopSortTable<CopyProfileSortColumn> table_;
  Gtk::Box loading_;
  Gtk::Spinner spinner_;
  Gtk::Label failure_;
  Gtk::Label empty_;
  ProfileSnackBar snackBar_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
