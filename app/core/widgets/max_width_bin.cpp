/*
 * Caps and centres a single child by one width rule, shared by measuring and placing so that the
 * height asked for matches the width given. A missing or hidden child requests no space.
 */
#include "core/widgets/max_width_bin.h"

#include <algorithm>

namespace lumenar {

MaxWidthBin::MaxWidthBin(Gtk::Widget& child, int maxWidth) : child_(&child), maxWidth_(maxWidth) {
  child_->set_parent(*this);
}

MaxWidthBin::~MaxWidthBin() {
  if (child_) child_->unparent();
}

std::vector<Gtk::Widget*> MaxWidthBin::layoutChildren() {
  if (!child_) return {};
  return {child_};
}

int MaxWidthBin::childWidthFor(int width) const {
  int minimum = 0;
  int natural = 0;
  child_->get_preferred_width(minimum, natural);
  // The child's minimum wins over both limits. With a maximum of 720, a bin 1000 wide gives 720
  // and one 500 wide gives 500, but a child needing 600 still gets 600.
  return std::max(minimum, std::min(width, maxWidth_));
}

void MaxWidthBin::preferredWidth(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (!child_ || !child_->get_visible()) return;
  int childNatural = 0;
  child_->get_preferred_width(minimum, childNatural);
  natural = std::max(minimum, maxWidth_);
}

void MaxWidthBin::preferredHeightFor(int width, int& minimum, int& natural) const {
  minimum = natural = 0;
  if (!child_ || !child_->get_visible()) return;
  child_->get_preferred_height_for_width(childWidthFor(width), minimum, natural);
}

void MaxWidthBin::place(const Gtk::Allocation& allocation) {
  if (!child_ || !child_->get_visible()) return;
  const int width = childWidthFor(allocation.get_width());
  int minimum = 0;
  int natural = 0;
  child_->get_preferred_height_for_width(width, minimum, natural);
  // A 720 child in a bin 1000 wide starts 140 in; a child wider than the bin starts at its left
  // edge.
  Gtk::Allocation box(allocation.get_x() + std::max(0, (allocation.get_width() - width) / 2), allocation.get_y(),
                      width, std::max(minimum, std::min(natural, allocation.get_height())));
  child_->size_allocate(box);
}

// The child is given at construction; GTK takes it out only while the bin is
// destroyed.
void MaxWidthBin::on_remove(Gtk::Widget* child) {
  if (child != child_) return;
  child_->unparent();
  // Tells the destructor that the child is already unparented.
  child_ = nullptr;
}

}  // namespace lumenar
