#pragma once

// The look the reader toolbar's drop-down fields share (the edition selector
// and the display options button): 40 pixels high, on the highest surface
// container colour, with a rounded outline at alpha 0.35 (full while the
// field has the keyboard focus).

#include <cairomm/context.h>
#include <gtkmm/widget.h>

namespace lumenar {

inline constexpr int kReaderFieldHeight = 40;

void paintReaderFieldBox(Gtk::Widget& field, const Cairo::RefPtr<Cairo::Context>& cr);

}  // namespace lumenar
