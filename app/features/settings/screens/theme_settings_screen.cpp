/*
 * Shows the theme choices and keeps the controls in step with the stored preference. A change by
 * the user goes through a setter of the preference notifier; the listener on the provider then
 * calls follow, which sets the radio groups, the custom swatch and the sliders from the stored
 * choice. The colour sliders exist only while the custom preset is chosen. When a setter throws, a
 * snack bar reports it and the controls return to the last known choice.
 */
#include "features/settings/screens/theme_settings_screen.h"

#include <gtkmm/adjustment.h>

#include <cmath>
#include <exception>
#include <vector>

#include "core/theme/app_theme_css.h"
#include "core/widgets/kit_accessibility.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/theme_color_scheme.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/widgets/settings_snack_bar.h"
#include "l10n/save_failure_message.h"

namespace lumenar {

namespace {

constexpr int kSwatchSize = 28;
constexpr int kDiskSize = 40;

// Hues are compared apart from the colours because a grey has no hue: two choices may hold the
// same colour and still need different slider positions. Appearance and preset are left out, so a
// change of those alone counts as the same.
bool sameCustomColours(const ThemeSpec& a, const ThemeSpec& b) {
  return a.customSeed == b.customSeed && a.customPaper == b.customPaper && a.customSeedHue == b.customSeedHue &&
         a.customPaperHue == b.customPaperHue;
}

// The half pixel taken off the radius keeps a 1-pixel outline inside the widget: for 28 the radius
// is 13.5 and the line reaches 14. The path must be empty beforehand, as it is after clip, fill
// and stroke.
void circlePath(const Cairo::RefPtr<Cairo::Context>& cr, double size) {
  cr->arc(size / 2, size / 2, size / 2 - 0.5, 0, 2 * M_PI);
}

}  // namespace

ThemeSwatch::ThemeSwatch(const ThemeSpec& spec) {
  set_size_request(kSwatchSize, kSwatchSize);
  set_name("theme-swatch");
  setSpec(spec);
}

void ThemeSwatch::setSpec(const ThemeSpec& spec) {
  accent_ = spec.seedColor();
  paper_ = spec.lightPaper();
  queue_draw();
}

bool ThemeSwatch::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double size = kSwatchSize;
  cr->save();
  circlePath(cr, size);
  cr->clip();
  setCairoSource(cr, accent_);
  cr->paint();
  if (paper_) {
    cr->rectangle(size / 2, 0, size / 2, size);
    setCairoSource(cr, *paper_);
    cr->fill();
  }
  // Drops the clip, which would cut off the outer half of the outline. Clipping also used up the
  // path, so the circle is laid out again.
  cr->restore();
  circlePath(cr, size);
  setCairoSource(cr, themeColorSchemeOf(*this).outline, 0.5);
  cr->set_line_width(1);
  cr->stroke();
  return true;
}

ColorDisk::ColorDisk(Color color) : color_(color) {
  set_size_request(kDiskSize, kDiskSize);
  set_name("theme-color-disk");
  set_valign(Gtk::ALIGN_CENTER);
}

void ColorDisk::setColor(Color color) {
  color_ = color;
  queue_draw();
}

bool ColorDisk::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  circlePath(cr, kDiskSize);
  setCairoSource(cr, color_);
  cr->fill_preserve();
  setCairoSource(cr, themeColorSchemeOf(*this).outline);
  cr->set_line_width(1);
  cr->stroke();
  return true;
}

