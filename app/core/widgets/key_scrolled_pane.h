#pragma once

// Panes of text a person reads through with the keys as with the wheel.
//
//   readByKeys(scroller, l10n.shortcutsSheetTitle(), 20);
//   if (auto key = scrollKeyOf(*event)) scrollPaneByKey(scroller, *key, line);

#include <gdk/gdk.h>
#include <glibmm/ustring.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>

#include "core/widgets/model/key_scroll.h"

namespace lumenar {

// The key that scrolls, as it scrolls a text view; none for any other (and
// for chords with Control or Alt but Home and End).
std::optional<ScrollKey> scrollKeyOf(const GdkEventKey& event);

// Moves the pane's view as the key asks, lines being that many pixels high;
// false when the view stands where the key would take it.
bool scrollPaneByKey(Gtk::ScrolledWindow& pane, ScrollKey key, double line);

// A ring round the pane while the holder (the pane itself, or what it
// scrolls) has the keyboard's focus.
void ringWhileFocused(Gtk::ScrolledWindow& pane, Gtk::Widget& holder);

// The pane, whose content holds nothing that takes the focus, becomes a Tab
// stop of its own: named for assistive tools, ringed while it has the focus,
// scrolled by the keys.
void readByKeys(Gtk::ScrolledWindow& pane, const Glib::ustring& name, double line);

}  // namespace lumenar
