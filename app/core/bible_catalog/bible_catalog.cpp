#include "core/bible_catalog/bible_catalog.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "core/base/background_threads.h"
#include "core/base/freed_memory.h"
#include "core/base/utf16.h"
#include "core/bible_catalog/bible_books_document.h"
#include "core/bible_catalog/bible_notes_document.h"
#include "core/bible_catalog/ormax_document_type.h"
#include "core/bible_catalog/verse_key.h"
#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_reader.h"
#include "core/ormax/ormax_text.h"
#include "core/reader/note_placement.h"
#include "core/state/loop_task.h"
#include "core/state/state_error.h"

namespace lumenar {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kClassifyFailed = "Failed to classify ormax at ";
constexpr std::string_view kListingFailed = "Failed to read bibles directory at ";
constexpr std::string_view kBooksFailed = "Failed to load bible-books at ";
constexpr std::string_view kBibleFailed = "Failed to load Bible at ";
constexpr std::string_view kNotesFailed = "Failed to load bible-notes at ";

constexpr std::string_view kBooksPrefix = "bible-books.";
constexpr std::string_view kOrmaxSuffix = ".ormax";

BibleCatalogLoadIssue issueAt(std::string_view prefix, std::string_view path) {
  std::string message;
  message.reserve(prefix.size() + path.size() + 2);
  message.append(prefix);
  message.push_back('"');
  message.append(path);
  message.push_back('"');
  return BibleCatalogLoadIssue{std::move(message)};
}

// Appends the UTF-16 code units of the code point at `pos` (advancing it);
// a malformed byte counts as one unit of its own value.
int nextUnits(std::string_view text, std::size_t& pos, char16_t units[2]) {
  const std::size_t at = pos;
  const auto c = decodeUtf8At(text, pos);
  if (!c) {
    units[0] = static_cast<unsigned char>(text[at]);
    return 1;
  }
  if (*c < 0x10000) {
    units[0] = static_cast<char16_t>(*c);
    return 1;
  }
  const char32_t v = *c - 0x10000;
  units[0] = static_cast<char16_t>(0xD800 + (v >> 10));
  units[1] = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
  return 2;
}

// Plain text order of paths, by UTF-16 code units as every text comparison
// of the system: it differs from byte order only past U+FFFF.
bool codeUnitLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  char16_t ua[2];
  char16_t ub[2];
  int na = 0;
  int nb = 0;
  int ka = 0;
  int kb = 0;
  for (;;) {
    if (ka == na) {
      if (i == a.size()) return j < b.size() || kb < nb;
      // ASCII needs no decoding, and it is nearly every character of a path.
      if (static_cast<unsigned char>(a[i]) < 0x80) {
        ua[0] = static_cast<unsigned char>(a[i++]);
        na = 1;
      } else {
        na = nextUnits(a, i, ua);
      }
      ka = 0;
    }
    if (kb == nb) {
      if (j == b.size()) return false;
      if (static_cast<unsigned char>(b[j]) < 0x80) {
        ub[0] = static_cast<unsigned char>(b[j++]);
        nb = 1;
      } else {
        nb = nextUnits(b, j, ub);
      }
      kb = 0;
    }
    if (ua[ka] != ub[kb]) return ua[ka] < ub[kb];
    ++ka;
    ++kb;
  }
}

// A scripture note whose popover reads as noteRunsFromLegacyMarkup reads the
// text: plain pieces as body text, added words in the added style.
ScriptureNote scriptureNoteShowingLegacyText(std::u16string_view text) {
  ScriptureNote note;
  for (NoteDisplayRun& run : noteRunsFromLegacyMarkup(text)) {
    const bool added = !run.styles.empty() && run.styles.front() == "add";
    note.segments.push_back(NoteSegment{added ? "fq" : "ft", {}, std::move(run.text)});
  }
  return note;
}

// Editions are most of a load and each file parses on its own, so a few
// are read at once; more threads would only share the same disk.
constexpr std::size_t kMaxReadingThreads = 4;

