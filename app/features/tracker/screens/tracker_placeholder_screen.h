#pragma once

// The stand-alone page of the tracker route: a title bar, the band of the
// catalog's skipped files under it, and a centred note. Its texts follow the
// interface language.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/widgets/workspace_banners.h"

namespace lumenar {

class TrackerPlaceholderScreen : public Gtk::Box {
 public:
  explicit TrackerPlaceholderScreen(lumenar::Container& container);

 private:
  void relabel();

  lumenar::Container& container_;
  Gtk::Label title_;
  BibleCatalogLoadIssuesBanner loadIssues_;
  Gtk::Label note_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
