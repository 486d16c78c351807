/*
 * Maps a style name to the few properties it sets; the rest stay unset, so merging leaves earlier
 * values alone. Colours are scheme roles, not fixed values.
 */
#include "core/widgets/model/character_style.h"

namespace lumenar {

RichTextStyle ormaxCharacterStyle(std::string_view name) {
  RichTextStyle style;
  if (name == "add") {
    style.italic = true;
  } else if (name == "em") {
    style.foreground = ThemeColor::of(&ColorScheme::tertiary);
    style.underline = true;
  } else if (name == "wj") {
    style.foreground = ThemeColor::of(&ColorScheme::error);
  } else if (name == "nd") {
    style.foreground = ThemeColor::of(&ColorScheme::primary);
    style.letterSpacing = 1.2;
  }
  return style;
}

}  // namespace lumenar
