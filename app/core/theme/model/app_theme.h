#pragma once

// The complete theme for one brightness, built from a theme choice, and the
// variant that management dialogs use.

#include <optional>

#include "core/theme/model/app_type_scale.h"
#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"
#include "core/theme/model/theme_spec.h"

namespace lumenar {

struct AppBarStyle {
  Color backgroundColor;
  Color foregroundColor;
  double elevation = 0.0;
  // While content scrolls under the bar.
  double scrolledUnderElevation = 1.0;

  bool operator==(const AppBarStyle&) const = default;
};

// Dense, filled, outlined text fields.
struct TextFieldStyle {
  bool dense = true;
  Color fillColor;
  double paddingHorizontal = 12.0;
  double paddingVertical = 10.0;
  double cornerRadius = 8.0;
  double borderWidth = 1.0;
  // The border of states without their own (disabled, for one).
  Color border;
  Color enabledBorder;
  Color focusedBorder;
  double focusedBorderWidth = 1.5;

  bool operator==(const TextFieldStyle&) const = default;
};

// None means the toolkit's default dialog colours.
struct DialogStyle {
  std::optional<Color> backgroundColor;
  std::optional<Color> surfaceTintColor;

  bool operator==(const DialogStyle&) const = default;
};

struct ThemeData {
  Brightness brightness = Brightness::light;
  ColorScheme colorScheme;
  TextTheme textTheme;
  TextTheme primaryTextTheme;
  AppBarStyle appBar;
  TextFieldStyle textField;
  DialogStyle dialog;
  // The labels of popup menu items; none keeps the toolkit's.
  std::optional<TextStyle> popupMenuLabelStyle;
  bool compactDensity = true;

  bool operator==(const ThemeData&) const = default;
};

struct AppTheme {
  AppTheme() = delete;

  // The seed's tonal-spot scheme for the brightness; in light mode, a choice
  // with a paper gets paper surfaces and paper dialogs. Dark mode never uses
  // the paper.
  static ThemeData themeData(const ThemeSpec& choice, Brightness brightness);
};

// Management dialogs: title large and title small in weight 600, label large
// in weight 500, popup menu labels in the body medium style.
ThemeData configDialogTheme(const ThemeData& theme);

}  // namespace lumenar
