/*
 * Gives a dialog's sentence its wrapping and margins; makeDialogBodyText passes through
 * styleDialogBodyText, so new and existing labels come out alike.
 */
#include "core/widgets/dialog_body_text.h"

namespace lumenar {

void styleDialogBodyText(Gtk::Label& label) {
  label.set_line_wrap(true);
  label.set_xalign(0);
  label.set_margin_start(24);
  label.set_margin_end(24);
  label.set_margin_bottom(8);
}

Gtk::Label& makeDialogBodyText(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  styleDialogBodyText(*label);
  return *label;
}

}  // namespace lumenar
