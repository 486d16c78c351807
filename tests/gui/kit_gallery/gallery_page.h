#pragma once

// The pages of the kit gallery: one page a kit piece, chosen with --page. A
// page file registers itself with a static GalleryPage, so adding a page
// touches no shared list:
//
//   Gtk::Widget& makeMenusPage(GalleryContext& context);
//   const GalleryPage kMenus("menus", makeMenusPage);
//
// What a person did on a page shows on the page, as the screen that uses the
// piece would show it: the GUI tests read it as a person or a screen reader
// does.

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <functional>
#include <string>
#include <vector>

#include "core/state/container.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/layer_stack.h"
#include "l10n/app_localizations.h"

namespace lumenar::gallery {

struct GalleryContext {
  Gtk::Window& window;
  LayerStack& root;
  Container& container;
  const ThemeData& theme;
  AppLocalizations l10n;
};

// Makes the page's managed content, the base of the root layer stack.
using GalleryPageFactory = std::function<Gtk::Widget&(GalleryContext&)>;

class GalleryPage {
 public:
  GalleryPage(std::string name, GalleryPageFactory factory);
};

struct GalleryPageEntry {
  std::string name;
  GalleryPageFactory factory;
};

// Every registered page, in registration order.
const std::vector<GalleryPageEntry>& galleryPages();

}  // namespace lumenar::gallery
