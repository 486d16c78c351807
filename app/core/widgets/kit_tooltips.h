#pragma once

// The program's tooltips.
//
//   installKitTooltips();                     // once, before the first screen
//   setTooltip(button, l10n.searchRunTooltip());

#include <glibmm/ustring.h>
#include <gtkmm/widget.h>

namespace lumenar {

// Keeps each tooltip inside the window of the widget it explains (on X11,
// where the toolkit keeps it on the monitor only; tooltipOriginInWindow).
void installKitTooltips();

// Sets the widget's tooltip. A control that shows no text of its own (an
// icon button, a drawn swatch, a drop-down without a label) also takes it
// as its accessible name: assistive tools would otherwise read nothing, or
// the English name of its icon ("Back" for an arrow). Set again when the
// interface changes language, both follow.
void setTooltip(Gtk::Widget& widget, const Glib::ustring& text);

}  // namespace lumenar
