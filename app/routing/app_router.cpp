/*
 * Switches a Gtk stack between pages, with the route's path as the name of the stack child, so the
 * stack itself records which pages have been made.
 */
#include "routing/app_router.h"

#include "core/base/error.h"

namespace lumenar {

AppRouter::AppRouter(std::vector<Route> routes, const std::string& initialLocation) : routes_(std::move(routes)) {
  set_name("routes");
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  go(initialLocation);
}

const AppRouter::Route& AppRouter::routeFor(const std::string& path) const {
  for (const Route& route : routes_) {
    if (route.path == path) return route;
  }
  throw InvalidArgumentError("No route for " + path + ".");
}

Gtk::Widget* AppRouter::page(const std::string& path) { return get_child_by_name(path); }

void AppRouter::go(const std::string& path) {
  // Comes first so that an unknown path throws before the location or the stack has changed.
  const Route& route = routeFor(path);
  Gtk::Widget* shown = page(path);
  if (!shown) {
    shown = route.page();
    add(*shown, path);
    // Gtk does not switch to a hidden child, so a new page is shown before it is selected.
    shown->show_all();
  }
  location_ = path;
  set_visible_child(*shown);
}

}  // namespace lumenar
