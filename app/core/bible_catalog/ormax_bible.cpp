#include "core/bible_catalog/ormax_bible.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <functional>
#include <mutex>

#include "core/bible_catalog/bible_body_v2.h"
#include "core/bible_catalog/verse_key.h"
#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_text.h"
#include "core/base/prefault.h"
#include "core/base/utf16.h"

namespace lumenar {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAsciiTrimSpace(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }

// Nearly every line starts with a digit or a letter: no need to decode it.
bool isBlank(std::string_view line) {
  if (line.empty()) return true;
  const auto first = static_cast<unsigned char>(line.front());
  if (first < 0x80 && !isAsciiTrimSpace(first)) return false;
  return trimOrmaxText(line).empty();
}

// The length of the reference when the line opens a verse: three runs of
// ASCII digits joined by ":", at the very start of the line, followed by one
// white-space character (the trim set without U+0085) or by the end of the
// line; 0 otherwise. `separator` receives the byte length of that character.
std::size_t verseReferenceLength(std::string_view line, std::size_t& separator) {
  std::size_t i = 0;
  for (int run = 0; run < 3; ++run) {
    if (run > 0) {
      if (i >= line.size() || line[i] != ':') return 0;
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && isDigit(line[i])) ++i;
    if (i == start) return 0;
  }
  if (i == line.size()) {
    separator = 0;
    return i;
  }
  const auto ascii = static_cast<unsigned char>(line[i]);
  if (ascii < 0x80) {
    if (!isAsciiTrimSpace(ascii)) return 0;
    separator = 1;
    return i;
  }
  std::size_t next = i;
  const auto c = decodeUtf8At(line, next);
  if (!c || *c == 0x85 || !isTrimSpace(*c)) return 0;
  separator = next - i;
  return i;
}


// The three numbers of a reference that verseReferenceLength accepted, when
// each fits in 64 bits.
bool readReferenceNumbers(std::string_view reference, std::int64_t (&numbers)[3]) {
  const char* p = reference.data();
  const char* end = p + reference.size();
  for (int k = 0; k < 3; ++k) {
    if (k > 0) ++p;  // the ":"
    const auto r = std::from_chars(p, end, numbers[k]);
    if (r.ec != std::errc()) return false;
    p = r.ptr;
  }
  return p == end;
}

bool isAscii(std::string_view text) {
  std::size_t i = 0;
  std::uint64_t high = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    high |= word;
  }
  for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
  return (high & 0x8080808080808080ULL) == 0;
}

// Appends the verse that Verse::parseMultiLine builds from the collected
// text. Most verses hold no markup ("{": paragraph marks and notes) and no
// literal line break ("\\"): those are built here with one conversion, and
// ASCII ones without decoding. Any other text, and a reference number beyond
// 64 bits (whose error parseMultiLine names), goes through parseMultiLine.
void appendVerse(std::vector<Verse>& verses, std::string_view collected, std::string_view reference) {
  const bool plain = !std::memchr(collected.data(), '{', collected.size()) &&
                     !std::memchr(collected.data(), '\\', collected.size());
  std::int64_t numbers[3];
  if (!plain || !readReferenceNumbers(reference, numbers)) {
    verses.push_back(Verse::parseMultiLine(utf8ToUtf16(collected), reference));
    return;
  }
  std::u16string text;
  if (isAscii(collected)) {
    // The trim set holds no other ASCII characters than these.
    std::size_t begin = 0;
    std::size_t end = collected.size();
    while (begin < end && isAsciiTrimSpace(static_cast<unsigned char>(collected[begin]))) ++begin;
    while (end > begin && isAsciiTrimSpace(static_cast<unsigned char>(collected[end - 1]))) --end;
    text.resize(end - begin);
    std::copy(collected.begin() + static_cast<std::ptrdiff_t>(begin),
              collected.begin() + static_cast<std::ptrdiff_t>(end), text.begin());
  } else {
    // Trimming before the conversion trims the same characters as trimming
    // after it. Malformed UTF-8 takes the slow path, for the very same error.
    try {
      text = utf8ToUtf16(trimOrmaxText(collected));
    } catch (const FormatException&) {
      verses.push_back(Verse::parseMultiLine(utf8ToUtf16(collected), reference));
      return;
    }
  }
  // Built in place: a verse is large to move.
  Verse& verse = verses.emplace_back();
  verse.book = numbers[0];
  verse.chapter = numbers[1];
  verse.verse = numbers[2];
  verse.text = std::move(text);
}

