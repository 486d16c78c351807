#pragma once

// Rich text as the kit's text views draw it: runs of text, each with a
// style that sets only what it names, and raised note markers between them.
// Colours name a role of the theme's colour scheme, so that a view redraws
// its runs in the new scheme's colours when the theme changes, without the
// runs being made again.

#include <optional>
#include <string>
#include <vector>

#include "core/reader/note_placement.h"
#include "core/theme/model/app_type_scale.h"
#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"

namespace lumenar {

// Scripture on screen names no primary family: the fallback list decides.
inline constexpr const char* kScriptureFontFamilies = "Georgia, Cambria, Times New Roman, serif";

// A colour of the scheme by role, at an opacity; or a fixed colour for the
// few palettes that do not follow the scheme (the keyword highlights).
struct ThemeColor {
  Color ColorScheme::*role = nullptr;
  double opacity = 1.0;
  Color fixed{};

  static ThemeColor of(Color ColorScheme::*role, double opacity = 1.0) { return {role, opacity, Color{}}; }
  static ThemeColor fixedColor(Color color) { return {nullptr, 1.0, color}; }
  Color resolve(const ColorScheme& scheme) const;

  bool operator==(const ThemeColor&) const = default;
};

struct RichTextStyle {
  std::optional<ThemeColor> foreground;
  std::optional<ThemeColor> background;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<double> letterSpacing;  // logical pixels
  std::optional<double> fontSize;       // logical pixels
  std::optional<int> fontWeight;        // 100..900
  std::optional<double> lineHeight;     // a multiple of the font size
  // A font family list as Pango reads it ("Georgia, serif").
  std::optional<std::string> fontFamilies;
  // Raised above the baseline by this many logical pixels.
  std::optional<double> rise;

  // This style with every property that `over` sets taken from it.
  RichTextStyle merged(const RichTextStyle& over) const;
  bool empty() const { return *this == RichTextStyle{}; }

  bool operator==(const RichTextStyle&) const = default;
};

// The size, weight, letter spacing and line height of a theme text style.
RichTextStyle richTextStyleOf(const TextStyle& style);

// One piece of rich text: a run of text, or a raised marker for a placed
// note (its text then stays empty; copying the view's text leaves it out).
struct RichTextRun {
  std::u16string text;
  RichTextStyle style;
  std::optional<PlacedNote> note;
  // The font size of the text around a marker; it lifts the marker.
  double markerBaseFontSize = 0.0;

  bool isMarker() const { return note.has_value(); }
  bool operator==(const RichTextRun&) const = default;
};

// The text of the runs as copying gives it: markers left out.
std::u16string plainTextOf(const std::vector<RichTextRun>& runs);

}  // namespace lumenar
