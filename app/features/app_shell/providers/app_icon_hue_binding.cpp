/*
 * Passes the icon id of the current theme to applyAppIconHue. The constructor takes the present id
 * as its baseline without applying it; later changes arrive through the listener, and
 * firstFrameDrawn reads the theme again.
 */
#include "features/app_shell/providers/app_icon_hue_binding.h"

#include <utility>

#include "core/theme/model/app_icon_hue.h"
#include "features/app_shell/providers/apply_app_icon_hue.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "features/settings/providers/theme_preference_provider.h"

namespace lumenar {

AppIconHueBinding::AppIconHueBinding(Container& container, std::string assetsDir)
    : container_(container),
      assetsDir_(std::move(assetsDir)),
      seenId_(hueIdFor(container.read(themePreferenceProvider))) {
  // The callback uses this object, so lifetime_ holds the subscription; as the last member it is
  // destroyed first.
  lifetime_.hold(container_.listen(themePreferenceProvider, [this](const ThemeSpec& spec) {
    std::string id = hueIdFor(spec);
    if (id == seenId_) return;
    seenId_ = id;
    apply(std::move(id));
  }));
}

void AppIconHueBinding::firstFrameDrawn() { apply(hueIdFor(container_.read(themePreferenceProvider))); }

// The detached task keeps a reference to the icon client, which must therefore outlive it.
void AppIconHueBinding::apply(std::string id) {
  // The data root as it is now: a move of the data folder replaces it.
  applyAppIconHue(*container_.read(windowIconClientProvider), assetsDir_, container_.read(lumenarDataPathProvider),
                  std::move(id))
      .detach();
}

}  // namespace lumenar
