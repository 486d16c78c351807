/*
 * Turns a piece of text into a checked address and tries up to two ways of opening it, one after
 * the other. openUrlInBrowser asks the launcher client when there is one; with no launcher, or
 * when it fails or says no, openWithOsHandler starts the desktop's command. The done callback is
 * handed along this chain and answered by whichever step ends it.
 */
#include "features/app_update/widgets/open_url_in_browser.h"

#include <glib.h>
#include <glibmm/main.h>
#include <glibmm/spawn.h>

#include <exception>
#include <memory>
#include <vector>

#include "features/app_update/models/update_dialog_model.h"
#include "features/app_update/providers/app_update_providers.h"
#include "features/settings/providers/platform_clients_provider.h"

namespace lumenar {

void openWithOsHandler(const std::string& command, const std::string& url, std::function<void(bool)> done) {
  Glib::Pid pid = 0;
  try {
    const std::vector<std::string> argv{command, url};
    // Without CHILD_INHERITS_STDIN the child reads /dev/null: nothing can ask.
    Glib::spawn_async("", argv, Glib::SPAWN_SEARCH_PATH | Glib::SPAWN_DO_NOT_REAP_CHILD,
                      Glib::SlotSpawnChildSetup(), &pid);
  } catch (const Glib::Error&) {
    // The answer waits for an idle turn of the loop, so done does not run inside this call, just
    // as when the command does start.
    Glib::signal_idle().connect_once([done = std::move(done)] { done(false); });
    return;
  }
  // SPAWN_DO_NOT_REAP_CHILD leaves the exit status to this watch; without it the ended child would
  // stay a zombie and done would not run.
  Glib::signal_child_watch().connect(
      [done = std::move(done)](Glib::Pid child, int status) {
        g_spawn_close_pid(child);
        // A child ended by a signal answers false too, like a non-zero exit code.
        done(g_spawn_check_wait_status(status, nullptr));
      },
      pid);
}

void openUrlInBrowser(Container& container, const std::string& text, std::function<void(bool)> done) {
  const std::optional<std::string> url = browsableHttpUrl(text);
  if (!url) {
    done(false);
    return;
  }
  const std::string command = container.read(desktopOpenCommandProvider);
  UrlLauncherClient* launcher = nullptr;
  try {
    launcher = container.read(urlLauncherClientProvider);
  } catch (const std::exception&) {
    // No launcher in this run: the open command alone.
  }
  if (!launcher) {
    openWithOsHandler(command, *url, std::move(done));
    return;
  }
  launcher->launch(*url, [command, url = *url, done = std::move(done)](CallOutcome<bool> outcome) {
    if (outcome.ok() && outcome.value()) {
      done(true);
      return;
    }
    openWithOsHandler(command, url, done);
  });
}

}  // namespace lumenar
