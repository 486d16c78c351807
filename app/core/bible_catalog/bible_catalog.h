#pragma once

// The loaded content of the data root's bibles folder: every edition by its
// edition key, the shared book tables and testaments of the "bible-books"
// files by file stem, and the problems met while loading. A bad file becomes
// a load issue and the other files stay available; the load as a whole does
// not fail because of one.
//
// A catalog never changes once loaded, so any number of readers on any
// thread may use it, and copies share one loaded content. The lists derived
// from it per edition (book table, effective book list, testaments, readable
// canon) are computed on first request, once, and kept with that content; so
// is an edition's body when the load left it to its first use.

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/book_table_stack.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/reader/readable_canon.h"
#include "core/state/task.h"

namespace lumenar {

class EventLoop;

// One document that could not be classified or loaded: a fixed English
// prefix and the file's path between double quotes, nothing of the error.
struct BibleCatalogLoadIssue {
  std::string message{};

  bool operator==(const BibleCatalogLoadIssue&) const = default;
};

// What the edition rule needs of an edition: its key and language.
struct BibleEditionIdentity {
  std::string key;
  std::string language;

  bool operator==(const BibleEditionIdentity&) const = default;
};

// When a load reads the editions' bodies. Read on first use, the load reads
// every front matter, book table and note set, and each edition's body only
// when something first needs it (OrmaxBible::fromFrontMatter): an edition
// whose body turns out broken then stays listed, with no verses, until
// withoutBrokenBodies gives the catalog without it.
enum class BibleBodies { readAtLoad, readOnFirstUse };

class BibleCatalog {
 public:
  // The empty catalog.
  BibleCatalog();

  // Loads the folder away from the loop thread where the loop can
  // (EventLoop::runOffLoop; a hand-driven loop reads it on a later turn) and
  // completes on the loop with the catalog. A missing folder gives the empty
  // catalog; it is never created here.
  static Task<BibleCatalog> loadFromBiblesDirectory(EventLoop& loop, std::string folder,
                                                    BibleBodies bodies = BibleBodies::readAtLoad);
  // The same load, at once.
  static BibleCatalog loadFromBiblesDirectoryNow(const std::filesystem::path& folder,
                                                 BibleBodies bodies = BibleBodies::readAtLoad);

  // Reads, at once and on a few threads, every edition file's body that
  // nothing has read yet (those passed over for their key too), keeping none
  // of them; the bodies loaded already stay loaded. Gives the catalog as a
  // load that read its bodies would have given it, when that differs: the
  // editions whose body broke left out, each with its load issue in its
  // place, and another file of the same key serving it instead. None when
  // every body read. Its editions are this catalog's own, sharing what they
  // loaded. Off the loop only: it blocks.
  std::optional<BibleCatalog> withoutBrokenBodies() const;

  // True for copies of one loaded catalog.
  bool sharesContentWith(const BibleCatalog& other) const;

  // The editions the folder's catalog would hold, in its order, from the
  // edition files' front matter alone: a few milliseconds, where the whole
  // load takes a tenth of a second. A file whose front matter does not read
  // is left out (the load would report it); so is one whose body turns out
  // broken only in the full load.
  static std::vector<BibleEditionIdentity> readEditionIdentities(const std::filesystem::path& folder);

  // The edition of that key (exact, case-sensitive), or nullptr.
  const OrmaxBible* byAbbr(std::string_view editionKey) const;
  // The edition keys in load order (edition files in sorted path order, a
  // second file with a key already loaded dropped).
  const std::vector<std::string>& editionIds() const;
  // Every edition with its key, in load order.
  std::vector<std::pair<std::string, const OrmaxBible*>> biblesByKey() const;
  // The edition of the first key, or nullptr when there is none.
  const OrmaxBible* firstOrNull() const;

  // The non-empty book lists and testament lists of the "bible-books" files
  // by stem, in sorted path order.
  const BooksByStem& booksByStem() const;
  const TestamentsByStem& testamentsByStem() const;

  // In the order they arose: classification, then book tables, editions and
  // note sets, each group in sorted path order.
  const std::vector<BibleCatalogLoadIssue>& loadIssues() const;

  // The edition's book table for reading: its own and stacked shared tables,
  // or the default table when those are empty; empty for an unknown key.
  const std::vector<BibleBook>& bookTableFor(std::string_view editionKey) const;
  // The edition's effective book list for reading what the user types: the
  // 66 default uids with every table merged in; empty for an unknown key.
  const std::vector<BibleBook>& effectiveBooksFor(std::string_view editionKey) const;
  // The testaments of the most specific stacked table that has any; empty
  // for an unknown key.
  const std::vector<BibleTestament>& testamentsForEdition(std::string_view editionKey) const;
  // The readable canon over the book table and testaments; the empty canon
  // for an unknown key.
  const ReadableCanon& readableCanonFor(std::string_view editionKey) const;

  // References and pointers given by the getters above live as long as
  // this catalog or a copy of it.

 private:
  struct Edition;
  struct Sources;
  struct Content;
  class Loader;

  explicit BibleCatalog(std::shared_ptr<const Content> content) : content_(std::move(content)) {}
  const Edition* find(std::string_view editionKey) const;

  static std::shared_ptr<Content> contentOf(const std::shared_ptr<const Sources>& sources);
  static std::shared_ptr<Content> contentWithBodiesRead(const std::shared_ptr<const Sources>& sources,
                                                        bool keepBodies);
  static bool sameCatalog(const Content& a, const Content& b);

  std::shared_ptr<const Content> content_;
};

// The stem of a "bible-books.<stem>.ormax" file name (after the last "/" or
// backslash of the path), or none for any other name: "bible-books..ormax"
// has the empty stem, "bible-books.ormax" none.
std::optional<std::string> bibleBooksStemFromPath(std::string_view path);

// The text of a failed catalog load as screens show it: the error's own
// display form ("FormatException: ...", "Invalid argument(s): ...", a state
// error's message, ...).
std::string describeBibleCatalogLoadError(const std::exception_ptr& error);

}  // namespace lumenar
