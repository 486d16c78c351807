#pragma once

// Text styles and the type scale of the application: the Material 3 scale,
// drawn at 0.85 of its sizes on the desktop.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace lumenar {

// A style sets only what it names; the rest is inherited from the text it is
// merged into. Sizes and letter spacing are logical pixels; height is a
// multiple of the font size.
struct TextStyle {
  std::optional<double> fontSize;
  std::optional<int> fontWeight;  // 100..900
  std::optional<double> letterSpacing;
  std::optional<double> height;

  bool operator==(const TextStyle&) const = default;
};

enum class TextStyleRole {
  displayLarge,
  displayMedium,
  displaySmall,
  headlineLarge,
  headlineMedium,
  headlineSmall,
  titleLarge,
  titleMedium,
  titleSmall,
  bodyLarge,
  bodyMedium,
  bodySmall,
  labelLarge,
  labelMedium,
  labelSmall,
};
inline constexpr std::size_t kTextStyleRoleCount = 15;

// "displayLarge", ..., "labelSmall".
std::string_view textStyleRoleName(TextStyleRole role);

struct TextTheme {
  std::array<TextStyle, kTextStyleRoleCount> styles;

  const TextStyle& operator[](TextStyleRole role) const { return styles[static_cast<std::size_t>(role)]; }
  TextStyle& operator[](TextStyleRole role) { return styles[static_cast<std::size_t>(role)]; }

  bool operator==(const TextTheme&) const = default;
};

inline constexpr double kAppTypeScaleFactor = 0.85;

// The Material 3 type scale at its nominal sizes.
TextTheme materialTextTheme();

// Every style that has a size gets factor × that size; styles without one,
// and everything but the size, stay as they are.
TextTheme scaledTextTheme(const TextTheme& theme, double factor);

// The application's scale: the Material 3 scale at kAppTypeScaleFactor.
TextTheme appTextTheme();

}  // namespace lumenar
