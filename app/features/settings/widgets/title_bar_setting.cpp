/*
 * Carries the title-bar setting between callers and its provider cell, going through the container
 * for the write, the read and the subscription.
 */
#include "features/settings/widgets/title_bar_setting.h"

#include "features/settings/providers/desktop_title_bar_provider.h"
#include "l10n/save_failure_message.h"

namespace lumenar {

void writeUseSystemTitleBar(Container& container, bool useSystemTitleBar) {
  container.notifier(useSystemTitleBarProvider)
      .setUseSystemTitleBar(useSystemTitleBar)
      .onSettled([](TaskResult<void> done) {
        // This sees errors that arrive through the task. An exception from setUseSystemTitleBar
        // itself leaves before onSettled is attached and reaches the caller.
        if (done.hasError()) logSaveFailure("the title bar could not be switched", done.error());
      });
}

bool readUseSystemTitleBar(Container& container) { return container.read(useSystemTitleBarProvider); }

Subscription listenUseSystemTitleBar(Container& container, std::function<void(bool)> listener) {
  return container.listen(useSystemTitleBarProvider, [listener = std::move(listener)](bool value) { listener(value); });
}

}  // namespace lumenar
