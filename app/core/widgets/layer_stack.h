#pragma once

// The window's root: the workspace (the base) and, above it, the layers that
// cover part or all of it: barriers, in-window dialogs, popup menus,
// popovers, coach marks, toasts. The layer added last is on top. Layers live
// inside the window, so keys keep reaching it; whether a shown layer keeps
// the workspace's shortcuts from running is asked here.
//
//   LayerStack root(*Gtk::make_managed<AppRouter>(routes));
//   root.addLayer(*Gtk::make_managed<Toast>(text));
//   if (!root.layerShown()) runWorkspaceShortcut();

#include <gtkmm/overlay.h>

#include <vector>

namespace lumenar {

class LayerStack : public Gtk::Overlay {
 public:
  // base is managed; the stack takes it.
  explicit LayerStack(Gtk::Widget& base);

  Gtk::Widget& base() { return base_; }

  // Puts a managed layer above every other and shows it.
  void addLayer(Gtk::Widget& layer);
  // Takes a layer off and destroys it; harmless for a widget that is not one
  // of the layers.
  void removeLayer(Gtk::Widget& layer);

  // Bottom first.
  const std::vector<Gtk::Widget*>& layers() const { return layers_; }
  // True when some layer above the base is visible.
  bool layerShown() const;

 private:
  Gtk::Widget& base_;
  std::vector<Gtk::Widget*> layers_;
};

}  // namespace lumenar
