#pragma once

// The window's root: the workspace (the base) and, above it, the layers that
// cover part or all of it: barriers, in-window dialogs, popup menus,
// popovers, coach marks, toasts. The layer added last is on top. Layers live
// inside the window, so keys keep reaching it; whether a shown layer keeps
// the workspace's shortcuts from running is asked here.
//
//   LayerStack root(*Gtk::make_managed<AppRouter>(routes));
//   root.addLayer(*Gtk::make_managed<Toast>(text), {.blocksShortcuts = false});
//   root.addLayer(dialog, {.holdsFocus = true});
//   if (!root.shortcutsBlocked()) runWorkspaceShortcut();
//
// Any widget inside finds its stack with LayerStack::of(*this), and the
// window's key dispatch with LayerStack::of(*this).keys().

#include <gtkmm/overlay.h>

#include <vector>

#include "core/widgets/key_dispatcher.h"

namespace lumenar {

struct LayerOptions {
  // While the layer is visible the workspace's shortcuts do not run (a
  // dialog, a menu); a toast leaves them.
  bool blocksShortcuts = true;
  // While the layer is visible Tab and the arrow keys keep the keyboard
  // focus inside it, the topmost such layer (a modal dialog).
  bool holdsFocus = false;
};

class LayerStack : public Gtk::Overlay {
 public:
  // base is managed; the stack takes it.
  explicit LayerStack(Gtk::Widget& base);

  Gtk::Widget& base() { return base_; }

  // Puts a managed layer above every other and shows it. A layer that
  // blocks the workspace's shortcuts and holds no focus.
  void addLayer(Gtk::Widget& layer);
  void addLayer(Gtk::Widget& layer, LayerOptions options);
  // Takes a layer off and destroys it; harmless for a widget that is not one
  // of the layers. A layer destroyed by other means leaves the stack too.
  void removeLayer(Gtk::Widget& layer);
  // Lets a layer play its way out (a fade) without standing in the way: it
  // leaves layers() at once, blocks no shortcut, neither holds nor takes the
  // keyboard focus (a focus inside it is cleared) and lets the pointer
  // through to what lies under it. It stays drawn until removeLayer.
  void retireLayer(Gtk::Widget& layer);

  // Bottom first; retired layers are not counted.
  const std::vector<Gtk::Widget*>& layers() const { return layers_; }
  // True when some layer above the base is visible.
  bool layerShown() const;
  // True when a visible layer blocks the workspace's shortcuts.
  bool shortcutsBlocked() const;

  KeyDispatcher& keys() { return keys_; }
  // After a layer was added or has left (what waits for a clear workspace
  // listens here).
  sigc::signal<void()>& signalLayersChanged() { return layersChanged_; }

  // The stack that widget stands in; a LogicError outside any.
  static LayerStack& of(Gtk::Widget& widget);
  // The same, or nullptr outside any.
  static LayerStack* find(Gtk::Widget& widget);

 protected:
  void on_remove(Gtk::Widget* child) override;
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  struct Entry {
    Gtk::Widget* layer;
    LayerOptions options;
  };

  const Entry* entryOf(const Gtk::Widget* layer) const;

  Gtk::Widget& base_;
  std::vector<Gtk::Widget*> layers_;
  std::vector<Entry> entries_;
  std::vector<Gtk::Widget*> retired_;
  sigc::signal<void()> layersChanged_;
  KeyDispatcher keys_;
};

}  // namespace lumenar
