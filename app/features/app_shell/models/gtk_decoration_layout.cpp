/*
 * Splits a layout text at its first colon and reads each side as a comma-separated list of
 * buttons, falling back to the default layout when neither side yields one.
 */
#include "features/app_shell/models/gtk_decoration_layout.h"

#include <optional>

namespace lumenar {

namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::optional<GtkWindowControl> controlNamed(std::string_view name) {
  if (name == "minimize") return GtkWindowControl::minimize;
  if (name == "maximize") return GtkWindowControl::maximize;
  if (name == "close") return GtkWindowControl::close;
  return std::nullopt;
}

// Order and repeats are kept, while unknown or empty items are skipped: "menu:close,,minimize"
// gives nothing on the left, then close and minimize on the right.
std::vector<GtkWindowControl> parseGroup(std::string_view side) {
  std::vector<GtkWindowControl> controls;
  while (!side.empty()) {
    const auto comma = side.find(',');
    const std::string_view item = trimmed(side.substr(0, comma));
    if (auto control = controlNamed(item)) controls.push_back(*control);
    // Needed before the removal below: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would never end.
    if (comma == std::string_view::npos) break;
    side.remove_prefix(comma + 1);
  }
  return controls;
}

}  // namespace

GtkDecorationLayout GtkDecorationLayout::defaultLayout() {
  return GtkDecorationLayout{{}, {GtkWindowControl::minimize, GtkWindowControl::maximize, GtkWindowControl::close}};
}

GtkDecorationLayout parseGtkDecorationLayout(std::string_view text) {
  if (text.empty()) return GtkDecorationLayout::defaultLayout();
  const auto colon = text.find(':');
  // Without a colon the count is npos, and substr then takes the whole text as the left end.
  const std::string_view leading = text.substr(0, colon);
  const std::string_view trailing = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  GtkDecorationLayout layout{parseGroup(leading), parseGroup(trailing)};
  // One known button on either side is enough to keep the parsed layout, even if the other end
  // stays empty.
  if (!layout.hasLeading() && !layout.hasTrailing()) return GtkDecorationLayout::defaultLayout();
  return layout;
}

}  // namespace lumenar
