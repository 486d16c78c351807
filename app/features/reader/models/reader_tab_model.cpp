#include "features/reader/models/reader_tab_model.h"

namespace lumenar {

namespace {

bool isLoaded(const AsyncValue<BibleCatalog>& catalog) { return catalog.hasValue() && !catalog.hasError(); }

}  // namespace

ReaderTabBody readerTabBody(const AsyncValue<BibleCatalog>& catalog,
                            const std::optional<ReaderLocation>& effectiveLocation, const AppLocalizations& l10n) {
  if (catalog.hasError()) {
    return {ReaderTabBodyKind::catalogFailed,
            l10n.readerCatalogLoadFailed() + describeBibleCatalogLoadError(catalog.error())};
  }
  if (!catalog.hasValue()) return {ReaderTabBodyKind::loading, {}};
  if (catalog.value().editionIds().empty()) return {ReaderTabBodyKind::noEdition, l10n.readerNoEdition()};
  if (!effectiveLocation) return {ReaderTabBodyKind::noReadableChapters, l10n.readerNoReadableChapters()};
  return {ReaderTabBodyKind::chapter, {}};
}

ReaderNavigationTargets readerNavigationTargets(const ReadableCanon* canon,
                                                const std::optional<ReaderLocation>& location) {
  if (canon == nullptr || !location || canon->isEmpty()) return {};
  return {canon->previousBook(*location), canon->previousChapter(*location), canon->nextChapter(*location),
          canon->nextBook(*location)};
}

std::optional<std::string> readerPassageFieldUpdate(std::string_view fieldText, const ReadableCanon* canon,
                                                    const std::optional<ReaderLocation>& location) {
  if (canon == nullptr || !location) return std::nullopt;
  std::string label = canon->labelFor(*location);
  if (label == fieldText) return std::nullopt;
  return label;
}

std::optional<std::string> readerTabTitle(int tabId, const ReadableCanon* canon, const ReaderLocation& location) {
  if (tabId == 0 || canon == nullptr) return std::nullopt;
  return canon->labelFor(location);
}

const BibleMeta* readerInfoButtonMeta(const AsyncValue<BibleCatalog>& catalog,
                                      const std::optional<std::string>& effectiveAbbr) {
  if (!isLoaded(catalog)) return nullptr;
  const BibleCatalog& loaded = catalog.value();
  const OrmaxBible* edition = effectiveAbbr ? loaded.byAbbr(*effectiveAbbr) : loaded.firstOrNull();
  return edition != nullptr ? &edition->meta() : nullptr;
}

bool readerShowsEditionSelector(const AsyncValue<BibleCatalog>& catalog) {
  return isLoaded(catalog) && !catalog.value().editionIds().empty();
}

bool readerOmniboxIsOneRow(double tabWidth) {
  return tabWidth - 2 * kReaderOmniboxSidePadding >= kReaderOmniboxOneRowWidth;
}

std::string readerTestamentTitle(const BibleTestament& testament, const AppLocalizations& l10n) {
  if (!testament.name.empty()) return testament.name;
  if (testament.id == "ot") return l10n.readerOldTestament();
  if (testament.id == "nt") return l10n.readerNewTestament();
  return testament.id;
}

}  // namespace lumenar
