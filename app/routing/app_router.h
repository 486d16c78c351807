#pragma once

// The application's routes by path, and the stack of their pages: each page
// is made on the first visit of its route and kept, so that going back finds
// it as it was left (focus, scroll positions, typed text).

#include <gtkmm/stack.h>

#include <functional>
#include <string>
#include <vector>

namespace lumenar {

class AppRouter : public Gtk::Stack {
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
  // Throws InvalidArgumentError "No route for <path>." for an unknown path.
  void go(const std::string& path);

  // The page of a route, none before its first visit.
  Gtk::Widget* page(const std::string& path);

 private:
  const Route& routeFor(const std::string& path) const;

  std::vector<Route> routes_;
  std::string location_;
};

}  // namespace lumenar