// A scale stops at its upper bound less the page size; the last argument of each adjustment, 0,
// therefore lets the hue reach 360 and the saturation maxSaturation. The disk stays black until
// the first set.
HueSaturationSliders::HueSaturationSliders(const AppLocalizations& l10n, double maxSaturation, const char* name,
                                           std::function<void(double, double)> onChange)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16),
      disk_(Color{0xFF000000}),
      column_(Gtk::ORIENTATION_VERTICAL),
      hueLabel_(l10n.settingsThemeHue()),
      hue_(Gtk::Adjustment::create(0, 0, 360, 1, 10, 0)),
      saturationLabel_(l10n.settingsThemeSaturation()),
      saturation_(Gtk::Adjustment::create(0, 0, maxSaturation, 0.01, 0.1, 0)),
      onChange_(std::move(onChange)) {
  set_name(name);
  for (Gtk::Label* label : {&hueLabel_, &saturationLabel_}) {
    label->set_xalign(0);
    label->get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodySmall));
  }
  hue_.set_name(std::string(name) + "-hue");
  saturation_.set_name(std::string(name) + "-saturation");
  for (Gtk::Scale* scale : {&hue_, &saturation_}) {
    scale->set_draw_value(false);
    scale->set_hexpand(true);
    takeWheelOnlyWhenFocused(*scale);
    // Every movement counts, not only the release.
    lifetime_.connect(scale->signal_value_changed(), [this] { changed(); });
  }
  nameAfter(hue_, hueLabel_);
  nameAfter(saturation_, saturationLabel_);
  column_.pack_start(hueLabel_, Gtk::PACK_SHRINK);
  column_.pack_start(hue_, Gtk::PACK_SHRINK);
  column_.pack_start(saturationLabel_, Gtk::PACK_SHRINK);
  column_.pack_start(saturation_, Gtk::PACK_SHRINK);
  pack_start(disk_, Gtk::PACK_SHRINK);
  pack_start(column_, Gtk::PACK_EXPAND_WIDGET);
}

// Without the flag, setting the hue would report the new hue with the old saturation before the
// second call had run. The colour is passed in because accent and paper turn their slider values
// into colours with different functions.
void HueSaturationSliders::set(double hue, double saturation, Color color) {
  syncing_ = true;
  hue_.set_value(hue);
  saturation_.set_value(saturation);
  syncing_ = false;
  disk_.setColor(color);
}

void HueSaturationSliders::relabel(const AppLocalizations& l10n) {
  hueLabel_.set_text(l10n.settingsThemeHue());
  saturationLabel_.set_text(l10n.settingsThemeSaturation());
}

void HueSaturationSliders::changed() {
  if (syncing_) return;
  if (onChange_) onChange_(hue_.get_value(), saturation_.get_value());
}

// Each callback copies the new numbers into values_ first, then refreshes the widgets from it,
// then writes. If showValues ran first, it would push the slider back to its old place. The
// paper's saturation ends at 0.5, the accent's at 1.
CustomThemeSliders::CustomThemeSliders(ThemePreferenceNotifier& notifier, const AppLocalizations& l10n,
                                       const ThemeSpec& spec)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      notifier_(notifier),
      l10n_(l10n),
      accentTitle_(l10n.settingsThemeAccentColor()),
      seed_(l10n, 1.0, "theme-seed",
            [this](double hue, double saturation) {
              values_.seedHue = hue;
              values_.seedSaturation = saturation;
              showValues();
              writeSeed();
            }),
      paperSwitch_(l10n.settingsThemeUsePaper(), l10n.settingsThemePaper(), false,
                   [this](bool on) {
                     values_.paperEnabled = on;
                     showValues();
                     writePaper();
                   }),
      paper_(l10n, 0.5, "theme-paper", [this](double hue, double saturation) {
        values_.paperHue = hue;
        values_.paperSaturation = saturation;
        showValues();
        writePaper();
      }) {
  set_name("custom-theme-sliders");
  accentTitle_.set_xalign(0);
  accentTitle_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::labelLarge));
  paperSwitch_.set_name("theme-paper-switch");
  paperSwitch_.set_margin_top(12);
  paper_.set_margin_top(8);
  paper_.set_no_show_all(true);
  pack_start(accentTitle_, Gtk::PACK_SHRINK);
  pack_start(seed_, Gtk::PACK_SHRINK);
  pack_start(paperSwitch_, Gtk::PACK_SHRINK);
  pack_start(paper_, Gtk::PACK_SHRINK);
  syncFromSpec(spec);
}

