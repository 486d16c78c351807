/*
 * Packs the child into a vertical box and waits for a painted frame before asking the update check
 * what to do at start-up. The answer is a variant, and at most one dialog follows from it.
 */
#include "features/app_update/widgets/app_update_startup_listener.h"

#include <variant>

#include "features/app_update/providers/app_update_providers.h"
#include "features/app_update/widgets/update_dialogs.h"

namespace lumenar {

AppUpdateStartupListener::AppUpdateStartupListener(lumenar::Container& container, Gtk::Widget& child)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("app-update-startup-listener");
  pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  lifetime_.afterFramePainted(*this, [this] { runStartupChecks(); });
}

void AppUpdateStartupListener::runStartupChecks() {
  if (startupChecksRan_) return;
  // Set before the request goes out, so a second call does nothing even while the first is still
  // waiting.
  startupChecksRan_ = true;
  container_.read(appUpdateCheckProvider)
      ->startupStep()
      .onSettled(lifetime_.guarded([this](TaskResult<AppUpdateStartupStep> result) {
        // A start-up check never reports a failure.
        if (result.hasError()) return;
        const AppUpdateStartupStep step = result.get();
        // Any other alternative of the step fails both tests and shows nothing.
        if (std::holds_alternative<AppUpdateStartupAskConsent>(step)) {
          showUpdateConsentDialog(*this, container_);
        } else if (const auto* newer = std::get_if<UpdateCheckNewerAvailable>(&step)) {
          showUpdateAvailableDialog(*this, container_, newer->version, newer->url);
        }
      }));
}

}  // namespace lumenar
