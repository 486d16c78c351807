#pragma once

// Holds one child centred across its width and at most maxWidth wide: the
// child takes the whole width up to that, then stays at maxWidth with equal
// space on either side. The bin asks for the child's least width only, so a
// narrow window narrows the child instead of being held at maxWidth, and for
// maxWidth as its natural width. The child sits at the top, at its height for
// the width it is given.
//
//   MaxWidthBin column(body, 720);

#include <vector>

#include "core/widgets/kit_container.h"

namespace lumenar {

class MaxWidthBin : public HeightForWidthContainer {
 public:
  MaxWidthBin(Gtk::Widget& child, int maxWidth);
  ~MaxWidthBin() override;

 protected:
  std::vector<Gtk::Widget*> layoutChildren() override;
  void preferredWidth(int& minimum, int& natural) const override;
  void preferredHeightFor(int width, int& minimum, int& natural) const override;
  void place(const Gtk::Allocation& allocation) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  // The child's width inside a bin `width` wide.
  int childWidthFor(int width) const;

  Gtk::Widget* child_;
  int maxWidth_;
};

}  // namespace lumenar
