#pragma once

// The Theme page of the settings dialog: the appearance (system, light,
// dark), one of seven presets each with its swatch, and for the custom
// preset the accent and optional paper colour on hue and saturation
// sliders. Every change is stored at once and the whole application's
// theme follows; the page follows the stored choice and the interface
// language and sets its controls in place (a slider set from state never
// writes back). The sliders take the wheel only while they have the focus:
// otherwise it scrolls the page.

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrolledwindow.h>

#include <array>
#include <optional>

#include "core/state/container.h"
#include "core/theme/model/theme_spec.h"
#include "core/widgets/widget_lifetime.h"
#include "features/settings/models/settings_labels.h"
#include "features/settings/providers/theme_preference_provider.h"
#include "features/settings/widgets/settings_rows.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// A 28-pixel circle: the accent, with the paper on the right half when the
// previewed choice has one.
class ThemeSwatch : public Gtk::DrawingArea {
 public:
  explicit ThemeSwatch(const ThemeSpec& spec);
  void setSpec(const ThemeSpec& spec);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color accent_;
  std::optional<Color> paper_;
};

// A 40-pixel circle of one colour.
class ColorDisk : public Gtk::DrawingArea {
 public:
  explicit ColorDisk(Color color);
  void setColor(Color color);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color color_;
};

// A colour's disk beside its hue and saturation sliders.
class HueSaturationSliders : public Gtk::Box {
 public:
  HueSaturationSliders(const AppLocalizations& l10n, double maxSaturation, const char* name,
                       std::function<void(double hue, double saturation)> onChange);

  void set(double hue, double saturation, Color color);
  void setColor(Color color) { disk_.setColor(color); }
  void relabel(const AppLocalizations& l10n);

 private:
  void changed();

  ColorDisk disk_;
  Gtk::Box column_;
  Gtk::Label hueLabel_;
  Gtk::Scale hue_;
  Gtk::Label saturationLabel_;
  Gtk::Scale saturation_;
  std::function<void(double, double)> onChange_;
  bool syncing_ = false;
  WidgetLifetime lifetime_;
};

class CustomThemeSliders : public Gtk::Box {
 public:
  CustomThemeSliders(ThemePreferenceNotifier& notifier, const AppLocalizations& l10n, const ThemeSpec& spec);

  // Follows a new stored choice; the sliders move only when its custom
  // colours or hues differ from the last.
  void follow(const ThemeSpec& spec);
  const CustomThemeSliderValues& values() const { return values_; }
  void relabel(const AppLocalizations& l10n);

 private:
  void syncFromSpec(const ThemeSpec& spec);
  void showValues();
  void writeSeed();
  void writePaper();
  void showWriteFailure();

  ThemePreferenceNotifier& notifier_;
  AppLocalizations l10n_;
  CustomThemeSliderValues values_;
  ThemeSpec last_;
  Gtk::Label accentTitle_;
  HueSaturationSliders seed_;
  SettingsSwitchRow paperSwitch_;
  HueSaturationSliders paper_;
};

class ThemeSettingsControls : public Gtk::Box {
 public:
  explicit ThemeSettingsControls(lumenar::Container& container);

 private:
  void follow(const ThemeSpec& spec);
  void relabel();
  // Runs a setter; on a failure the controls go back to the stored choice.
  void write(const std::function<void(ThemePreferenceNotifier&)>& setter);

  lumenar::Container& container_;
  AppLocalizations l10n_;
  SettingsRadioGroup<ThemeAppearance>* appearance_ = nullptr;
  SettingsSubsectionTitle* title_ = nullptr;
  SettingsRadioGroup<ThemePresetId>* preset_ = nullptr;
  ThemeSwatch* customSwatch_ = nullptr;
  Gtk::Box slidersSlot_;
  CustomThemeSliders* sliders_ = nullptr;
  WidgetLifetime lifetime_;
};

class ThemeSettingsScreen : public Gtk::ScrolledWindow {
 public:
  explicit ThemeSettingsScreen(lumenar::Container& container);

 private:
  ThemeSettingsControls controls_;
};

}  // namespace lumenar