// Calls `work` with every index below `count`, on up to kMaxReadingThreads
// threads (this one among them). When no thread can be started the work is
// done here, one after another. A quit leaves the indexes not yet begun
// undone, so that it never waits for a whole folder.
template <class Work>
void forEachOnThreads(std::size_t count, const Work& work) {
  std::atomic<std::size_t> next{0};
  const auto doRemaining = [&] {
    for (std::size_t i = next++; i < count && !backgroundThreads().stopRequested(); i = next++) work(i);
  };
  std::vector<std::thread> helpers;
  const std::size_t helperCount = std::min(count, kMaxReadingThreads) - (count == 0 ? 0 : 1);
  for (std::size_t i = 0; i < helperCount; ++i) {
    try {
      helpers.emplace_back(doRemaining);
    } catch (const std::system_error&) {
      break;
    }
  }
  doRemaining();
  for (std::thread& helper : helpers) helper.join();
}

// What reading one file gave: its document, or the error it threw.
template <class T>
struct FileRead {
  std::optional<T> document;
  std::exception_ptr error;
};

// Reads every path with `read` (see forEachOnThreads); the results keep the
// order of the paths.
template <class T, class Read>
std::vector<FileRead<T>> readFiles(const std::vector<std::string>& paths, const Read& read) {
  std::vector<FileRead<T>> results(paths.size());
  forEachOnThreads(paths.size(), [&](std::size_t i) {
    try {
      results[i].document.emplace(read(paths[i]));
    } catch (...) {
      results[i].error = std::current_exception();
    }
  });
  return results;
}

// The note sets of the folder by the edition key they name, in path order.
using NoteSetsByKey = std::map<std::string, std::vector<std::shared_ptr<const OrmaxBibleNotes>>, std::less<>>;

void mergeNoteSet(OrmaxBible& bible, const OrmaxBibleNotes& set) {
  for (const BibleNote& note : set.notes()) {
    const std::int64_t key = verseKeyOf(note.book, note.chapter, note.verse);
    // Notes of verses the edition lacks are dropped.
    const Verse* verse = bible.getVerseByInternalKey(key);
    if (!verse) continue;
    // A version-2.0 verse with footnotes draws their popovers from its
    // scripture notes, paired one to one with its notes; each merged note
    // brings a scripture note that shows as its own text would.
    std::vector<ScriptureNote> paired;
    if (!verse->scriptureNotes.empty()) {
      for (const auto& entry : note.notes) paired.push_back(scriptureNoteShowingLegacyText(entry.second));
    }
    bible.mergeVerseNotes(key, note.notes, paired);
  }
}

// The whole edition document at `path` with its note sets merged in. The
// file must still hold the edition its front matter named.
OrmaxBible readWholeEdition(const std::string& path, const std::string& editionKey,
                            const std::shared_ptr<const NoteSetsByKey>& notes) {
  OrmaxBible bible = OrmaxBible::fromReader(OrmaxReader::fromFile(path));
  if (bible.meta().editionKey() != editionKey) throw FormatException("The edition changed while it was read");
  if (const auto sets = notes->find(editionKey); sets != notes->end()) {
    for (const auto& set : sets->second) mergeNoteSet(bible, *set);
  }
  return bible;
}

// The edition of the file's front matter, its body read from the file when
// first needed.
OrmaxBible editionFromFrontMatter(const std::string& path, const std::shared_ptr<const NoteSetsByKey>& notes) {
  const std::string prefix = readOrmaxFrontMatterPrefix(path);
  requireValidUtf8(prefix);
  OrmaxReader reader = OrmaxReader::parse(prefix);
  std::string key = OrmaxBible::metaFromFrontMatter(reader).editionKey();
  return OrmaxBible::fromFrontMatter(std::move(reader), [path, key = std::move(key), notes] {
    return readWholeEdition(path, key, notes);
  });
}

void sortPaths(std::vector<std::string>& paths) { std::stable_sort(paths.begin(), paths.end(), codeUnitLess); }

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// An edition with the lists derived from it in one catalog, each computed
// once on first request. call_once keeps concurrent readers of one catalog
// safe. The edition itself is shared with every catalog made from its load.
struct BibleCatalog::Edition {
  explicit Edition(std::shared_ptr<const OrmaxBible> b) : shared(std::move(b)), bible(*shared) {}

