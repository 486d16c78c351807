/*
 * Answers GTK's size negotiation from three rules a subclass supplies: a width range, a height
 * range for a given width, and a placement. Width requests go straight to the width rule, height
 * requests are resolved through a width, and allocation records the box before placing the
 * children. The child-list variant keeps one vector that adding and removing edit and that GTK's
 * walk over the children reads.
 */
#include "core/widgets/kit_container.h"

#include <algorithm>

#include "core/widgets/managed_widget.h"

namespace lumenar {

std::vector<Size> naturalSizesOf(const std::vector<const Gtk::Widget*>& widgets) {
  std::vector<Size> sizes;
  sizes.reserve(widgets.size());
  for (const Gtk::Widget* widget : widgets) {
    int minimum = 0;
    int width = 0;
    int height = 0;
    widget->get_preferred_width(minimum, width);
    widget->get_preferred_height_for_width(width, minimum, height);
    sizes.push_back({static_cast<double>(width), static_cast<double>(height)});
  }
  return sizes;
}

HeightForWidthContainer::HeightForWidthContainer() {
  // Without its own window the allocation is in the parent window's coordinates, so place() must
  // start from its x and y, not from 0.
  set_has_window(false);
  set_redraw_on_allocate(false);
}

Gtk::SizeRequestMode HeightForWidthContainer::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void HeightForWidthContainer::get_preferred_width_vfunc(int& minimum, int& natural) const {
  preferredWidth(minimum, natural);
}

void HeightForWidthContainer::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int widthMinimum = 0;
  int widthNatural = 0;
  preferredWidth(widthMinimum, widthNatural);
  preferredHeightFor(widthNatural, minimum, natural);
}

void HeightForWidthContainer::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  preferredHeightFor(width, minimum, natural);
}

void HeightForWidthContainer::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  preferredWidth(minimum, natural);
}

void HeightForWidthContainer::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  place(allocation);
}

void HeightForWidthContainer::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // A callback may take a child out (while the container is destroyed).
  for (Gtk::Widget* child : layoutChildren()) callback(child->gobj(), data);
}

// The loop advances only because destroying a child leads to on_remove, which erases it from
// children_.
HeightForWidthChildList::~HeightForWidthChildList() {
  while (!children_.empty()) destroyManagedWidget(*children_.back());
}

void HeightForWidthChildList::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
  queue_resize();
}

void HeightForWidthChildList::on_remove(Gtk::Widget* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // Read before unparent(), which may drop the last reference to the child. A hidden child took no
  // space, so removing it needs no new layout.
  const bool visible = child->get_visible();
  children_.erase(it);
  child->unparent();
  if (visible) queue_resize();
}

GType HeightForWidthChildList::child_type_vfunc() const { return Gtk::Widget::get_type(); }

}  // namespace lumenar
