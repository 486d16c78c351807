#include "core/widgets/layer_stack.h"

#include <algorithm>

#include "core/widgets/managed_widget.h"

namespace lumenar {

LayerStack::LayerStack(Gtk::Widget& base) : base_(base) {
  set_name("layer-stack");
  add(base_);
}

void LayerStack::addLayer(Gtk::Widget& layer) {
  layers_.push_back(&layer);
  add_overlay(layer);
  layer.show_all();
}

void LayerStack::removeLayer(Gtk::Widget& layer) {
  auto it = std::find(layers_.begin(), layers_.end(), &layer);
  if (it == layers_.end()) return;
  layers_.erase(it);
  destroyManagedWidget(layer);
}

bool LayerStack::layerShown() const {
  return std::any_of(layers_.begin(), layers_.end(), [](const Gtk::Widget* layer) { return layer->get_visible(); });
}

}  // namespace lumenar