  std::shared_ptr<const OrmaxBible> shared;
  const OrmaxBible& bible;

  mutable std::once_flag bookTableOnce;
  mutable std::vector<BibleBook> bookTable;
  mutable std::once_flag effectiveBooksOnce;
  mutable std::vector<BibleBook> effectiveBooks;
  mutable std::once_flag testamentsOnce;
  mutable std::vector<BibleTestament> testaments;
  mutable std::once_flag canonOnce;
  mutable ReadableCanon canon;
};

// What one load read: the catalog is made from it, and made again without
// the editions whose body turned out broken.
struct BibleCatalog::Sources {
  struct EditionFile {
    std::string path;
    // The file's place among the edition files in path order.
    std::size_t order = 0;
    std::shared_ptr<const OrmaxBible> bible;
  };

  // Classification and book tables.
  std::vector<BibleCatalogLoadIssue> earlierIssues;
  // Edition files whose front matter did not read, by their place.
  std::vector<std::pair<std::size_t, BibleCatalogLoadIssue>> editionIssues;
  std::vector<BibleCatalogLoadIssue> noteIssues;
  // Every edition file whose front matter read, in path order, a second one
  // with a key included: it serves the key when the first one's body breaks.
  std::vector<EditionFile> editions;
  BooksByStem booksByStem;
  TestamentsByStem testamentsByStem;
};

struct BibleCatalog::Content {
  std::vector<std::string> editionIds;
  // Parallel to editionIds.
  std::vector<std::unique_ptr<Edition>> editions;
  std::map<std::string, std::size_t, std::less<>> indexByKey;
  // The metadata of every edition in load order, which effective lists read.
  std::vector<const BibleMeta*> metas;
  BooksByStem booksByStem;
  TestamentsByStem testamentsByStem;
  std::vector<BibleCatalogLoadIssue> loadIssues;
  // None for the empty catalog.
  std::shared_ptr<const Sources> sources;
};

