/*
 * Maps stored settings values to what the settings pages display, without keeping any state. The
 * label functions pick a localized text and fall back to the raw tag or key where no better name
 * is found. The theme functions fill in a default colour where none is stored and bring hues and
 * saturations into the sliders' ranges.
 */
#include "features/settings/models/settings_labels.h"

#include <algorithm>
#include <cmath>

#include "core/bible_catalog/edition_choice.h"

namespace lumenar {

namespace {

inline constexpr Color kDefaultPaperColor{0xFFF7F4EE};

}  // namespace

std::string startupTabLabel(const AppLocalizations& l10n, WorkspaceTabKind kind) {
  switch (kind) {
    case WorkspaceTabKind::pending:
      return l10n.settingsStartupTabPending();
    case WorkspaceTabKind::search:
      return l10n.settingsStartupTabSearch();
    case WorkspaceTabKind::reader:
      return l10n.settingsStartupTabReader();
    case WorkspaceTabKind::tracker:
      // The last kind leaves the switch instead of returning, so the closing return serves it and
      // any value outside the enum, while the compiler can still warn about a kind with no case.
      break;
  }
  return l10n.settingsStartupTabTracker();
}

std::string interfaceLanguageLabel(const AppLocalizations& l10n, std::string_view tag) {
  if (tag == "system") return l10n.settingsLanguageSystemDefault();
  constexpr auto& labels = kInterfaceLanguageMessages<&InterfaceLanguage::choiceLabelKey>;
  const std::size_t row = interfaceLanguageIndex(tag);
  // The bounds test must come first. A row past the table, or one without a label key, falls
  // through to the tag itself.
  if (row < labels.size() && labels[row]) return l10n.text(*labels[row]);
  return std::string(tag);
}

std::string editionLabel(const AppLocalizations& l10n, const BibleCatalog* catalog, const std::string& key) {
  if (key == "auto") return l10n.settingsEditionAutomatic();
  if (catalog) {
    // An unknown key and an edition with an empty name both end at the key, so a row is not left
    // blank by a nameless edition.
    if (const OrmaxBible* edition = catalog->byAbbr(key); edition && !edition->meta().name.empty()) {
      return edition->meta().name;
    }
  }
  return key;
}

std::string defaultEditionDescription(const AppLocalizations& l10n, const BibleCatalog* catalog,
                                      const std::string& stored) {
  if (stored == "auto" && catalog) {
    if (const auto automatic = resolveAutomaticSearchEditionAbbr(*catalog, l10n.languageCode())) {
      // Going through editionLabel gives the automatic edition the same fallback: without a name
      // it appears under its abbreviation.
      return l10n.settingsBibleMatchesInterface(editionLabel(l10n, catalog, *automatic));
    }
  }
  return l10n.settingsBibleForNewSearchDescription();
}

std::string presetLabel(const AppLocalizations& l10n, ThemePresetId preset) {
  switch (preset) {
    case ThemePresetId::spring:
      return l10n.settingsPresetSpring();
    case ThemePresetId::dawn:
      return l10n.settingsPresetDawn();
    case ThemePresetId::lavender:
      return l10n.settingsPresetLavender();
    case ThemePresetId::harvest:
      return l10n.settingsPresetHarvest();
    case ThemePresetId::ink:
      return l10n.settingsPresetInk();
    case ThemePresetId::classic:
      return l10n.settingsPresetClassic();
    case ThemePresetId::custom:
      break;
  }
  return l10n.settingsPresetCustom();
}

std::string appearanceLabel(const AppLocalizations& l10n, ThemeAppearance appearance) {
  switch (appearance) {
    case ThemeAppearance::system:
      return l10n.settingsAppearanceSystem();
    case ThemeAppearance::light:
      return l10n.settingsAppearanceLight();
    case ThemeAppearance::dark:
      break;
  }
  return l10n.settingsAppearanceDark();
}

ThemeSpec previewSpec(ThemePresetId preset, const ThemeSpec& current) {
  ThemeSpec spec;
  spec.preset = preset;
  // The current appearance is not carried over, so a swatch's spec depends only on the preset and,
  // for custom, on the stored colours.
  spec.appearance = ThemeAppearance::system;
  if (preset == ThemePresetId::custom) {
    spec.customSeed = current.customSeed.value_or(kSpringSeedColor);
    // Copied as an optional: without a stored paper colour the preview has none either.
    spec.customPaper = current.customPaper;
  }
  return spec;
}

double clampHue(double hue) {
  // Must precede the clamp, which would let not-a-number through and turn positive infinity into
  // 360.
  if (!std::isfinite(hue)) return 0.0;
  return std::clamp(hue, 0.0, 360.0);
}

CustomThemeSliderValues customThemeSliderValues(const ThemeSpec& spec) {
  CustomThemeSliderValues values;
  const Color seed = spec.customSeed.value_or(kSpringSeedColor);
  values.seedSaturation = std::clamp(HslColor::fromColor(seed).saturation, 0.0, 1.0);
  values.seedHue = clampHue(ThemeSpec::hueFromColor(seed, spec.customSeedHue));
  values.paperEnabled = spec.customPaper.has_value();
  // The paper sliders get a position even while paperEnabled is false. The default paper has
  // channels 247, 244 and 238, so its HSL saturation is 9 / (510 - 485) = 0.36.
  const Color paper = spec.customPaper.value_or(kDefaultPaperColor);
  // Paper stops at half the seed's range: a stored saturation of 0.8 puts the slider at 0.5.
  values.paperSaturation = std::clamp(HslColor::fromColor(paper).saturation, 0.0, 0.5);
  values.paperHue = clampHue(ThemeSpec::hueFromColor(paper, spec.customPaperHue));
  return values;
}

}  // namespace lumenar
