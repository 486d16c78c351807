#pragma once

// The reader toolbar's four groups (previous, the passage field, next, the
// edition group), placed by readerToolbarPlacement at the width it is
// given: one wrapping row from 480 pixels on, three rows below. Its size
// request comes from its groups alone, never from its own width, so a
// window can always be made as narrow as its widest group allows.

#include <gtkmm/widget.h>

#include <array>

#include "core/base/geometry.h"
#include "core/widgets/kit_container.h"
#include "features/reader/models/reader_tab_model.h"

namespace lumenar {

class ReaderToolbarBox : public HeightForWidthContainer {
 public:
  // The groups, in the order of ReaderToolbarGroup; they stay the caller's.
  explicit ReaderToolbarBox(const std::array<Gtk::Widget*, kReaderToolbarGroups>& groups);
  ~ReaderToolbarBox() override;

 protected:
  std::vector<Gtk::Widget*> layoutChildren() override;
  void preferredWidth(int& minimum, int& natural) const override;
  void preferredHeightFor(int width, int& minimum, int& natural) const override;
  void place(const Gtk::Allocation& allocation) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  std::array<Size, kReaderToolbarGroups> groupSizes() const;

  std::array<Gtk::Widget*, kReaderToolbarGroups> groups_;
};

}  // namespace lumenar
