#pragma once

// A row of children that wraps onto further lines when the width is short,
// gap apart along a line and lineGap between lines, each line at the start
// or centred (desktopWrapLayout). It asks for its widest child as its least
// width and for every child on one line as its natural width, so it never
// holds a window wider than that child.
//
//   auto* chips = Gtk::make_managed<WrapBox>(8, 8, DesktopWrapAlign::center);
//   for (...) chips->add(*Gtk::make_managed<Chip>(...));

#include <vector>

#include "core/widgets/kit_container.h"
#include "core/widgets/model/desktop_crud_toolbar_layout.h"

namespace lumenar {

class WrapBox : public HeightForWidthChildList {
 public:
  WrapBox(int gap, int lineGap, DesktopWrapAlign align);

 protected:
  void preferredWidth(int& minimum, int& natural) const override;
  void preferredHeightFor(int width, int& minimum, int& natural) const override;
  void place(const Gtk::Allocation& allocation) override;

 private:
  // The shown children (a hidden one takes no room).
  std::vector<Gtk::Widget*> shownChildren() const;

  int gap_;
  int lineGap_;
  DesktopWrapAlign align_;
};

}  // namespace lumenar
