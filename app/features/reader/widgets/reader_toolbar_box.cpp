/*
 * Measures four groups that belong to the caller and places them where the model's placement
 * function says. The width request, the height for a width and the final placing all start from
 * groupSizes(), so the space asked for matches the space used. A slot becomes null once its group
 * is detached, and the other methods skip it.
 */
#include "features/reader/widgets/reader_toolbar_box.h"

#include <cmath>

namespace lumenar {

ReaderToolbarBox::ReaderToolbarBox(const std::array<Gtk::Widget*, kReaderToolbarGroups>& groups) : groups_(groups) {
  for (Gtk::Widget* group : groups_) group->set_parent(*this);
}

ReaderToolbarBox::~ReaderToolbarBox() {
  for (Gtk::Widget*& group : groups_) {
    // A slot that on_remove() has emptied is skipped, so a group is not unparented twice.
    if (group) group->unparent();
    group = nullptr;
  }
}

std::vector<Gtk::Widget*> ReaderToolbarBox::layoutChildren() {
  std::vector<Gtk::Widget*> children;
  for (Gtk::Widget* group : groups_) {
    if (group) children.push_back(group);
  }
  return children;
}

std::array<Size, kReaderToolbarGroups> ReaderToolbarBox::groupSizes() const {
  std::array<Size, kReaderToolbarGroups> sizes{};
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    // A hidden or detached group keeps size zero, and its place in the array, so the indices still
    // match those of the placement.
    if (!groups_[i] || !groups_[i]->get_visible()) continue;
    const std::vector<Size> natural = naturalSizesOf({groups_[i]});
    sizes[i] = natural.front();
  }
  return sizes;
}

void ReaderToolbarBox::preferredWidth(int& minimum, int& natural) const {
  const ReaderToolbarWidths widths = readerToolbarWidths(groupSizes());
  // Rounded up, so a width of 219.2 asks for 220 and the content is not cut.
  minimum = static_cast<int>(std::ceil(widths.minimum));
  natural = static_cast<int>(std::ceil(widths.natural));
}

void ReaderToolbarBox::preferredHeightFor(int width, int& minimum, int& natural) const {
  // There is only one height for a given width, so minimum and natural are equal.
  minimum = natural = static_cast<int>(std::ceil(readerToolbarPlacement(groupSizes(), width).height));
}

void ReaderToolbarBox::place(const Gtk::Allocation& allocation) {
  const std::array<Size, kReaderToolbarGroups> sizes = groupSizes();
  const ReaderToolbarPlacement placement = readerToolbarPlacement(sizes, allocation.get_width());
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (!groups_[i] || !groups_[i]->get_visible()) continue;
    // The placement's origins start at the toolbar's corner, so the allocation's own origin is
    // added.
    Gtk::Allocation box(allocation.get_x() + static_cast<int>(placement.origins[i].x),
                        allocation.get_y() + static_cast<int>(placement.origins[i].y),
                        static_cast<int>(sizes[i].width), static_cast<int>(sizes[i].height));
    groups_[i]->size_allocate(box);
  }
}

// GTK takes the groups out only while the box is destroyed.
void ReaderToolbarBox::on_remove(Gtk::Widget* child) {
  for (Gtk::Widget*& group : groups_) {
    if (group != child) continue;
    group->unparent();
    group = nullptr;
  }
}

}  // namespace lumenar
