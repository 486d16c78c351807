#pragma once

// The theme as a GTK stylesheet: every colour role as a named colour, the
// toolkit's own widgets restyled from the scheme, and one style class per
// text style of the type scale. Pure text; AppThemeStylesheet installs it.

#include <string>
#include <string_view>

#include "core/theme/model/app_theme.h"

namespace lumenar {

// Style classes that widgets add to take part in the theme.
inline constexpr std::string_view kDialogCssClass = "lumenar-dialog";
inline constexpr std::string_view kConfigDialogCssClass = "lumenar-config-dialog";
inline constexpr std::string_view kPopupMenuItemCssClass = "lumenar-popup-menu-item";

// "lumenar-title-large" for titleLarge, and so on.
std::string textStyleCssClass(TextStyleRole role);
// The named colour of a role: "lumenar_on_primary_container" for
// "onPrimaryContainer"; stylesheets refer to it as "@lumenar_...".
std::string colorRoleCssName(std::string_view roleName);

// "#rrggbb" for an opaque colour, else "rgba(r,g,b,a)".
std::string cssColor(Color color);

// The stylesheet of a theme, including the management dialog variant
// (configDialogTheme) under kConfigDialogCssClass.
std::string appThemeCss(const ThemeData& theme);

}  // namespace lumenar
