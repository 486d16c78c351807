#include "core/widgets/layer_stack.h"

#include <gtkmm/window.h>

#include <algorithm>

#include "core/base/error.h"
#include "core/widgets/managed_widget.h"

namespace lumenar {

LayerStack::LayerStack(Gtk::Widget& base) : base_(base), keys_(*this) {
  set_name("layer-stack");
  add(base_);
}

void LayerStack::addLayer(Gtk::Widget& layer) { addLayer(layer, LayerOptions{}); }

void LayerStack::addLayer(Gtk::Widget& layer, LayerOptions options) {
  layers_.push_back(&layer);
  entries_.push_back(Entry{&layer, std::move(options)});
  add_overlay(layer);
  layer.show_all();
  layersChanged_.emit();
}

void LayerStack::removeLayer(Gtk::Widget& layer) {
  if (!entryOf(&layer) && std::find(retired_.begin(), retired_.end(), &layer) == retired_.end()) return;
  // on_remove forgets it.
  destroyManagedWidget(layer);
}

namespace {

void takeNoFocus(GtkWidget* widget) {
  gtk_widget_set_can_focus(widget, FALSE);
  if (!GTK_IS_CONTAINER(widget)) return;
  gtk_container_forall(
      GTK_CONTAINER(widget), [](GtkWidget* child, gpointer) { takeNoFocus(child); }, nullptr);
}

// GDK hands a pass-through window's events to what lies under it, unless a
// child window that is not pass-through takes them.
void passPointerThrough(GdkWindow* window) {
  gdk_window_set_pass_through(window, TRUE);
  for (GList* child = gdk_window_peek_children(window); child; child = child->next) {
    passPointerThrough(static_cast<GdkWindow*>(child->data));
  }
}

}  // namespace

void LayerStack::retireLayer(Gtk::Widget& layer) {
  if (!entryOf(&layer)) return;
  std::erase(layers_, &layer);
  std::erase_if(entries_, [&layer](const Entry& e) { return e.layer == &layer; });
  retired_.push_back(&layer);
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    Gtk::Widget* focus = window->get_focus();
    if (focus && (focus == &layer || focus->is_ancestor(layer))) window->unset_focus();
  }
  takeNoFocus(layer.gobj());
  // The window the stack made for this layer holds every window of it.
  if (GdkWindow* own = gtk_widget_get_parent_window(layer.gobj()); own && own != gtk_widget_get_window(Gtk::Widget::gobj())) {
    passPointerThrough(own);
  }
  layersChanged_.emit();
}

void LayerStack::on_remove(Gtk::Widget* child) {
  std::erase(retired_, child);
  const bool wasLayer = std::erase(layers_, child) > 0;
  std::erase_if(entries_, [child](const Entry& e) { return e.layer == child; });
  Gtk::Overlay::on_remove(child);
  if (wasLayer) layersChanged_.emit();
}

bool LayerStack::layerShown() const {
  return std::any_of(layers_.begin(), layers_.end(), [](const Gtk::Widget* layer) { return layer->get_visible(); });
}

bool LayerStack::shortcutsBlocked() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return e.options.blocksShortcuts && e.layer->get_visible(); });
}

LayerStack* LayerStack::find(Gtk::Widget& widget) {
  for (Gtk::Widget* w = &widget; w; w = w->get_parent()) {
    if (auto* stack = dynamic_cast<LayerStack*>(w)) return stack;
  }
  return nullptr;
}

LayerStack& LayerStack::of(Gtk::Widget& widget) {
  if (LayerStack* stack = find(widget)) return *stack;
  throw LogicError("the widget is not inside a layer stack");
}

const LayerStack::Entry* LayerStack::entryOf(const Gtk::Widget* layer) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [layer](const Entry& e) { return e.layer == layer; });
  return it == entries_.end() ? nullptr : &*it;
}

bool LayerStack::on_focus(Gtk::DirectionType direction) {
  // The topmost visible layer that holds the focus keeps it: Tab wraps
  // around inside a modal dialog instead of reaching the workspace under it.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    // Past its last control the window clears the focus and asks again,
    // which starts at the layer's first.
    if (it->options.holdsFocus && it->layer->get_visible()) return it->layer->child_focus(direction);
  }
  return Gtk::Overlay::on_focus(direction);
}

}  // namespace lumenar
