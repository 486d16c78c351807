/*
 * Turns theme-relative colours into concrete ones, layers partial styles over each other and
 * extracts the text of runs.
 */
#include "core/widgets/model/rich_text.h"

namespace lumenar {

Color ThemeColor::resolve(const ColorScheme& scheme) const {
  const Color base = role ? scheme.*role : fixed;
  // Opacities multiply: a base at 0.5 with opacity 0.5 resolves to 0.25.
  return opacity >= 1.0 ? base : base.withOpacity(base.opacity() * opacity);
}

RichTextStyle RichTextStyle::merged(const RichTextStyle& over) const {
  RichTextStyle out = *this;
  // Tests whether the optional is set, not its value, so an explicit false or 0 in `over` still
  // replaces what was there. A property added to the style needs its own line below, or merging
  // ignores it.
  auto take = [](auto& into, const auto& from) {
    if (from) into = from;
  };
  take(out.foreground, over.foreground);
  take(out.background, over.background);
  take(out.italic, over.italic);
  take(out.underline, over.underline);
  take(out.letterSpacing, over.letterSpacing);
  take(out.fontSize, over.fontSize);
  take(out.fontWeight, over.fontWeight);
  take(out.lineHeight, over.lineHeight);
  take(out.fontFamilies, over.fontFamilies);
  take(out.rise, over.rise);
  return out;
}

RichTextStyle richTextStyleOf(const TextStyle& style) {
  RichTextStyle out;
  out.fontSize = style.fontSize;
  out.fontWeight = style.fontWeight;
  out.letterSpacing = style.letterSpacing;
  out.lineHeight = style.height;
  return out;
}

std::u16string plainTextOf(const std::vector<RichTextRun>& runs) {
  std::u16string out;
  for (const RichTextRun& run : runs) {
    if (!run.isMarker()) out += run.text;
  }
  return out;
}

}  // namespace lumenar
