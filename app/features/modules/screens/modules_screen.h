#pragma once

// The module manager as a page: every module of the online catalog and every
// module installed in bibles/, with its language, kind, version, size and one
// action button. From 560 pixels of width the rows form a sortable table,
// below that a stacked list with a sort menu. The page keeps only its sort;
// rows, catalog and the running action come from moduleManagerProvider.
// After its first frame it rescans the installed modules, so that files
// added or removed outside the program show. A new interface language sets
// its texts in place.

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <vector>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "core/modules/module_plans.h"
#include "core/state/container.h"
#include "core/widgets/desktop_table.h"
#include "core/widgets/virtual_widget_list.h"
#include "core/widgets/widget_lifetime.h"
#include "features/modules/models/module_screen_model.h"
#include "l10n/app_localizations.h"

namespace lumenar {

class ModulesScreen : public Gtk::Box {
 public:
  // `embedded`: shown inside the settings dialog; the content is the same.
  ModulesScreen(lumenar::Container& container, bool embedded);

 private:
  std::vector<DesktopTableColumn<ModuleManagerSortColumn>> columns() const;
  void relabel();
  void update();
  void updateRows(const std::shared_ptr<const ModuleManagerState>& held);
  void toggleSort(ModuleManagerSortColumn column);
  void chooseLayout(int width);
  void openSortMenu();
  void runAction(const ModuleManagerRow& row);
  void reportFailure(const std::exception_ptr& error);

  lumenar::Container& container_;
  AppLocalizations l10n_;
  ModuleSortState sort_;
  std::vector<ModuleManagerRow> rows_;
  bool stacked_ = false;
  Gtk::Box banner_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Label bannerText_;
  Gtk::Button retry_;
  Gtk::Stack content_;
  Gtk::Box loading_;
  Gtk::Spinner spinner_;
  Gtk::Label stateError_;
  Gtk::Stack layouts_;
  DesktopSortTable<ModuleManagerSortColumn>* table_ = nullptr;
  Gtk::Label* empty_ = nullptr;
  Gtk::Box stackedPage_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button sortMenu_;
  VirtualWidgetList stackedRows_;
  Lifetime::Slot layoutChange_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar

namespace lumenar {

// The modules page on its own, in a management dialog with a header and a
// close button: the way in until the settings dialog hosts the page as its
// "modules" destination.
// `closed` runs when it closes.
void showModulesManagementDialog(Gtk::Widget& anchor, Container& container, std::function<void()> closed = {});

}  // namespace lumenar
