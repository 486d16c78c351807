#pragma once

// The drop-down fields of the reader toolbar (the edition selector and the
// display options button): 40 pixels high, on the highest surface container
// colour, with a rounded outline at alpha 0.35 (full while the field has the
// keyboard focus); a click, Enter, Space or Down opens the field's menu.

#include <gtkmm/eventbox.h>

#include <string>

namespace lumenar {

inline constexpr int kReaderFieldHeight = 40;

class ReaderDropDownField : public Gtk::EventBox {
 protected:
  ReaderDropDownField(const std::string& name, const std::string& tooltip);

  // Opens the field's menu.
  virtual void openMenu() = 0;

  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
};

}  // namespace lumenar
