#pragma once

// What a reader tab knows, kept in cells keyed by the workspace tab id (the
// standalone reader page uses 0): the edition the user chose in the tab and
// where the tab was last told to stand, and what follows from them (the
// edition shown, its readable canon, the location shown). One more cell holds
// the reader's only preference, whether verse numbers are shown.
//
//   container.set(readerUiEditionAbbrProvider(tab), std::string("KJV"));
//   container.set(readerLocationProvider(tab), ReaderLocation{43, 3, 16});
//   std::optional<ReaderLocation> shown = container.read(readerEffectiveLocationProvider(tab));
//
// Nothing here is saved: a new run starts every tab afresh, and the cells of a
// closed tab simply stay unused (tab ids are never reused).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/reader/readable_canon.h"
#include "core/reader/reader_location.h"
#include "core/state/container.h"

namespace lumenar {

// The workspace tab id (core/workspace); 0 for the standalone page.
using ReaderTabId = int;

// What the tab was last told to show; it may name a book or chapter that the
// edition lacks (the effective location corrects that). None: not navigated
// yet, or the edition was just changed, so the canon's first chapter shows.
inline constexpr auto readerLocationProvider = makeStateFamily<std::optional<ReaderLocation>, ReaderTabId>(
    "readerLocationProvider", [](Ref&, const ReaderTabId&) { return std::optional<ReaderLocation>(); });

// The tab's own edition choice; none follows the defaults. A choice that the
// catalog no longer holds is passed over but kept, and counts again when the
// edition comes back.
inline constexpr auto readerUiEditionAbbrProvider = makeStateFamily<std::optional<std::string>, ReaderTabId>(
    "readerUiEditionAbbrProvider", [](Ref&, const ReaderTabId&) { return std::optional<std::string>(); });

// The edition the tab shows (resolveEditionAbbr of the tab's choice, the saved
// default search edition and the interface language). None while no catalog
// has loaded, after a failed load, or when the catalog holds no edition. A
// reload after a module change keeps the catalog it replaces until it is done,
// so the tab goes on showing its chapter meanwhile.
std::optional<std::string> computeReaderEffectiveEditionAbbr(Ref& ref, const ReaderTabId& tab);
inline constexpr auto readerEffectiveEditionAbbrProvider = makeFamily<std::optional<std::string>, ReaderTabId>(
    "readerEffectiveEditionAbbrProvider", &computeReaderEffectiveEditionAbbr);

// The readable canon of the tab's edition, shared with the catalog that holds
// it (an empty canon for an edition the catalog lacks); null while there is
// no edition.
using ReaderCanonRef = std::shared_ptr<const ReadableCanon>;
ReaderCanonRef computeReaderCanon(Ref& ref, const ReaderTabId& tab);
inline constexpr auto readerCanonProvider = makeFamily<ReaderCanonRef, ReaderTabId>("readerCanonProvider",
                                                                                    &computeReaderCanon);

// Always a present book and chapter of the canon: the canon's first chapter
// while the tab has no location, else the location clamped to the canon (its
// verse kept). None without a canon or when the canon holds no book.
std::optional<ReaderLocation> computeReaderEffectiveLocation(Ref& ref, const ReaderTabId& tab);
inline constexpr auto readerEffectiveLocationProvider = makeFamily<std::optional<ReaderLocation>, ReaderTabId>(
    "readerEffectiveLocationProvider", &computeReaderEffectiveLocation);

// The location a typed passage names in the tab's edition ("John 3:16",
// "#Jn 3", "Ps 23"), read as a typed-reference search reads it: the edition's
// effective book list, the separators of the stored reference profiles
// ordered for the edition's language. The first verse named, clamped to the
// canon; a chapter without verse gives its first verse. None when the text
// names nothing the edition has, or while the tab has no edition or canon.
// Reads the cells without watching them.
std::optional<ReaderLocation> resolveReaderLocationInput(Container& container, ReaderTabId tab, std::string_view text);

// Whether the raised verse numbers are shown in every reader tab, stored as a
// boolean under "reader.showVerseNumbers" (missing or not a boolean: true).
// Readers take a cell without a value as true (readerShowVerseNumbers).
class ReaderShowVerseNumbersNotifier : public AsyncNotifier<bool> {
 public:
  Task<bool> build() override;
  // Stores the opposite of the current flag (waiting for the first value when
  // there is none yet) and then publishes it.
  Task<void> toggle();
  // Writes the flag through the preferences store and only then publishes it.
  // A failed write ends the task with the store's error and keeps the flag.
  Task<void> setShowVerseNumbers(bool show);

 private:
  void store(bool show);
};

inline constexpr auto readerShowVerseNumbersProvider =
    makeNotifierProvider<ReaderShowVerseNumbersNotifier>("readerShowVerseNumbersProvider");

// The flag as screens use it: true until the first value arrives and after an
// error.
bool readerShowVerseNumbers(const AsyncValue<bool>& value);

}  // namespace lumenar