void CustomThemeSliders::relabel(const AppLocalizations& l10n) {
  accentTitle_.set_text(l10n.settingsThemeAccentColor());
  seed_.relabel(l10n);
  paperSwitch_.setTexts(l10n.settingsThemeUsePaper(), l10n.settingsThemePaper());
  paper_.relabel(l10n);
}

void CustomThemeSliders::follow(const ThemeSpec& spec) {
  if (!sameCustomColours(spec, last_)) syncFromSpec(spec);
}

// last_ changes only here: follow compares against it and a failed write goes back to it. During a
// drag values_ runs ahead of it until the stored choice comes in through follow.
void CustomThemeSliders::syncFromSpec(const ThemeSpec& spec) {
  last_ = spec;
  values_ = customThemeSliderValues(spec);
  showValues();
}

// The disks get their colours from the same functions the writes use, so they show what is about
// to be stored. The sliders report no change from this, as set holds their signal back.
void CustomThemeSliders::showValues() {
  seed_.set(values_.seedHue, values_.seedSaturation,
            themeCustomSeedFromSliders(values_.seedHue, values_.seedSaturation));
  paperSwitch_.setValue(values_.paperEnabled);
  paper_.set(values_.paperHue, values_.paperSaturation,
             themeCustomPaperFromSliders(values_.paperHue, values_.paperSaturation));
  paper_.set_visible(values_.paperEnabled);
  if (values_.paperEnabled) paper_.show_all();
}

// The hue travels beside the colour because it cannot always be read back from it, as with a grey.
void CustomThemeSliders::writeSeed() {
  try {
    notifier_.setCustomSeed(themeCustomSeedFromSliders(values_.seedHue, values_.seedSaturation), values_.seedHue);
  } catch (...) {
    showWriteFailure();
    syncFromSpec(last_);
  }
}

void CustomThemeSliders::writePaper() {
  try {
    if (values_.paperEnabled) {
      notifier_.setCustomPaper(themeCustomPaperFromSliders(values_.paperHue, values_.paperSaturation),
                               values_.paperHue);
    } else {
      notifier_.setCustomPaper(std::nullopt);
    }
  } catch (...) {
    showWriteFailure();
    syncFromSpec(last_);
  }
}

// Call this only from a catch block: std::current_exception gives a null pointer when no exception
// is being handled.
void CustomThemeSliders::showWriteFailure() {
  SettingsSnackBar::show(*this, reportSaveFailure(l10n_, SavedItem::settings(), std::current_exception()));
}