const PlainMap* optionalMap(const PlainMap& map, std::string_view key, const std::string& label) {
  const PlainValue* v = map.find(key);
  if (!v || v->isNull()) return nullptr;
  if (!v->isMap()) throw OrmaxValueTypeError(label + " must be a Map, got " + plainKindName(*v));
  return &v->asMap();
}

}  // namespace

std::vector<Verse> parseOrmaxBibleV1Content(std::string_view body) {
  std::vector<Verse> verses;
  // Lines that start with a digit bound the verse count; reserving spares
  // the moves of a growing list of a whole edition.
  std::size_t digitLines = !body.empty() && isDigit(body[0]) ? 1 : 0;
  for (const char ending : {'\n', '\r'}) {
    const char* p = body.data();
    const char* const last = body.data() + body.size();
    while (p < last && (p = static_cast<const char*>(std::memchr(p, ending, static_cast<std::size_t>(last - p))))) {
      ++p;
      if (p < last && isDigit(*p)) ++digitLines;
    }
  }
  verses.reserve(digitLines);
  prefaultForWriting(verses.data(), verses.capacity() * sizeof(Verse));

  // Lines are scanned as UTF-8; only each verse's collected text is turned
  // into UTF-16, so a whole edition is never held twice.
  std::string_view reference;
  bool hasReference = false;
  std::string collected;
  auto complete = [&] {
    appendVerse(verses, collected, reference);
    collected.clear();
  };

  std::size_t pos = 0;
  while (pos < body.size()) {
    std::size_t end = pos;
    while (end < body.size() && body[end] != '\n' && body[end] != '\r') ++end;
    const std::string_view line = body.substr(pos, end - pos);
    pos = end;
    if (pos < body.size()) pos += (body[pos] == '\r' && pos + 1 < body.size() && body[pos + 1] == '\n') ? 2 : 1;

    if (isBlank(line)) {
      if (hasReference) collected.push_back('\n');
      continue;
    }
    std::size_t separator = 0;
    if (const std::size_t refLength = verseReferenceLength(line, separator)) {
      if (hasReference && !collected.empty()) complete();
      // A verse whose text is still empty when the next verse opens is
      // dropped; once a blank line has given it a line break it is kept
      // with an empty text.
      collected.clear();
      reference = line.substr(0, refLength);
      hasReference = true;
      collected.append(line.substr(refLength + separator));
      continue;
    }
    // Lines before the first verse line belong to no verse and are dropped.
    if (!hasReference) continue;
    if (!collected.empty()) collected.push_back('\n');
    collected.append(line);
  }
  if (hasReference && !collected.empty()) complete();
  return orderedUniqueVerses(std::move(verses));
}

BibleMeta OrmaxBible::metaFromFrontMatter(const OrmaxReader& reader) {
  const PlainMap* bibleMap = optionalMap(reader.fields(), "bible", "bible");
  const PlainMap* booksMap = optionalMap(reader.fields(), "books", "books");
  return BibleMeta::fromMap(bibleMap ? *bibleMap : PlainMap{}, booksMap ? *booksMap : PlainMap{});
}

namespace {

// What the front matter gives an edition, checked as a whole edition's read
// checks it.
struct BibleFrontMatter {
  BibleMeta meta;
  std::string bodyVersion;
  ExpandedRemapping remapping;
};

BibleFrontMatter readBibleFrontMatter(const OrmaxReader& reader) {
  requireOrmaxType(reader, "bible");
  const PlainValue* version = reader.header().find("version");
  BibleFrontMatter read;
  read.bodyVersion = normalizeOrmaxBodyVersion(version ? *version : PlainValue());
  read.meta = OrmaxBible::metaFromFrontMatter(reader);

  if (read.bodyVersion == "2.0" && (!read.meta.id || trimOrmaxText(*read.meta.id).empty())) {
    throw FormatException("bible.id is required for ormax 2.0");
  }

  if (const PlainMap* versification = optionalMap(reader.fields(), "versification", "versification")) {
    if (const PlainMap* map = optionalMap(*versification, "remapping", "versification.remapping")) {
      read.remapping = VerseMapper::expandRemapping(*map);
    }
    if (const PlainMap* hints = optionalMap(*versification, "mapper_hints", "versification.mapper_hints")) {
      optionalMap(*hints, "splits", "versification.mapper_hints.splits");
    }
  }
  return read;
}

}  // namespace

