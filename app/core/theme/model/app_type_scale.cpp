/*
 * Holds the Material 3 type scale and derives the application's smaller one from it. Line heights
 * are entered in pixels but stored as ratios, so scaling the font size alone shrinks the lines in
 * step. Names and styles are both looked up by the numeric value of TextStyleRole.
 */
#include "core/theme/model/app_type_scale.h"

namespace lumenar {

namespace {

// Must keep the order of TextStyleRole; a swapped pair would still compile and give wrong names.
constexpr std::array<std::string_view, kTextStyleRoleCount> kRoleNames = {
    "displayLarge",  "displayMedium", "displaySmall", "headlineLarge", "headlineMedium",
    "headlineSmall", "titleLarge",    "titleMedium",  "titleSmall",    "bodyLarge",
    "bodyMedium",    "bodySmall",     "labelLarge",   "labelMedium",   "labelSmall"};

// A 20 pixel line at size 14 is stored as a height of about 1.43.
TextStyle style(double size, int weight, double letterSpacing, double lineHeight) {
  return {size, weight, letterSpacing, lineHeight / size};
}

}  // namespace

std::string_view textStyleRoleName(TextStyleRole role) { return kRoleNames[static_cast<std::size_t>(role)]; }

TextTheme materialTextTheme() {
  TextTheme t;
  t[TextStyleRole::displayLarge] = style(57, 400, -0.25, 64);
  t[TextStyleRole::displayMedium] = style(45, 400, 0, 52);
  t[TextStyleRole::displaySmall] = style(36, 400, 0, 44);
  t[TextStyleRole::headlineLarge] = style(32, 400, 0, 40);
  t[TextStyleRole::headlineMedium] = style(28, 400, 0, 36);
  t[TextStyleRole::headlineSmall] = style(24, 400, 0, 32);
  t[TextStyleRole::titleLarge] = style(22, 400, 0, 28);
  t[TextStyleRole::titleMedium] = style(16, 500, 0.15, 24);
  t[TextStyleRole::titleSmall] = style(14, 500, 0.1, 20);
  t[TextStyleRole::bodyLarge] = style(16, 400, 0.5, 24);
  t[TextStyleRole::bodyMedium] = style(14, 400, 0.25, 20);
  t[TextStyleRole::bodySmall] = style(12, 400, 0.4, 16);
  t[TextStyleRole::labelLarge] = style(14, 500, 0.1, 20);
  t[TextStyleRole::labelMedium] = style(12, 500, 0.5, 16);
  t[TextStyleRole::labelSmall] = style(11, 500, 0.5, 16);
  return t;
}

TextTheme scaledTextTheme(const TextTheme& theme, double factor) {
  TextTheme scaled = theme;
  // At 0.85, bodyLarge goes from 16 to 13.6 and its 1.5 height now gives a 20.4 pixel line, while
  // its letter spacing stays at 0.5 pixels.
  for (TextStyle& s : scaled.styles) {
    if (s.fontSize) s.fontSize = *s.fontSize * factor;
  }
  return scaled;
}

TextTheme appTextTheme() { return scaledTextTheme(materialTextTheme(), kAppTypeScaleFactor); }

}  // namespace lumenar
