#pragma once

// The rules that a reader tab's body and toolbar only show: what fills the
// chapter area, the four navigation targets, the passage field's text, the
// tab title, the edition shown by the information button and the toolbar's
// arrangement by width.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/geometry.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/reader/readable_canon.h"
#include "core/reader/reader_location.h"
#include "core/state/async_value.h"
#include "l10n/app_localizations.h"

namespace lumenar {

enum class ReaderTabBodyKind {
  // No catalog yet: a centred progress indicator.
  loading,
  // A centred message.
  catalogFailed,
  noEdition,
  noReadableChapters,
  // The chapter pane at the effective location.
  chapter,
};

struct ReaderTabBody {
  ReaderTabBodyKind kind = ReaderTabBodyKind::loading;
  // The text of the three message kinds.
  std::string message{};

  bool operator==(const ReaderTabBody&) const = default;
};

// The first that applies: loading, the failed load ("Could not load bundled
// Bibles: " and the error's text), no edition, no readable chapter (no
// effective location), the chapter. A catalog that reloads counts as loaded.
ReaderTabBody readerTabBody(const AsyncValue<BibleCatalog>& catalog,
                            const std::optional<ReaderLocation>& effectiveLocation, const AppLocalizations& l10n);

// The toolbar buttons' targets; all none without a canon, a location, or a
// book in the canon. A none target disables its button.
struct ReaderNavigationTargets {
  std::optional<ReaderLocation> previousBook{};
  std::optional<ReaderLocation> previousChapter{};
  std::optional<ReaderLocation> nextChapter{};
  std::optional<ReaderLocation> nextBook{};

  bool operator==(const ReaderNavigationTargets&) const = default;
};

ReaderNavigationTargets readerNavigationTargets(const ReadableCanon* canon,
                                                const std::optional<ReaderLocation>& location);

// The text the passage field takes when the location shown changes (and when
// it is empty and a chapter first shows): the location's label ("John 3");
// none when the field already holds exactly that, or without canon or
// location. The caret then goes after the last character.
std::optional<std::string> readerPassageFieldUpdate(std::string_view fieldText, const ReadableCanon* canon,
                                                    const std::optional<ReaderLocation>& location);

// The workspace tab's title after the location: the label of the location in
// the canon ("Genesis 1"); none for the standalone page (tab 0), which
// renames no tab, and without a canon.
std::optional<std::string> readerTabTitle(int tabId, const ReadableCanon* canon, const ReaderLocation& location);

// The metadata the information button shows: the effective edition's, or the
// first edition's while the tab has none; none while the catalog is not
// loaded or holds no edition.
const BibleMeta* readerInfoButtonMeta(const AsyncValue<BibleCatalog>& catalog,
                                      const std::optional<std::string>& effectiveAbbr);

// The edition selector is built only over a loaded catalog with editions.
bool readerShowsEditionSelector(const AsyncValue<BibleCatalog>& catalog);

// The toolbar in one row of 44 pixels from 480 pixels of width inside its
// padding (12 left and right) on; below that, three rows: the passage field,
// the navigation buttons, the edition group.
inline constexpr double kReaderOmniboxSidePadding = 12;
inline constexpr double kReaderOmniboxOneRowWidth = 480;
inline constexpr double kReaderOmniboxLineHeight = 44;
bool readerOmniboxIsOneRow(double tabWidth);

// The toolbar's four groups, in this order.
enum class ReaderToolbarGroup { previous, field, next, edition };
inline constexpr std::size_t kReaderToolbarGroups = 4;

// Where each group stands at a width inside the padding, given each group's
// natural size, and the height they take. Each row wraps, centred, 8 pixels
// between groups and 4 between lines; a line is at least 44 pixels high
// and its groups are centred in it; rows stand 4 pixels apart. From 480
// pixels on there is one row of all four groups; below, a row of the field,
// one of the previous and next groups, and one of the edition group. A group
// wider than the width keeps its own width.
struct ReaderToolbarPlacement {
  std::array<Point, kReaderToolbarGroups> origins{};
  double height = 0;
  bool operator==(const ReaderToolbarPlacement&) const = default;
};
ReaderToolbarPlacement readerToolbarPlacement(const std::array<Size, kReaderToolbarGroups>& groups, double width);

// What the toolbar asks for: at least its widest group, at best all four on
// one line. Neither depends on the width it is given.
struct ReaderToolbarWidths {
  double minimum = 0;
  double natural = 0;
};
ReaderToolbarWidths readerToolbarWidths(const std::array<Size, kReaderToolbarGroups>& groups);

// The title of a testament in the passage picker: its name, else "Old
// Testament" for "ot", "New Testament" for "nt", else its id.
std::string readerTestamentTitle(const BibleTestament& testament, const AppLocalizations& l10n);

}  // namespace lumenar
