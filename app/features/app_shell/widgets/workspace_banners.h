#pragma once

// The two bands under the chrome bar. Each shows its text in the error
// container colours across the window, or nothing and takes no space.
// - DataRootSessionBanner: the session runs on the standard folder because
//   the folder the pointer names could not be used, or this start put right
//   a data-folder move killed in an earlier run; stays for the session.
// - BibleCatalogLoadIssuesBanner: the catalog loaded but some files were
//   skipped; one line per skipped file.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

// A band with one text; hidden (and sizeless) without one.
class WorkspaceBanner : public Gtk::Box {
 public:
  explicit WorkspaceBanner(const char* name);
  void setText(const std::optional<std::string>& text);
  const Gtk::Label& label() const { return label_; }

 private:
  Gtk::Label label_;
};

class DataRootSessionBanner : public WorkspaceBanner {
 public:
  explicit DataRootSessionBanner(lumenar::Container& container);

 private:
  void update();

  lumenar::Container& container_;
  WidgetLifetime lifetime_;
};

class BibleCatalogLoadIssuesBanner : public WorkspaceBanner {
 public:
  explicit BibleCatalogLoadIssuesBanner(lumenar::Container& container);

 private:
  void update();

  lumenar::Container& container_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
