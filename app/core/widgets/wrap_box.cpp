/*
 * Sizes and places the visible children of a wrapping row. Each pass collects the shown children
 * anew, takes their natural sizes and hands them to the layout functions, so nothing is cached
 * between measuring and placing. The height request and the placement use the same layout call,
 * and so agree on the line breaks for the same width.
 */
#include "core/widgets/wrap_box.h"

#include <algorithm>

namespace lumenar {

WrapBox::WrapBox(int gap, int lineGap, DesktopWrapAlign align) : gap_(gap), lineGap_(lineGap), align_(align) {}

std::vector<Gtk::Widget*> WrapBox::shownChildren() const {
  std::vector<Gtk::Widget*> shown;
  for (Gtk::Widget* child : children()) {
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
  // Once the width is fixed the lines are fixed too, so minimum and natural height are the same.
  minimum = natural = static_cast<int>(layout.size.height);
}

void WrapBox::place(const Gtk::Allocation& allocation) {
  const std::vector<Gtk::Widget*> shown = shownChildren();
  const std::vector<Size> sizes = naturalSizesOf({shown.begin(), shown.end()});
  const DesktopWrapLayout layout = desktopWrapLayout(sizes, allocation.get_width(), gap_, lineGap_, align_);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // A child wider than the whole box is cut to it: a natural width of 300 in an allocation of
    // 200 gives 200. Sizes and origins share the index of the shown list.
    const double width = std::min(sizes[i].width, static_cast<double>(allocation.get_width()));
    Gtk::Allocation box(allocation.get_x() + static_cast<int>(layout.origins[i].x),
                        allocation.get_y() + static_cast<int>(layout.origins[i].y), static_cast<int>(width),
                        static_cast<int>(sizes[i].height));
    shown[i]->size_allocate(box);
  }
}

}  // namespace lumenar
