#pragma once

// The pages of the kit gallery: one page a kit piece, chosen with --page. A
// page file registers itself with a static GalleryPage, so adding a page
// touches no shared list:
//
//   Gtk::Widget& makeMenusPage(GalleryContext& context);
//   const GalleryPage kMenus("menus", makeMenusPage);
//
// A page reports what a person did (a chosen menu value, a sort key) by
// printing one line with report(), which the GUI tests read.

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

// Prints "<event> <value>" on its own line on standard output, flushed.
void report(const std::string& event, const std::string& value = "");

// The widgets below root (root included) named name, depth first, for pages
// that report where a piece of the kit lies.
std::vector<Gtk::Widget*> widgetsNamed(Gtk::Widget& root, const std::string& name);
// "x y width height" of widget in the window's coordinates.
std::string boxInWindow(Gtk::Widget& widget, Gtk::Window& window);

}  // namespace lumenar::gallery