// The catalog of what a load read, as far as its bodies are known now: an
// edition whose body failed to read gives an issue in its place and leaves
// its key to the next file of that key.
std::shared_ptr<BibleCatalog::Content> BibleCatalog::contentOf(const std::shared_ptr<const Sources>& sources) {
  auto content = std::make_shared<BibleCatalog::Content>();
  content->sources = sources;
  content->booksByStem = sources->booksByStem;
  content->testamentsByStem = sources->testamentsByStem;
  std::vector<std::pair<std::size_t, BibleCatalogLoadIssue>> editionIssues = sources->editionIssues;
  for (const auto& file : sources->editions) {
    if (file.bible->bodyError()) {
      editionIssues.emplace_back(file.order, issueAt(kBibleFailed, file.path));
      continue;
    }
    std::string key = file.bible->meta().editionKey();
    // The first file in path order wins its key; later ones are dropped
    // without an issue.
    if (content->indexByKey.contains(key)) continue;
    content->indexByKey.emplace(key, content->editions.size());
    content->editions.push_back(std::make_unique<BibleCatalog::Edition>(file.bible));
    content->editionIds.push_back(std::move(key));
  }
  std::stable_sort(editionIssues.begin(), editionIssues.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  content->loadIssues = sources->earlierIssues;
  for (auto& [order, issue] : editionIssues) content->loadIssues.push_back(std::move(issue));
  content->loadIssues.insert(content->loadIssues.end(), sources->noteIssues.begin(), sources->noteIssues.end());
  for (const auto& edition : content->editions) content->metas.push_back(&edition->bible.meta());
  return content;
}

// The catalog once every edition file's body was read: the catalog's own
// editions' kept or leased and let go, the files it passes over for a key
// leased (a broken one is an issue all the same). An edition whose body
// breaks may hand its key to a file whose body was only leased, which is
// then kept, so it goes on until nothing is left to read.
std::shared_ptr<BibleCatalog::Content> BibleCatalog::contentWithBodiesRead(
    const std::shared_ptr<const Sources>& sources, bool keepBodies) {
  for (;;) {
    std::shared_ptr<BibleCatalog::Content> content = contentOf(sources);
    std::vector<std::pair<const OrmaxBible*, bool>> unread;
    for (const auto& file : sources->editions) {
      const OrmaxBible& bible = *file.bible;
      const auto served = content->indexByKey.find(bible.meta().editionKey());
      const bool keep = keepBodies && served != content->indexByKey.end() &&
                        content->editions[served->second]->shared == file.bible;
      if (keep ? !bible.bodyIsLoaded() : !bible.bodyWasRead()) unread.emplace_back(&bible, keep);
    }
    if (unread.empty() || backgroundThreads().stopRequested()) return content;
    forEachOnThreads(unread.size(), [&](std::size_t i) {
      const auto [bible, keep] = unread[i];
      if (keep) {
        (void)bible->allVerses();
      } else {
        (void)bible->leaseBody();
      }
    });
  }
}

bool BibleCatalog::sameCatalog(const Content& a, const Content& b) {
  return a.loadIssues == b.loadIssues &&
         std::equal(a.editions.begin(), a.editions.end(), b.editions.begin(), b.editions.end(),
                    [](const auto& x, const auto& y) { return x->shared == y->shared; });
}

// The steps of one load; each file's failure becomes an issue and the next
// file follows.
class BibleCatalog::Loader {
 public:
  explicit Loader(Sources& sources) : sources_(sources) {}

  void run(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    if (!classifyFolder(folder)) return;
    sortPaths(bibles_);
    sortPaths(books_);
    sortPaths(notes_);
    loadBookTables();
    // Bodies read later merge the note sets in, so these come first.
    const std::shared_ptr<const NoteSetsByKey> notes = loadNoteSets();
    loadEditions(notes);
  }

  std::vector<BibleEditionIdentity> identities(const fs::path& folder) {
    std::vector<BibleEditionIdentity> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec) || !classifyFolder(folder)) return out;
    sortPaths(bibles_);
    std::set<std::string, std::less<>> seen;
    for (const std::string& path : bibles_) {
      try {
        const std::string prefix = readOrmaxFrontMatterPrefix(path);
        requireValidUtf8(prefix);
        OrmaxReader reader = OrmaxReader::parse(prefix);
        // A body version the load refuses gives no edition.
        const PlainValue* version = reader.header().find("version");
        normalizeOrmaxBodyVersion(version ? *version : PlainValue());
        const BibleMeta meta = OrmaxBible::metaFromFrontMatter(reader);
        std::string key = meta.editionKey();
        // As in the load, the first file in path order wins its key.
        if (!seen.insert(key).second) continue;
        out.push_back({std::move(key), meta.language});
      } catch (...) {
        continue;
      }
    }
    return out;
  }

 private:
  void issue(std::string_view prefix, std::string_view path) {
    sources_.earlierIssues.push_back(issueAt(prefix, path));
  }

  // False when listing the folder failed: the catalog then keeps only the
  // issues gathered so far.
  bool classifyFolder(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    const fs::directory_iterator end;
    while (!ec && it != end && !backgroundThreads().stopRequested()) {
      classify(*it);
      it.increment(ec);
    }
    if (!ec) return true;
    issue(kListingFailed, folder.string());
    return false;
  }

  void classify(const fs::directory_entry& entry) {
    std::string path = entry.path().string();
    if (!endsWith(path, kOrmaxSuffix)) return;
    // Follows links; folders, links to folders, broken links, and special
    // files such as pipes (which a read would block on) are passed over.
    std::error_code ec;
    if (!entry.is_regular_file(ec) || ec) return;
    std::string type;
    try {
      type = readOrmaxDocumentType(entry.path());
    } catch (...) {
      issue(kClassifyFailed, path);
      return;
    }
    if (type == "bible") {
      bibles_.push_back(std::move(path));
    } else if (type == "bible-books") {
      books_.push_back(std::move(path));
    } else if (type == "bible-notes") {
      notes_.push_back(std::move(path));
    }
  }

  // Book lists and testaments come from one read of each file; a file that
  // fails is reported once and gives its stem neither.
  void loadBookTables() {
    for (const auto& path : books_) {
      const auto stem = bibleBooksStemFromPath(path);
      if (!stem) continue;
      try {
        OrmaxBibleBooks table = OrmaxBibleBooks::fromFile(path);
        if (!table.books().empty()) sources_.booksByStem.emplace_back(*stem, table.books());
        if (!table.testaments().empty()) sources_.testamentsByStem.emplace_back(*stem, table.testaments());
      } catch (...) {
        issue(kBooksFailed, path);
      }
    }
  }

  // Only the front matter is read here; each body is read when it is first
  // needed.
  void loadEditions(const std::shared_ptr<const NoteSetsByKey>& notes) {
    std::vector<FileRead<OrmaxBible>> read = readFiles<OrmaxBible>(
        bibles_, [&notes](const std::string& path) { return editionFromFrontMatter(path, notes); });
    for (std::size_t i = 0; i < bibles_.size(); ++i) {
      if (!read[i].document) {
        sources_.editionIssues.emplace_back(i, issueAt(kBibleFailed, bibles_[i]));
        continue;
      }
      sources_.editions.push_back({bibles_[i], i, std::make_shared<const OrmaxBible>(std::move(*read[i].document))});
    }
  }

  std::shared_ptr<const NoteSetsByKey> loadNoteSets() {
    auto byKey = std::make_shared<NoteSetsByKey>();
    std::vector<FileRead<OrmaxBibleNotes>> read =
        readFiles<OrmaxBibleNotes>(notes_, [](const std::string& path) { return OrmaxBibleNotes::fromFile(path); });
    for (std::size_t i = 0; i < notes_.size(); ++i) {
      if (!read[i].document) {
        sources_.noteIssues.push_back(issueAt(kNotesFailed, notes_[i]));
        continue;
      }
      OrmaxBibleNotes& set = *read[i].document;
      if (set.bibleAbbr().empty()) continue;
      std::string key = set.bibleAbbr();
      (*byKey)[std::move(key)].push_back(std::make_shared<const OrmaxBibleNotes>(std::move(set)));
    }
    return byKey;
  }

  Sources& sources_;
  std::vector<std::string> bibles_;
  std::vector<std::string> books_;
  std::vector<std::string> notes_;
};

