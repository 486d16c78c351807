#pragma once

// The application's routes by path, and the outlet that shows the page of the
// current location. Pages are made afresh when the location changes.

#include <gtkmm/box.h>

#include <functional>
#include <string>
#include <vector>

namespace lumenar {

class AppRouter : public Gtk::Box {
 public:
  // Makes the page of a route as a managed widget.
  using PageFactory = std::function<Gtk::Widget*()>;
  struct Route {
    std::string path;
    PageFactory page;
  };

  // Shows the page of initialLocation at once.
  explicit AppRouter(std::vector<Route> routes, const std::string& initialLocation = "/");

  const std::string& location() const { return location_; }
  // Throws std::invalid_argument "No route for <path>." for an unknown path.
  void go(const std::string& path);

 private:
  const Route& routeFor(const std::string& path) const;

  std::vector<Route> routes_;
  std::string location_;
};

}  // namespace lumenar