// The body of an edition made from its front matter: read at most once while
// kept or leased, under one lock, so that concurrent first needs share one
// read. A failed read is not tried again.
class OrmaxBible::LaterBody {
 public:
  explicit LaterBody(BodyReader read) : read_(std::move(read)) {}

  const Body& kept() {
    if (const Body* body = kept_.load(std::memory_order_acquire)) return *body;
    const std::lock_guard lock(mutex_);
    if (!keptOwner_) {
      keptOwner_ = readLocked();
      kept_.store(keptOwner_.get(), std::memory_order_release);
    }
    return *keptOwner_;
  }

  std::shared_ptr<Body> lease() {
    const std::lock_guard lock(mutex_);
    return keptOwner_ ? keptOwner_ : readLocked();
  }

  bool isKept() const { return kept_.load(std::memory_order_acquire) != nullptr; }

  bool wasRead() const {
    const std::lock_guard lock(mutex_);
    return wasRead_;
  }

  std::exception_ptr error() const {
    const std::lock_guard lock(mutex_);
    return error_;
  }

 private:
  static const std::shared_ptr<Body>& emptyBody() {
    static const auto kEmpty = std::make_shared<Body>();
    return kEmpty;
  }

  std::shared_ptr<Body> readLocked() {
    if (std::shared_ptr<Body> lent = lent_.lock()) return lent;
    std::shared_ptr<Body> body = emptyBody();
    if (!error_) {
      try {
        body = read_().body_;
      } catch (...) {
        error_ = std::current_exception();
      }
    }
    wasRead_ = true;
    lent_ = body;
    return body;
  }

  BodyReader read_;
  mutable std::mutex mutex_;
  std::atomic<const Body*> kept_{nullptr};
  std::shared_ptr<Body> keptOwner_;
  std::weak_ptr<Body> lent_;
  bool wasRead_ = false;
  std::exception_ptr error_;
};

OrmaxBible OrmaxBible::fromReader(OrmaxReader reader) {
  BibleFrontMatter front = readBibleFrontMatter(reader);
  auto body = std::make_shared<Body>();
  body->verses = front.bodyVersion == "2.0" ? parseOrmaxBibleV2Content(reader.content()).verses
                                            : parseOrmaxBibleV1Content(reader.content());

  // The body lives on as the verses: an edition is never written back, and
  // the text as read would double what each loaded edition holds.
  reader.setContent({});
  OrmaxBible bible(std::move(reader));
  bible.meta_ = std::move(front.meta);
  bible.bodyVersion_ = std::move(front.bodyVersion);
  body->index = VersificationIndex::build(body->verses, front.remapping);
  for (const Verse& v : body->verses) {
    if (v.book < 0 || v.book >= 9000000000000 || v.chapter < 0 || v.chapter > 999 || v.verse < 0 || v.verse > 999) {
      body->keysAreExact = false;
      break;
    }
  }
  bible.body_ = std::move(body);
  return bible;
}

OrmaxBible OrmaxBible::fromFrontMatter(OrmaxReader frontMatter, BodyReader readBody) {
  BibleFrontMatter front = readBibleFrontMatter(frontMatter);
  frontMatter.setContent({});
  OrmaxBible bible(std::move(frontMatter));
  bible.meta_ = std::move(front.meta);
  bible.bodyVersion_ = std::move(front.bodyVersion);
  bible.later_ = std::make_shared<LaterBody>(std::move(readBody));
  return bible;
}

const OrmaxBible::Body& OrmaxBible::body() const { return later_ ? later_->kept() : *body_; }

bool OrmaxBible::bodyIsLoaded() const { return !later_ || later_->isKept(); }

bool OrmaxBible::bodyWasRead() const { return !later_ || later_->wasRead(); }

std::exception_ptr OrmaxBible::bodyError() const { return later_ ? later_->error() : leasedError_; }

std::shared_ptr<const OrmaxBible> OrmaxBible::leaseBody() const {
  if (bodyIsLoaded()) return std::shared_ptr<const OrmaxBible>(std::shared_ptr<const OrmaxBible>(), this);
  std::shared_ptr<OrmaxBible> lease(new OrmaxBible(reader_));
  lease->meta_ = meta_;
  lease->bodyVersion_ = bodyVersion_;
  lease->body_ = later_->lease();
  lease->leasedError_ = later_->error();
  return lease;
}

