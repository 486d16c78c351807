#include "core/widgets/wrap_box.h"

#include <algorithm>

#include "core/widgets/managed_widget.h"

namespace lumenar {

WrapBox::WrapBox(int gap, int lineGap, DesktopWrapAlign align) : gap_(gap), lineGap_(lineGap), align_(align) {}

WrapBox::~WrapBox() {
  // Managed children go with the box, as in any GTK container.
  while (!children_.empty()) destroyManagedWidget(*children_.back());
}

std::vector<Gtk::Widget*> WrapBox::shownChildren() const {
  std::vector<Gtk::Widget*> shown;
  for (Gtk::Widget* child : children_) {
    if (child->get_visible()) shown.push_back(child);
  }
  return shown;
}

void WrapBox::preferredWidth(int& minimum, int& natural) const {
  const std::vector<Gtk::Widget*> shown = shownChildren();
  const DesktopWrapWidths widths = desktopWrapWidths(naturalSizesOf({shown.begin(), shown.end()}), gap_, lineGap_);
  minimum = static_cast<int>(widths.minimum);
  natural = static_cast<int>(widths.natural);
}

void WrapBox::preferredHeightFor(int width, int& minimum, int& natural) const {
  const std::vector<Gtk::Widget*> shown = shownChildren();
  const DesktopWrapLayout layout =
      desktopWrapLayout(naturalSizesOf({shown.begin(), shown.end()}), width, gap_, lineGap_, align_);
  minimum = natural = static_cast<int>(layout.size.height);
}

void WrapBox::place(const Gtk::Allocation& allocation) {
  const std::vector<Gtk::Widget*> shown = shownChildren();
  const std::vector<DesktopSize> sizes = naturalSizesOf({shown.begin(), shown.end()});
  const DesktopWrapLayout layout = desktopWrapLayout(sizes, allocation.get_width(), gap_, lineGap_, align_);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const double width = std::min(sizes[i].width, static_cast<double>(allocation.get_width()));
    Gtk::Allocation box(allocation.get_x() + static_cast<int>(layout.origins[i].x),
                        allocation.get_y() + static_cast<int>(layout.origins[i].y), static_cast<int>(width),
                        static_cast<int>(sizes[i].height));
    shown[i]->size_allocate(box);
  }
}

void WrapBox::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
  queue_resize();
}

void WrapBox::on_remove(Gtk::Widget* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  const bool visible = child->get_visible();
  children_.erase(it);
  child->unparent();
  if (visible) queue_resize();
}

GType WrapBox::child_type_vfunc() const { return Gtk::Widget::get_type(); }

}  // namespace lumenar
