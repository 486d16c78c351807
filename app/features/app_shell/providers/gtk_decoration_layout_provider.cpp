#include "features/app_shell/providers/gtk_decoration_layout_provider.h"

#include "features/app_shell/providers/platform_clients_provider.h"

namespace lumenar {

GtkDecorationLayout GtkDecorationLayoutNotifier::build() {
  GtkDecorationLayoutClient* client = ref().watch(gtkDecorationLayoutClientProvider);
  // A rebuild replaces the subscription; the notifier's end cancels it.
  // Stream errors are ignored: the layout stays as it was.
  lifetime_.put(changes_, client->layoutChanges([this](const std::string& text) { onLayoutChanged(text); },
                                                [](std::exception_ptr) {}));
  // No answer (no handler, an error) keeps the default layout.
  client->getLayout(lifetime_.guarded([this](CallOutcome<std::optional<std::string>> outcome) {
    if (outcome.ok()) onLayoutChanged(outcome.value().value_or(""));
  }));
  return GtkDecorationLayout::defaultLayout();
}

void GtkDecorationLayoutNotifier::onLayoutChanged(const std::string& text) {
  setState(parseGtkDecorationLayout(text));
}

}  // namespace lumenar
