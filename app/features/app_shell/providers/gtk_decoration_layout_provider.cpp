#include "features/app_shell/providers/gtk_decoration_layout_provider.h"

#include "features/app_shell/providers/platform_clients_provider.h"

namespace lumenar {

GtkDecorationLayout GtkDecorationLayoutNotifier::build() {
  GtkDecorationLayoutClient* client = ref().watch(gtkDecorationLayoutClientProvider);
  std::weak_ptr<bool> alive = alive_;
  // A rebuild replaces the subscription; the notifier's end cancels it.
  // Stream errors are ignored: the layout stays as it was.
  changes_ = client->layoutChanges(
      [this, alive](const std::string& text) {
        if (alive.lock()) onLayoutChanged(text);
      },
      [](std::exception_ptr) {});
  // No answer (no handler, an error) keeps the default layout.
  client->getLayout([this, alive](CallOutcome<std::optional<std::string>> outcome) {
    if (!alive.lock() || !outcome.ok()) return;
    onLayoutChanged(outcome.value().value_or(""));
  });
  return GtkDecorationLayout::defaultLayout();
}

void GtkDecorationLayoutNotifier::onLayoutChanged(const std::string& text) {
  setState(parseGtkDecorationLayout(text));
}

}  // namespace lumenar
