#pragma once

// The Typographic profiles page of the settings dialog: a table of the
// profiles, sorted by language or name, under New, Modify, Duplicate and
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
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/state/container.h"
#include "core/widgets/desktop_crud_toolbar.h"
#include "core/widgets/desktop_table.h"
#include "core/widgets/widget_lifetime.h"
#include "features/typographic_profiles/screens/typographic_profiles_model.h"
#include "features/typographic_profiles/widgets/profile_page_parts.h"
#include "l10n/app_localizations.h"

namespace lumenar {

class TypographicProfilesScreen : public Gtk::Box {
 public:
  using Clock = std::chrono::steady_clock;

  TypographicProfilesScreen(lumenar::Container& container, bool embedded = true);

  void toggleSort(ProfileSortColumn column);
  void selectProfile(const std::string& id);
  void onRowTap(const TypographicProfile& profile, Clock::time_point now = Clock::now());
  void editProfile(const TypographicProfile& profile);
  void modifySelected();
  void createNew();
  void duplicateSelected();
  void deleteSelected();

  std::optional<TypographicProfile> selectedProfile() const;
  const std::optional<std::string>& selectedId() const { return selectedId_; }
  ProfileSortColumn sortColumn() const { return sortColumn_; }
  bool ascending() const { return ascending_; }
  bool busy() const { return busy_; }
  // The profiles in table order.
  const std::vector<TypographicProfile>& rows() const { return rows_; }
  ProfileSnackBar& snackBar() { return snackBar_; }

 private:
  void refresh();
  void runModal(std::function<Completion<void>()> step);
  Gtk::Widget& makeRow(int index);

  lumenar::Container& container_;
  AppLocalizations l10n_;
  std::optional<std::string> selectedId_;
  ProfileSortColumn sortColumn_ = ProfileSortColumn::language;
  bool ascending_ = true;
  std::optional<std::string> lastTapId_;
  std::optional<Clock::time_point> lastTapTime_;
  bool busy_ = false;
  std::vector<TypographicProfile> rows_;

  DesktopCrudToolbar toolbar_;
  DesktopSortTable<ProfileSortColumn> table_;
  Gtk::Box loading_;
  Gtk::Spinner spinner_;
  Gtk::Label failure_;
  Gtk::Label empty_;
  ProfileSnackBar snackBar_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
