/*
 * Pure functions turn the catalog's load state, the canon and the location into what a tab
 * displays, and group sizes into toolbar positions. A missing canon, location or edition is an
 * ordinary case that ends in none, an empty result or a body kind of its own. For the toolbar,
 * toolbarRows picks the groups of each row by width, placeRow wraps one row and writes its
 * origins, and readerToolbarPlacement stacks the rows. The size and origin arrays are indexed by
 * the numeric value of ReaderToolbarGroup, so both must keep that enum's order.
 */
#include "features/reader/models/reader_tab_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/widgets/model/desktop_crud_toolbar_layout.h"

namespace lumenar {

namespace {

// A catalog that carries an error does not count as loaded even when it also has a value, in line
// with readerTabBody, which tests the error first.
bool isLoaded(const AsyncValue<BibleCatalog>& catalog) { return catalog.hasValue() && !catalog.hasError(); }

constexpr double kToolbarGap = 8;
constexpr double kToolbarLineGap = 4;
constexpr double kToolbarRowGap = 4;

using Row = std::vector<ReaderToolbarGroup>;

std::vector<Row> toolbarRows(double width) {
  using G = ReaderToolbarGroup;
  if (width >= kReaderOmniboxOneRowWidth) return {{G::previous, G::field, G::next, G::edition}};
  return {{G::field}, {G::previous, G::next}, {G::edition}};
}

// Lays out one wrapping row from `top`, writing its groups' origins; returns
// its height.
double placeRow(const Row& row, const std::array<Size, kReaderToolbarGroups>& groups, double width, double top,
                ReaderToolbarPlacement& placement) {
  // Every line is at least a toolbar line high: wrap as if each group were.
  std::vector<Size> lineSizes;
  for (ReaderToolbarGroup group : row) {
    const Size& size = groups[static_cast<std::size_t>(group)];
    // The raised height serves the wrapping only; the group's real height is used again below to
    // centre it.
    lineSizes.push_back({size.width, std::max(size.height, kReaderOmniboxLineHeight)});
  }
  const DesktopWrapLayout lines = desktopWrapLayout(lineSizes, width, kToolbarGap, kToolbarLineGap,
                                                    DesktopWrapAlign::center);
  for (std::size_t i = 0; i < row.size(); ++i) {
    // The line's height: the tallest of the groups that share its top.
    double lineHeight = 0;
    for (std::size_t j = 0; j < row.size(); ++j) {
      // Groups of one line are recognised by an exactly equal y, so this relies on the layout
      // giving all of them the same one.
      if (lines.origins[j].y == lines.origins[i].y) lineHeight = std::max(lineHeight, lineSizes[j].height);
    }
    const Size& size = groups[static_cast<std::size_t>(row[i])];
    // A group 33 high in a line of 44 moves down by floor(5.5) = 5, a whole number of pixels. The
    // line height includes the group itself, so the shift is never negative.
    placement.origins[static_cast<std::size_t>(row[i])] = {
        lines.origins[i].x, top + lines.origins[i].y + std::floor((lineHeight - size.height) / 2)};
  }
  return lines.size.height;
}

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
  // The null test has to come first, since the canon is dereferenced in the same condition.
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
  // An abbreviation that is set but finds no edition gives none; it does not fall back to the
  // first edition.
  const OrmaxBible* edition = effectiveAbbr ? loaded.byAbbr(*effectiveAbbr) : loaded.firstOrNull();
  return edition != nullptr ? &edition->meta() : nullptr;
}

bool readerShowsEditionSelector(const AsyncValue<BibleCatalog>& catalog) {
  return isLoaded(catalog) && !catalog.value().editionIds().empty();
}

bool readerOmniboxIsOneRow(double tabWidth) {
  // A tab 504 wide leaves 504 − 24 = 480 and gets one row; at 503 the remaining 479 gives three.
  return tabWidth - 2 * kReaderOmniboxSidePadding >= kReaderOmniboxOneRowWidth;
}

ReaderToolbarPlacement readerToolbarPlacement(const std::array<Size, kReaderToolbarGroups>& groups, double width) {
  ReaderToolbarPlacement placement;
  double top = 0;
  for (const Row& row : toolbarRows(width)) {
    // Only the first row starts at 0, because every line is at least 44 high. Three rows of one
    // line each start at 0, 48 and 96 and end at a height of 140.
    if (top > 0) top += kToolbarRowGap;
    top += placeRow(row, groups, width, top, placement);
  }
  placement.height = top;
  return placement;
}

ReaderToolbarWidths readerToolbarWidths(const std::array<Size, kReaderToolbarGroups>& groups) {
  ReaderToolbarWidths widths;
  for (const Size& group : groups) {
    widths.minimum = std::max(widths.minimum, group.width);
    widths.natural += group.width;
  }
  // Four groups have three gaps: widths of 100, 200, 100 and 150 give 550 + 24 = 574. The side
  // padding is not included.
  widths.natural += kToolbarGap * (kReaderToolbarGroups - 1);
  return widths;
}

std::string readerTestamentTitle(const BibleTestament& testament, const AppLocalizations& l10n) {
  if (!testament.name.empty()) return testament.name;
  if (testament.id == "ot") return l10n.readerOldTestament();
  if (testament.id == "nt") return l10n.readerNewTestament();
  return testament.id;
}

}  // namespace lumenar
