#include "gallery_page.h"

#include <gtkmm/container.h>

#include <cstdio>

namespace lumenar::gallery {

namespace {

std::vector<GalleryPageEntry>& registry() {
  static std::vector<GalleryPageEntry> pages;
  return pages;
}

}  // namespace

GalleryPage::GalleryPage(std::string name, GalleryPageFactory factory) {
  registry().push_back({std::move(name), std::move(factory)});
}

const std::vector<GalleryPageEntry>& galleryPages() { return registry(); }

void report(const std::string& event, const std::string& value) {
  std::printf("%s%s%s\n", event.c_str(), value.empty() ? "" : " ", value.c_str());
  std::fflush(stdout);
}

std::vector<Gtk::Widget*> widgetsNamed(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> found;
  if (root.get_name() == name) found.push_back(&root);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      const std::vector<Gtk::Widget*> inner = widgetsNamed(*child, name);
      found.insert(found.end(), inner.begin(), inner.end());
    }
  }
  return found;
}

std::string boxInWindow(Gtk::Widget& widget, Gtk::Window& window) {
  int x = 0;
  int y = 0;
  widget.translate_coordinates(window, 0, 0, x, y);
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(widget.get_allocated_width()) + " " +
         std::to_string(widget.get_allocated_height());
}

}  // namespace lumenar::gallery
