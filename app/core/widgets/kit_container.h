#pragma once

// The toolkit's side of a container without a window of its own whose
// children are placed by a rule of the subclass, height for width: the
// table's column cells, the toolbar's wrapping row, the wrapping box.
//
// A subclass whose children are its own members takes them out (unparent)
// in its destructor: its members go before this class does, and GTK asks
// the container for its children while each of them is destroyed (the
// accessibility tree does), which would reach members already gone.

#include <gtkmm/container.h>

#include <vector>

#include "core/base/geometry.h"

namespace lumenar {

// Each widget's natural width and its height at that width, in order: what a
// wrapping row lays out.
std::vector<Size> naturalSizesOf(const std::vector<const Gtk::Widget*>& widgets);

class HeightForWidthContainer : public Gtk::Container {
 protected:
  HeightForWidthContainer();

  // Every child, in order, shown or not.
  virtual std::vector<Gtk::Widget*> layoutChildren() = 0;
  virtual void preferredWidth(int& minimum, int& natural) const = 0;
  virtual void preferredHeightFor(int width, int& minimum, int& natural) const = 0;
  // Gives each shown child its box inside allocation.
  virtual void place(const Gtk::Allocation& allocation) = 0;

  Gtk::SizeRequestMode get_request_mode_vfunc() const final;
  void get_preferred_width_vfunc(int& minimum, int& natural) const final;
  void get_preferred_height_vfunc(int& minimum, int& natural) const final;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const final;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const final;
  void on_size_allocate(Gtk::Allocation& allocation) final;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) final;
};

// Such a container whose children come and go through add() and remove(),
// as in any GTK container, kept in the order they were added; managed ones
// go with it.
class HeightForWidthChildList : public HeightForWidthContainer {
 protected:
  ~HeightForWidthChildList() override;

  const std::vector<Gtk::Widget*>& children() const { return children_; }
  std::vector<Gtk::Widget*> layoutChildren() final { return children_; }
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

 private:
  std::vector<Gtk::Widget*> children_;
};

}  // namespace lumenar
