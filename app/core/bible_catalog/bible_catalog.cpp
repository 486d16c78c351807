#include "core/bible_catalog/bible_catalog.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "core/base/background_threads.h"
#include "core/base/utf16.h"
#include "core/bible_catalog/bible_books_document.h"
#include "core/bible_catalog/bible_notes_document.h"
#include "core/bible_catalog/ormax_document_type.h"
#include "core/bible_catalog/verse_key.h"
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

// What reading one file gave: its document, or the error it threw.
template <class T>
struct FileRead {
  std::optional<T> document;
  std::exception_ptr error;
};

// Reads every path with `read`, on up to kMaxReadingThreads threads (this
// one among them); the results keep the order of the paths. When no thread
// can be started the files are read here, one after another. A quit leaves
// the files not yet begun unread, so that it never waits for a whole folder.
template <class T, class Read>
std::vector<FileRead<T>> readFiles(const std::vector<std::string>& paths, const Read& read) {
  std::vector<FileRead<T>> results(paths.size());
  std::atomic<std::size_t> next{0};
  const auto readRemaining = [&] {
    for (std::size_t i = next++; i < paths.size() && !backgroundThreads().stopRequested(); i = next++) {
      try {
        results[i].document.emplace(read(paths[i]));
      } catch (...) {
        results[i].error = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  const std::size_t helperCount = std::min(paths.size(), kMaxReadingThreads) - (paths.empty() ? 0 : 1);
  for (std::size_t i = 0; i < helperCount; ++i) {
    try {
      helpers.emplace_back(readRemaining);
    } catch (const std::system_error&) {
      break;
    }
  }
  readRemaining();
  for (std::thread& helper : helpers) helper.join();
  return results;
}

void sortPaths(std::vector<std::string>& paths) { std::stable_sort(paths.begin(), paths.end(), codeUnitLess); }

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// An edition with the lists derived from it, each computed once on first
// request. call_once keeps concurrent readers of one catalog safe.
struct BibleCatalog::Edition {
  explicit Edition(OrmaxBible b) : bible(std::move(b)) {}

  OrmaxBible bible;

  mutable std::once_flag bookTableOnce;
  mutable std::vector<BibleBook> bookTable;
  mutable std::once_flag effectiveBooksOnce;
  mutable std::vector<BibleBook> effectiveBooks;
  mutable std::once_flag testamentsOnce;
  mutable std::vector<BibleTestament> testaments;
  mutable std::once_flag canonOnce;
  mutable ReadableCanon canon;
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
};

// The steps of one load; each file's failure becomes an issue and the next
// file follows.
class BibleCatalog::Loader {
 public:
  explicit Loader(Content& catalog) : catalog_(catalog) {}

  void run(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    if (!classifyFolder(folder)) return;
    sortPaths(bibles_);
    sortPaths(books_);
    sortPaths(notes_);
    loadBookTables();
    loadEditions();
    loadNoteSets();
    for (const auto& edition : catalog_.editions) catalog_.metas.push_back(&edition->bible.meta());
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
  void issue(std::string_view prefix, std::string_view path) { catalog_.loadIssues.push_back(issueAt(prefix, path)); }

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
        if (!table.books().empty()) catalog_.booksByStem.emplace_back(*stem, table.books());
        if (!table.testaments().empty()) catalog_.testamentsByStem.emplace_back(*stem, table.testaments());
      } catch (...) {
        issue(kBooksFailed, path);
      }
    }
  }

  void loadEditions() {
    std::vector<FileRead<OrmaxBible>> read = readFiles<OrmaxBible>(
        bibles_, [](const std::string& path) { return OrmaxBible::fromReader(OrmaxReader::fromFile(path)); });
    for (std::size_t i = 0; i < bibles_.size(); ++i) {
      if (!read[i].document) {
        issue(kBibleFailed, bibles_[i]);
        continue;
      }
      OrmaxBible& bible = *read[i].document;
      std::string key = bible.meta().editionKey();
      // The first file in path order wins its key; later ones are dropped
      // without an issue.
      if (catalog_.indexByKey.contains(key)) continue;
      catalog_.indexByKey.emplace(key, catalog_.editions.size());
      catalog_.editions.push_back(std::make_unique<Edition>(std::move(bible)));
      catalog_.editionIds.push_back(std::move(key));
    }
  }

  void loadNoteSets() {
    const std::vector<FileRead<OrmaxBibleNotes>> read =
        readFiles<OrmaxBibleNotes>(notes_, [](const std::string& path) { return OrmaxBibleNotes::fromFile(path); });
    for (std::size_t i = 0; i < notes_.size(); ++i) {
      const std::string& path = notes_[i];
      try {
        if (read[i].error) std::rethrow_exception(read[i].error);
        const OrmaxBibleNotes& set = *read[i].document;
        if (set.bibleAbbr().empty()) continue;
        const auto it = catalog_.indexByKey.find(set.bibleAbbr());
        if (it == catalog_.indexByKey.end()) continue;
        OrmaxBible& bible = catalog_.editions[it->second]->bible;
        for (const BibleNote& note : set.notes()) {
          const std::int64_t key = verseKeyOf(note.book, note.chapter, note.verse);
          // Notes of verses the edition lacks are dropped.
          const Verse* verse = bible.getVerseByInternalKey(key);
          if (!verse) continue;
          // A version-2.0 verse with footnotes draws their popovers from its
          // scripture notes, paired one to one with its notes; each merged
          // note brings a scripture note that shows as its own text would.
          std::vector<ScriptureNote> paired;
          if (!verse->scriptureNotes.empty()) {
            for (const auto& entry : note.notes) paired.push_back(scriptureNoteShowingLegacyText(entry.second));
          }
          bible.mergeVerseNotes(key, note.notes, paired);
        }
      } catch (...) {
        issue(kNotesFailed, path);
      }
    }
  }

  Content& catalog_;
  std::vector<std::string> bibles_;
  std::vector<std::string> books_;
  std::vector<std::string> notes_;
};

BibleCatalog::BibleCatalog() {
  static const auto kEmpty = std::make_shared<const Content>();
  content_ = kEmpty;
}

std::vector<BibleEditionIdentity> BibleCatalog::readEditionIdentities(const fs::path& folder) {
  Content scratch;
  return Loader(scratch).identities(folder);
}

BibleCatalog BibleCatalog::loadFromBiblesDirectoryNow(const fs::path& folder) {
  auto content = std::make_shared<Content>();
  Loader(*content).run(folder);
  return BibleCatalog(std::move(content));
}

Task<BibleCatalog> BibleCatalog::loadFromBiblesDirectory(EventLoop& loop, std::string folder) {
  auto load = [folder = std::move(folder)] {
    BibleCatalog catalog = loadFromBiblesDirectoryNow(folder);
    // The files' texts, read and parsed on short-lived threads, were freed
    // in pieces the allocator keeps for itself: a load of many editions
    // would otherwise hold their size in memory for the rest of the run.
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
    return catalog;
  };
  return runOffLoop(loop, std::move(load));
}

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
