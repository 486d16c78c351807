#include "features/settings/widgets/title_bar_setting.h"

#include <cstdio>

#include "core/base/error.h"
#include "features/settings/providers/desktop_title_bar_provider.h"

namespace lumenar {

void writeUseSystemTitleBar(Container& container, bool useSystemTitleBar) {
  container.notifier(useSystemTitleBarProvider)
      .setUseSystemTitleBar(useSystemTitleBar)
      .onSettled([](TaskResult<void> done) {
        if (done.hasError()) {
          std::fprintf(stderr, "lumenar: the title bar could not be switched: %s\n",
                       describeError(done.error()).c_str());
        }
      });
}

bool readUseSystemTitleBar(Container& container) { return container.read(useSystemTitleBarProvider); }

Subscription listenUseSystemTitleBar(Container& container, std::function<void(bool)> listener) {
  return container.listen(useSystemTitleBarProvider, [listener = std::move(listener)](bool value) { listener(value); });
}

}  // namespace lumenar
