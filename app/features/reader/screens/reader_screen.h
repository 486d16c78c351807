#pragma once

// The page of the route "/reader": a reader tab body (tab 0, which renames
// no workspace tab) under a bar titled "Reader" and the band of the
// catalog's skipped files, outside the workspace.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>

#include "core/state/container.h"
#include "features/app_shell/widgets/workspace_banners.h"
#include "features/reader/screens/reader_tab_view.h"

namespace lumenar {

class ReaderScreen : public Gtk::Box {
 public:
  ReaderScreen(lumenar::Container& container, std::function<void(Gtk::Widget&)> manageEditions);

 private:
  Gtk::Label title_;
  BibleCatalogLoadIssuesBanner loadIssues_;
  ReaderTabView tab_;
};

}  // namespace lumenar
