/*
 * Reads the launcher client from the container, starts the address and folds the call's outcome
 * into a single bool for `done`.
 */
#include "features/app_shell/widgets/desktop_assist_host_launch.h"

#include "features/app_shell/providers/platform_clients_provider.h"
#include "platform/url_launcher_client.h"

namespace lumenar {

void launchUrl(Container& container, const std::string& url, std::function<void(bool)> done) {
  container.read(urlLauncherClientProvider)->launch(url, [done = std::move(done)](CallOutcome<bool> outcome) {
    done(outcome.ok() && outcome.value());
  });
}

}  // namespace lumenar
