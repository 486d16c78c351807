/*
 * Turns the stored theme keys into one ThemeSpec and writes the user's changes back to them.
 * Reading goes through themeSpecFromPrefs, where each part has its own fallback, so one bad key
 * does not spoil the others. A setter does its checks first, then writes its keys, and last calls
 * rebuild, which reads the whole choice again. The store is the only state the setters share: no
 * value is passed from the argument straight to the notifier.
 */
#include "features/settings/providers/theme_preference_provider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/base/error.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/prefs_keys.h"

namespace lumenar {

namespace {

// The casts wrap negative numbers as well: a stored -1 becomes 0xFFFFFFFF, opaque white.
std::optional<Color> colorFromPrefsInt(const PrefsStore& store, std::string_view key) {
  auto value = store.getInt(key);
  if (!value) return std::nullopt;
  // Only the low 32 bits carry the colour: alpha in 24-31, then red, green
  // and blue.
  return Color(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*value) & 0xFFFFFFFFu));
}

std::int64_t prefsIntOf(Color color) { return static_cast<std::int64_t>(color.argb()); }

}  // namespace

ThemePresetId themePresetIdFromPrefs(const PrefsStore& store) {
  return themePresetIdFromName(readPrefsText(store, kPrefsThemePreset)).value_or(ThemePresetId::spring);
}

ThemeAppearance themeAppearanceFromPrefs(const PrefsStore& store) {
  return themeAppearanceFromName(readPrefsText(store, kPrefsThemeAppearance)).value_or(ThemeAppearance::system);
}

ThemeSpec themeSpecFromPrefs(const PrefsStore& store) {
  ThemeSpec spec;
  spec.preset = themePresetIdFromPrefs(store);
  spec.appearance = themeAppearanceFromPrefs(store);
  spec.customSeed = colorFromPrefsInt(store, kPrefsThemeCustomSeed.key);
  spec.customPaper = colorFromPrefsInt(store, kPrefsThemeCustomPaper.key);
  // The hue has a key of its own because the colour cannot always give it back: at saturation 0
  // every hue makes the same grey.
  spec.customSeedHue = store.getDouble(kPrefsThemeCustomSeedHue.key);
  spec.customPaperHue = store.getDouble(kPrefsThemeCustomPaperHue.key);
  return spec;
}

Color themeCustomSeedFromSliders(double hue, double saturation) {
  // Only the saturation is clamped, not the hue. Hue 0 with saturation 1.7 is taken as saturation
  // 1 and gives red 204, green 0, blue 0.
  return HslColor{1.0, hue, std::clamp(saturation, 0.0, 1.0), 0.40}.toColor();
}

Color themeCustomPaperFromSliders(double hue, double saturation) {
  // Saturation 0.8 is cut to 0.5, which at hue 0 gives about red 247, green 232, blue 232.
  return HslColor{1.0, hue, std::clamp(saturation, 0.0, 0.5), 0.94}.toColor();
}

ThemeSpec ThemePreferenceNotifier::build() { return themeSpecFromPrefs(*ref().watch(prefsStoreProvider)); }

// A write leaves the same store object in the provider, so the watch in build does not notice it;
// the setters must call this to publish the change.
void ThemePreferenceNotifier::rebuild() { setState(themeSpecFromPrefs(*ref().read(prefsStoreProvider))); }

void ThemePreferenceNotifier::setPreset(ThemePresetId preset) {
  PrefsStore& store = *ref().read(prefsStoreProvider);
  store.setString(kPrefsThemePreset.key, std::string(themePresetIdName(preset)));
  // A seed stored earlier is kept, so it survives a change to another preset and back. Only the
  // colour is written here, so customSeed can be set while customSeedHue is empty.
  if (preset == ThemePresetId::custom && !store.getInt(kPrefsThemeCustomSeed.key)) {
    store.setInt(kPrefsThemeCustomSeed.key, kInitialCustomSeed);
  }
  rebuild();
}

void ThemePreferenceNotifier::setAppearance(ThemeAppearance appearance) {
  ref().read(prefsStoreProvider)->setString(kPrefsThemeAppearance.key, std::string(themeAppearanceName(appearance)));
  rebuild();
}

void ThemePreferenceNotifier::setCustomSeed(Color color, double hue) {
  // Refused before the first of the three writes, so none of them is left alone.
  if (!std::isfinite(hue)) throw InvalidArgumentError("A custom seed hue must be a finite number.");
  PrefsStore& store = *ref().read(prefsStoreProvider);
  store.setString(kPrefsThemePreset.key, std::string(themePresetIdName(ThemePresetId::custom)));
  store.setInt(kPrefsThemeCustomSeed.key, prefsIntOf(color));
  store.setDouble(kPrefsThemeCustomSeedHue.key, hue);
  rebuild();
}

void ThemePreferenceNotifier::setCustomPaper(std::optional<Color> color, std::optional<double> hue) {
  // Both checks come before the store is touched. A hue without a colour passes them if it is
  // finite, and is then ignored: the call removes both keys.
  if (color && !hue) throw InvalidArgumentError("A custom paper colour needs its hue.");
  if (hue && !std::isfinite(*hue)) throw InvalidArgumentError("A custom paper hue must be a finite number.");
  PrefsStore& store = *ref().read(prefsStoreProvider);
  if (!color) {
    store.remove(kPrefsThemeCustomPaper.key);
    store.remove(kPrefsThemeCustomPaperHue.key);
  } else {
    // The preset is left as it is, unlike in setCustomSeed. The hue is present here, since a
    // colour without one was refused above.
    store.setInt(kPrefsThemeCustomPaper.key, prefsIntOf(*color));
    store.setDouble(kPrefsThemeCustomPaperHue.key, *hue);
  }
  rebuild();
}

}  // namespace lumenar
