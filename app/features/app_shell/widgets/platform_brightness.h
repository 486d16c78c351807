#pragma once

// The desktop's light or dark preference, for the "system" appearance: a
// dark GTK theme (its name ends in "-dark" or "-Dark", or dark variants are
// preferred) counts as dark.

#include <sigc++/signal.h>

#include "core/theme/model/color_scheme.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

Brightness platformBrightness();

// Signals each change of platformBrightness while it lives.
class PlatformBrightnessWatcher {
 public:
  PlatformBrightnessWatcher();
  PlatformBrightnessWatcher(const PlatformBrightnessWatcher&) = delete;
  PlatformBrightnessWatcher& operator=(const PlatformBrightnessWatcher&) = delete;

  Brightness brightness() const { return brightness_; }
  sigc::signal<void(Brightness)>& signalChanged() { return changed_; }

 private:
  void check();

  Brightness brightness_;
  sigc::signal<void(Brightness)> changed_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