BibleCatalog::BibleCatalog() {
  static const auto kEmpty = std::make_shared<const Content>();
  content_ = kEmpty;
}

std::vector<BibleEditionIdentity> BibleCatalog::readEditionIdentities(const fs::path& folder) {
  Sources scratch;
  return Loader(scratch).identities(folder);
}

BibleCatalog BibleCatalog::loadFromBiblesDirectoryNow(const fs::path& folder, BibleBodies bodies) {
  auto sources = std::make_shared<Sources>();
  Loader(*sources).run(folder);
  if (bodies == BibleBodies::readOnFirstUse) return BibleCatalog(contentOf(sources));
  return BibleCatalog(contentWithBodiesRead(sources, true));
}

Task<BibleCatalog> BibleCatalog::loadFromBiblesDirectory(EventLoop& loop, std::string folder, BibleBodies bodies) {
  auto load = [folder = std::move(folder), bodies] {
    BibleCatalog catalog = loadFromBiblesDirectoryNow(folder, bodies);
    // Files' texts and bodies read and dropped on short-lived threads.
    releaseFreedMemory();
    return catalog;
  };
  return runOffLoop(loop, std::move(load));
}

std::optional<BibleCatalog> BibleCatalog::withoutBrokenBodies() const {
  if (!content_->sources) return std::nullopt;
  std::shared_ptr<const Content> checked = contentWithBodiesRead(content_->sources, false);
  // Also after bodies leased elsewhere (the search cache pass) and let go.
  releaseFreedMemory();
  if (sameCatalog(*checked, *content_)) return std::nullopt;
  return BibleCatalog(std::move(checked));
}

