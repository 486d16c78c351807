#include "routing/app_router.h"

#include <stdexcept>

#include "core/base/error.h"

namespace lumenar {

AppRouter::AppRouter(std::vector<Route> routes, const std::string& initialLocation)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), routes_(std::move(routes)) {
  go(initialLocation);
}

const AppRouter::Route& AppRouter::routeFor(const std::string& path) const {
  for (const Route& route : routes_) {
    if (route.path == path) return route;
  }
  throw InvalidArgumentError("No route for " + path + ".");
}

void AppRouter::go(const std::string& path) {
  const Route& route = routeFor(path);
  for (Gtk::Widget* child : get_children()) remove(*child);
  location_ = path;
  Gtk::Widget* page = route.page();
  pack_start(*page, Gtk::PACK_EXPAND_WIDGET);
  page->show_all();
}

}  // namespace lumenar
