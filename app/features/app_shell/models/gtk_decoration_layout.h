#pragma once

// GTK's decoration layout ("gtk-decoration-layout", for example
// "menu:minimize,maximize,close"): which caption buttons the desktop puts at
// the left and at the right end of a title bar, so that the integrated header
// places its own buttons the same way.

#include <string_view>
#include <vector>

namespace lumenar {

enum class GtkWindowControl { minimize, maximize, close };

struct GtkDecorationLayout {
  // Left end and right end, each in display order; a control may repeat.
  std::vector<GtkWindowControl> leading;
  std::vector<GtkWindowControl> trailing;

  // Nothing on the left; minimize, maximize and close on the right.
  static GtkDecorationLayout defaultLayout();

  bool hasLeading() const { return !leading.empty(); }
  bool hasTrailing() const { return !trailing.empty(); }

  bool operator==(const GtkDecorationLayout&) const = default;
};

// Before the first ":" the left end, after it the right end (a second ":"
// stays in the right end); without ":" everything is the left end. Items are
// separated by ",", trimmed, and kept only when they are exactly "minimize",
// "maximize" or "close". An empty text, or one that names no known control on
// either side, gives the default layout.
GtkDecorationLayout parseGtkDecorationLayout(std::string_view text);

}  // namespace lumenar