// The label callbacks read l10n_ through this each time they run, so replacing l10n_ and then
// calling relabel is enough to change their language.
ThemeSettingsControls::ThemeSettingsControls(lumenar::Container& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      l10n_(container.read(effectiveUiLocaleProvider)),
      slidersSlot_(Gtk::ORIENTATION_VERTICAL) {
  set_name("theme-settings-controls");
  const ThemeSpec spec = container_.read(themePreferenceProvider);
  appearance_ = Gtk::make_managed<SettingsRadioGroup<ThemeAppearance>>(
      l10n_.settingsThemeAppearanceDescription(), spec.appearance,
      std::vector<ThemeAppearance>(kThemeAppearances.begin(), kThemeAppearances.end()),
      [this](const ThemeAppearance& a) { return appearanceLabel(l10n_, a); },
      [this](const ThemeAppearance& a) { write([a](ThemePreferenceNotifier& n) { n.setAppearance(a); }); });
  appearance_->set_name("theme-appearance");
  pack_start(*appearance_, Gtk::PACK_SHRINK);

  title_ = Gtk::make_managed<SettingsSubsectionTitle>(l10n_.settingsThemeTitle(), SettingsSubsectionLevel::primary);
  title_->set_margin_top(12);
  pack_start(*title_, Gtk::PACK_SHRINK);

  preset_ = Gtk::make_managed<SettingsRadioGroup<ThemePresetId>>(
      l10n_.settingsThemePresetDescription(), spec.preset,
      std::vector<ThemePresetId>(kThemePresetIds.begin(), kThemePresetIds.end()),
      [this](const ThemePresetId& p) { return presetLabel(l10n_, p); },
      [this](const ThemePresetId& p) { write([p](ThemePreferenceNotifier& n) { n.setPreset(p); }); },
      [this, spec](const ThemePresetId& p) -> Gtk::Widget* {
        auto* swatch = Gtk::make_managed<ThemeSwatch>(previewSpec(p, spec));
        // This one swatch is remembered because follow gives it the new custom colours after each
        // stored change; the others are not touched again.
        if (p == ThemePresetId::custom) customSwatch_ = swatch;
        return swatch;
      });
  preset_->set_name("theme-preset");
  pack_start(*preset_, Gtk::PACK_SHRINK);
  slidersSlot_.set_margin_top(12);
  pack_start(slidersSlot_, Gtk::PACK_SHRINK);
  follow(spec);
  lifetime_.hold(container_.listen(themePreferenceProvider, [this](const ThemeSpec& next) { follow(next); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](AppLocale locale) {
    l10n_ = AppLocalizations(locale);
    relabel();
  }));
}

void ThemeSettingsControls::relabel() {
  appearance_->setDescription(l10n_.settingsThemeAppearanceDescription());
  appearance_->relabel();
  title_->set_text(l10n_.settingsThemeTitle());
  preset_->setDescription(l10n_.settingsThemePresetDescription());
  preset_->relabel();
  if (sliders_) sliders_->relabel(l10n_);
}

// Runs for the first display, after each stored change and after a failed write. The sliders have
// three cases: built when custom becomes the preset, updated while it stays, destroyed when it
// goes.
void ThemeSettingsControls::follow(const ThemeSpec& spec) {
  appearance_->setValue(spec.appearance);
  preset_->setValue(spec.preset);
  if (customSwatch_) customSwatch_->setSpec(previewSpec(ThemePresetId::custom, spec));
  const bool custom = spec.preset == ThemePresetId::custom;
  if (custom && !sliders_) {
    sliders_ = Gtk::make_managed<CustomThemeSliders>(container_.notifier(themePreferenceProvider), l10n_, spec);
    slidersSlot_.pack_start(*sliders_, Gtk::PACK_SHRINK);
    sliders_->show_all();
  } else if (custom) {
    sliders_->follow(spec);
  } else if (sliders_) {
    // Another preset: the sliders go with their local values.
    destroyManagedWidget(*sliders_);
    // Without this the next choice of custom would call follow on a destroyed widget instead of
    // building new sliders.
    sliders_ = nullptr;
  }
  slidersSlot_.set_visible(custom);
}

// Success needs no work here, as the provider's listener updates the controls. On a throw the
// radio group may already show the pressed choice, so the stored one is read again and put back.
void ThemeSettingsControls::write(const std::function<void(ThemePreferenceNotifier&)>& setter) {
  try {
    setter(container_.notifier(themePreferenceProvider));
  } catch (...) {
    SettingsSnackBar::show(*this, reportSaveFailure(l10n_, SavedItem::settings(), std::current_exception()));
    follow(container_.read(themePreferenceProvider));
  }
}

// Scrolls only vertically; with the horizontal policy at never, the page asks for the full minimum
// width of its controls.
ThemeSettingsScreen::ThemeSettingsScreen(lumenar::Container& container) : controls_(container) {
  set_name("settings-theme-page");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  controls_.set_margin_start(16);
  controls_.set_margin_end(16);
  controls_.set_margin_top(16);
  add(controls_);
}

}  // namespace lumenar