std::size_t OrmaxBible::positionOf(std::int64_t verseKey) const {
  const std::vector<Verse>& verses = body().verses;
  const auto it = std::lower_bound(verses.begin(), verses.end(), verseKey,
                                   [](const Verse& v, std::int64_t k) { return v.key() < k; });
  if (it == verses.end() || it->key() != verseKey) return verses.size();
  return static_cast<std::size_t>(it - verses.begin());
}

const Verse* OrmaxBible::getVerseByInternalKey(std::int64_t verseKey) const {
  const std::vector<Verse>& verses = body().verses;
  const std::size_t p = positionOf(verseKey);
  return p < verses.size() ? &verses[p] : nullptr;
}

const Verse* OrmaxBible::getVerseByReference(std::int64_t book, std::int64_t chapter, std::int64_t verse) const {
  return getVerseByInternalKey(verseKeyOf(book, chapter, verse));
}

const Verse* OrmaxBible::getVerse(std::string_view reference) const {
  const auto ref = parseVerseReference(reference);
  return ref ? getVerseByInternalKey(ref->key()) : nullptr;
}

std::vector<const Verse*> OrmaxBible::getVerses(std::int64_t book, std::int64_t chapter) const {
  const Body& body = this->body();
  const std::vector<Verse>& verses = body.verses;
  std::vector<const Verse*> out;
  if (body.keysAreExact) {
    if (book < 0 || book >= 9000000000000 || chapter < 0 || chapter > 999) return out;
    const std::int64_t first = verseKeyOf(book, chapter, 0);
    auto it = std::lower_bound(verses.begin(), verses.end(), first,
                               [](const Verse& v, std::int64_t k) { return v.key() < k; });
    for (; it != verses.end() && it->book == book && it->chapter == chapter; ++it) out.push_back(&*it);
    return out;
  }
  for (const Verse& v : verses)
    if (v.book == book && v.chapter == chapter) out.push_back(&v);
  std::stable_sort(out.begin(), out.end(), [](const Verse* a, const Verse* b) { return a->verse < b->verse; });
  return out;
}

std::vector<std::int64_t> OrmaxBible::unifiedKeysForVerse(const Verse& verse) const {
  const Body& body = this->body();
  // A verse of this very edition is found by its place; one of a copy or a
  // caller's own is looked up by its key.
  const bool own = !body.verses.empty() && std::less_equal<const Verse*>()(body.verses.data(), &verse) &&
                   std::less<const Verse*>()(&verse, body.verses.data() + body.verses.size());
  const std::size_t p = own ? static_cast<std::size_t>(&verse - body.verses.data()) : positionOf(verse.key());
  if (p == body.verses.size()) return {verse.key()};
  const auto keys = body.index.unifiedKeysAt(p);
  return {keys.begin(), keys.end()};
}

std::vector<const Verse*> OrmaxBible::versesCoveringUKey(std::int64_t unifiedKey) const {
  const Body& body = this->body();
  std::vector<const Verse*> out;
  for (std::size_t p : body.index.positionsCovering(unifiedKey)) out.push_back(&body.verses[p]);
  return out;
}

const Verse* OrmaxBible::getVerseByUKey(std::int64_t unifiedKey) const {
  const Body& body = this->body();
  const auto positions = body.index.positionsCovering(unifiedKey);
  return positions.empty() ? nullptr : &body.verses[positions.front()];
}

bool OrmaxBible::mergeVerseNotes(std::int64_t verseKey, const VerseNotes& notes,
                                 std::span<const ScriptureNote> pairedNotes) {
  if (later_) return false;
  const std::size_t p = positionOf(verseKey);
  if (p == body_->verses.size()) return false;
  // Copies share the body as read: the one merged into gets its own.
  if (body_.use_count() > 1) body_ = std::make_shared<Body>(*body_);
  Verse& verse = body_->verses[p];
  const bool paired = !verse.scriptureNotes.empty() && verse.scriptureNotes.size() == verse.notes.size() &&
                      pairedNotes.size() == notes.size();
  std::size_t i = 0;
  for (const auto& [noteKey, text] : notes) {
    // A plain reference: clang 14 cannot capture a structured binding.
    const auto& key = noteKey;
    if (paired) {
      const auto& entries = verse.notes.entries();
      const auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
      if (at == entries.end()) {
        verse.scriptureNotes.push_back(pairedNotes[i]);
      } else {
        verse.scriptureNotes[static_cast<std::size_t>(at - entries.begin())] = pairedNotes[i];
      }
    }
    verse.notes.set(key, text);
    ++i;
  }
  return true;
}

}  // namespace lumenar
