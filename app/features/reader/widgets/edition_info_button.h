#pragma once

// The small button beside an edition selector that opens the edition
// information dialog: the copyright sign in the primary colour with the
// tooltip "Usage limits" when the edition has usage conditions, else the
// info icon with "About this Bible"; disabled, without tooltip, for an
// edition with nothing to show, and an empty box without an edition.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <optional>

#include "core/bible_catalog/bible_meta.h"
#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

class BibleEditionInfoButton : public Gtk::Box {
 public:
  explicit BibleEditionInfoButton(lumenar::Container& container);

  // The edition the button stands for; none leaves the box empty.
  void setMeta(std::optional<BibleMeta> meta);

  Gtk::Button& button() { return button_; }

 private:
  void update();

  lumenar::Container& container_;
  std::optional<BibleMeta> meta_;
  Gtk::Button button_;
  Gtk::Image info_;
  Gtk::Label copyright_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
