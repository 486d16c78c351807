#include "features/reader/providers/reader_tab_actions.h"

#include "features/reader/models/reader_tab_model.h"

namespace lumenar {

std::optional<std::string> navigateReader(Container& container, ReaderTabId tab, const ReaderLocation& location) {
  container.set(readerLocationProvider(tab), location);
  return readerTabTitle(tab, container.read(readerCanonProvider(tab)).get(), location);
}

std::optional<ReaderLocation> readerSubmissionTarget(Container& container, ReaderTabId tab, std::string_view text) {
  if (std::optional<ReaderLocation> named = resolveReaderLocationInput(container, tab, text)) return named;
  if (!container.read(readerCanonProvider(tab))) return std::nullopt;
  return container.read(readerEffectiveLocationProvider(tab));
}

void chooseReaderEdition(Container& container, ReaderTabId tab, const std::string& editionKey) {
  container.set(readerUiEditionAbbrProvider(tab), editionKey);
  container.set(readerLocationProvider(tab), std::nullopt);
}

}  // namespace lumenar
