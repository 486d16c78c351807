#pragma once

// The About box: the name and version, the link to the product web site,
// the weekly-check switch (it follows the stored consent, also when the
// consent dialog changes it), "Check for updates" whose dialogs open above
// it, and "Licenses".

#include <gtkmm/widget.h>

#include <functional>
#include <string>

#include "core/state/container.h"

namespace lumenar {

struct AboutDialog {
  AboutDialog() = delete;

  // Opens it as a compact dialog in the window of `place`; `closed` runs
  // when it closes.
  static void show(Gtk::Widget& place, Container& container, std::function<void()> closed = {});
};

// The product web site's host name ("lumenar.org"), a build setting.
std::string aboutWebSiteHost();

}  // namespace lumenar
