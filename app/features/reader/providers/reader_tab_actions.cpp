/*
 * Turns the reader controls' actions into writes to the tab's cells and to the workspace tab
 * title. Navigation stores first and titles second, while an edition change only writes cells and
 * leaves the title to a later sync.
 */
#include "features/reader/providers/reader_tab_actions.h"

#include "core/workspace/workspace_tabs_provider.h"
#include "features/reader/models/reader_tab_model.h"

namespace lumenar {

void navigateReader(Container& container, ReaderTabId tab, const ReaderLocation& location) {
  container.set(readerLocationProvider(tab), location);
  syncReaderTabTitle(container, tab, location);
}

void syncReaderTabTitle(Container& container, ReaderTabId tab, const std::optional<ReaderLocation>& location) {
  // A location that is passed in is used as given, without clamping; only the fallback comes from
  // the clamped cell.
  const std::optional<ReaderLocation> titled = location ? location : container.read(readerEffectiveLocationProvider(tab));
  if (!titled) return;
  const std::optional<std::string> title = readerTabTitle(tab, container.read(readerCanonProvider(tab)).get(), *titled);
  if (title) container.notifier(workspaceTabsProvider).setTabTitle(tab, title);
}

std::optional<ReaderLocation> readerSubmissionTarget(Container& container, ReaderTabId tab, std::string_view text) {
  if (std::optional<ReaderLocation> named = resolveReaderLocationInput(container, tab, text)) return named;
  if (!container.read(readerCanonProvider(tab))) return std::nullopt;
  return container.read(readerEffectiveLocationProvider(tab));
}

void chooseReaderEdition(Container& container, ReaderTabId tab, const std::string& editionKey) {
  container.set(readerUiEditionAbbrProvider(tab), editionKey);
  // Without this reset a tab at John 3 would stay there, clamped to the new canon, instead of
  // starting at its first chapter.
  container.set(readerLocationProvider(tab), std::nullopt);
}

}  // namespace lumenar