bool BibleCatalog::sharesContentWith(const BibleCatalog& other) const { return content_ == other.content_; }

const BibleCatalog::Edition* BibleCatalog::find(std::string_view editionKey) const {
  const auto it = content_->indexByKey.find(editionKey);
  return it == content_->indexByKey.end() ? nullptr : content_->editions[it->second].get();
}

const std::vector<std::string>& BibleCatalog::editionIds() const { return content_->editionIds; }
const BooksByStem& BibleCatalog::booksByStem() const { return content_->booksByStem; }
const TestamentsByStem& BibleCatalog::testamentsByStem() const { return content_->testamentsByStem; }
const std::vector<BibleCatalogLoadIssue>& BibleCatalog::loadIssues() const { return content_->loadIssues; }

const OrmaxBible* BibleCatalog::byAbbr(std::string_view editionKey) const {
  const Edition* edition = find(editionKey);
  return edition ? &edition->bible : nullptr;
}

std::vector<std::pair<std::string, const OrmaxBible*>> BibleCatalog::biblesByKey() const {
  std::vector<std::pair<std::string, const OrmaxBible*>> out;
  const auto& editions = content_->editions;
  out.reserve(editions.size());
  for (std::size_t i = 0; i < editions.size(); ++i) out.emplace_back(content_->editionIds[i], &editions[i]->bible);
  return out;
}

const OrmaxBible* BibleCatalog::firstOrNull() const {
  return content_->editions.empty() ? nullptr : &content_->editions.front()->bible;
}

const std::vector<BibleBook>& BibleCatalog::bookTableFor(std::string_view editionKey) const {
  static const std::vector<BibleBook> kNone;
  const Edition* edition = find(editionKey);
  if (!edition) return kNone;
  std::call_once(edition->bookTableOnce,
                 [&] { edition->bookTable = editionBookTable(edition->bible.meta(), content_->booksByStem); });
  return edition->bookTable;
}

const std::vector<BibleBook>& BibleCatalog::effectiveBooksFor(std::string_view editionKey) const {
  static const std::vector<BibleBook> kNone;
  const Edition* edition = find(editionKey);
  if (!edition) return kNone;
  std::call_once(edition->effectiveBooksOnce, [&] {
    edition->effectiveBooks = editionEffectiveBooks(edition->bible.meta(), content_->metas, content_->booksByStem);
  });
  return edition->effectiveBooks;
}

const std::vector<BibleTestament>& BibleCatalog::testamentsForEdition(std::string_view editionKey) const {
  static const std::vector<BibleTestament> kNone;
  const Edition* edition = find(editionKey);
  if (!edition) return kNone;
  std::call_once(edition->testamentsOnce, [&] {
    const BibleMeta& meta = edition->bible.meta();
    edition->testaments = stackedTestamentsForEdition(meta.editionKey(), meta.language, content_->testamentsByStem);
  });
  return edition->testaments;
}

const ReadableCanon& BibleCatalog::readableCanonFor(std::string_view editionKey) const {
  const Edition* edition = find(editionKey);
  if (!edition) return ReadableCanon::empty();
  const auto& table = bookTableFor(editionKey);
  const auto& testaments = testamentsForEdition(editionKey);
  std::call_once(edition->canonOnce,
                 [&] { edition->canon = lumenar::readableCanonFor(edition->bible, table, testaments); });
  return edition->canon;
}

std::optional<std::string> bibleBooksStemFromPath(std::string_view path) {
  std::size_t slash = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i] == '/' || path[i] == '\\') slash = i;
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() < kBooksPrefix.size() + kOrmaxSuffix.size()) return std::nullopt;
  if (!name.starts_with(kBooksPrefix) || !name.ends_with(kOrmaxSuffix)) return std::nullopt;
  return std::string(name.substr(kBooksPrefix.size(), name.size() - kBooksPrefix.size() - kOrmaxSuffix.size()));
}

std::string describeBibleCatalogLoadError(const std::exception_ptr& error) { return describeError(error); }

}  // namespace lumenar
