#include "core/bible_catalog/ormax_bible.h"

#include <algorithm>

#include "core/bible_catalog/bible_body_v2.h"
#include "core/bible_catalog/verse_key.h"
#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_text.h"
#include "core/ormax/utf16.h"

namespace lumenar {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The white space that may follow a verse line's reference: the trim set
// without U+0085.
bool isSeparatorSpace(char16_t c) { return c != 0x85 && isTrimSpace(c); }

bool isBlank(std::u16string_view line) { return trimView(line).empty(); }

// The length of the reference when the line opens a verse: three runs of
// ASCII digits joined by ":", at the very start of the line, followed by one
// white-space character or by nothing but the end of the line. 0 otherwise.
std::size_t verseReferenceLength(std::u16string_view line) {
  std::size_t i = 0;
  for (int run = 0; run < 3; ++run) {
    if (run > 0) {
      if (i >= line.size() || line[i] != u':') return 0;
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && isDigit(line[i])) ++i;
    if (i == start) return 0;
  }
  if (i == line.size() || isSeparatorSpace(line[i])) return i;
  return 0;
}

std::string asciiOf(std::u16string_view digits) {
  std::string out;
  out.reserve(digits.size());
  for (char16_t c : digits) out.push_back(static_cast<char>(c));
  return out;
}

// Sorts by verse key; of verses with one key, the last one parsed stays.
std::vector<Verse> orderedUnique(std::vector<Verse> verses) {
  std::stable_sort(verses.begin(), verses.end(), [](const Verse& a, const Verse& b) { return a.key() < b.key(); });
  std::vector<Verse> out;
  out.reserve(verses.size());
  for (std::size_t i = 0; i < verses.size(); ++i) {
    if (i + 1 < verses.size() && verses[i + 1].key() == verses[i].key()) continue;
    out.push_back(std::move(verses[i]));
  }
  return out;
}

const PlainMap* optionalMap(const PlainMap& map, std::string_view key, const std::string& label) {
  const PlainValue* v = map.find(key);
  if (!v || v->isNull()) return nullptr;
  if (!v->isMap()) throw OrmaxValueTypeError(label + " must be a Map, got " + plainKindName(*v));
  return &v->asMap();
}

}  // namespace

std::vector<Verse> parseOrmaxBibleV1Content(std::string_view body) {
  const std::u16string text = utf8ToUtf16(body);
  std::vector<Verse> verses;
  std::u16string reference;
  bool hasReference = false;
  std::u16string collected;

  auto complete = [&] {
    verses.push_back(Verse::parseMultiLine(collected, asciiOf(reference)));
    collected.clear();
  };

  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    const std::u16string_view line(text.data() + pos, end - pos);
    pos = end;
    if (pos < text.size()) pos += (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n') ? 2 : 1;

    if (isBlank(line)) {
      if (hasReference) collected.push_back(u'\n');
      continue;
    }
    if (const std::size_t refLength = verseReferenceLength(line)) {
      if (hasReference && !collected.empty()) complete();
      // A verse whose text is still empty when the next verse opens is
      // dropped; once a blank line has given it a line break it is kept
      // with an empty text.
      collected.clear();
      reference.assign(line.substr(0, refLength));
      hasReference = true;
      if (refLength < line.size()) collected.append(line.substr(refLength + 1));
      continue;
    }
    // Lines before the first verse line belong to no verse and are dropped.
    if (!hasReference) continue;
    if (!collected.empty()) collected.push_back(u'\n');
    collected.append(line);
  }
  if (hasReference && !collected.empty()) complete();
  return orderedUnique(std::move(verses));
}

OrmaxBible OrmaxBible::fromReader(OrmaxReader reader) {
  requireOrmaxType(reader, "bible");
  const PlainValue* version = reader.header().find("version");
  std::string bodyVersion = normalizeOrmaxBodyVersion(version ? *version : PlainValue());

  const PlainMap* bibleMap = optionalMap(reader.fields(), "bible", "bible");
  const PlainMap* booksMap = optionalMap(reader.fields(), "books", "books");
  BibleMeta meta = BibleMeta::fromMap(bibleMap ? *bibleMap : PlainMap{}, booksMap ? *booksMap : PlainMap{});

  if (bodyVersion == "2.0" && (!meta.id || trimOrmaxText(*meta.id).empty())) {
    throw FormatException("bible.id is required for ormax 2.0");
  }

  ExpandedRemapping remapping;
  if (const PlainMap* versification = optionalMap(reader.fields(), "versification", "versification")) {
    if (const PlainMap* map = optionalMap(*versification, "remapping", "versification.remapping")) {
      remapping = VerseMapper::expandRemapping(*map);
    }
    if (const PlainMap* hints = optionalMap(*versification, "mapper_hints", "versification.mapper_hints")) {
      optionalMap(*hints, "splits", "versification.mapper_hints.splits");
    }
  }

  std::vector<Verse> verses = bodyVersion == "2.0" ? parseOrmaxBibleV2Content(reader.content()).verses
                                                   : parseOrmaxBibleV1Content(reader.content());

  OrmaxBible bible(std::move(reader));
  bible.meta_ = std::move(meta);
  bible.bodyVersion_ = std::move(bodyVersion);
  bible.index_ = VersificationIndex::build(verses, remapping);
  bible.verses_ = std::move(verses);
  for (const Verse& v : bible.verses_) {
    if (v.book < 0 || v.book >= 9000000000000 || v.chapter < 0 || v.chapter > 999 || v.verse < 0 || v.verse > 999) {
      bible.keysAreExact_ = false;
      break;
    }
  }
  return bible;
}

std::size_t OrmaxBible::positionOf(std::int64_t verseKey) const {
  const auto it = std::lower_bound(verses_.begin(), verses_.end(), verseKey,
                                   [](const Verse& v, std::int64_t k) { return v.key() < k; });
  if (it == verses_.end() || it->key() != verseKey) return verses_.size();
  return static_cast<std::size_t>(it - verses_.begin());
}

const Verse* OrmaxBible::getVerseByInternalKey(std::int64_t verseKey) const {
  const std::size_t p = positionOf(verseKey);
  return p < verses_.size() ? &verses_[p] : nullptr;
}

const Verse* OrmaxBible::getVerseByReference(std::int64_t book, std::int64_t chapter, std::int64_t verse) const {
  return getVerseByInternalKey(verseKeyOf(book, chapter, verse));
}

const Verse* OrmaxBible::getVerse(std::string_view reference) const {
  const auto ref = parseVerseReference(reference);
  return ref ? getVerseByInternalKey(ref->key()) : nullptr;
}

std::vector<const Verse*> OrmaxBible::getVerses(std::int64_t book, std::int64_t chapter) const {
  std::vector<const Verse*> out;
  if (keysAreExact_) {
    if (book < 0 || book >= 9000000000000 || chapter < 0 || chapter > 999) return out;
    const std::int64_t first = verseKeyOf(book, chapter, 0);
    auto it = std::lower_bound(verses_.begin(), verses_.end(), first,
                               [](const Verse& v, std::int64_t k) { return v.key() < k; });
    for (; it != verses_.end() && it->book == book && it->chapter == chapter; ++it) out.push_back(&*it);
    return out;
  }
  for (const Verse& v : verses_)
    if (v.book == book && v.chapter == chapter) out.push_back(&v);
  std::stable_sort(out.begin(), out.end(), [](const Verse* a, const Verse* b) { return a->verse < b->verse; });
  return out;
}

std::vector<std::int64_t> OrmaxBible::unifiedKeysForVerse(const Verse& verse) const {
  const std::size_t p = positionOf(verse.key());
  if (p == verses_.size()) return {verse.key()};
  const auto keys = index_.unifiedKeysAt(p);
  return {keys.begin(), keys.end()};
}

std::vector<const Verse*> OrmaxBible::versesCoveringUKey(std::int64_t unifiedKey) const {
  std::vector<const Verse*> out;
  for (std::size_t p : index_.positionsCovering(unifiedKey)) out.push_back(&verses_[p]);
  return out;
}

const Verse* OrmaxBible::getVerseByUKey(std::int64_t unifiedKey) const {
  const auto positions = index_.positionsCovering(unifiedKey);
  return positions.empty() ? nullptr : &verses_[positions.front()];
}

bool OrmaxBible::mergeVerseNotes(std::int64_t verseKey, const VerseNotes& notes) {
  const std::size_t p = positionOf(verseKey);
  if (p == verses_.size()) return false;
  for (const auto& [key, text] : notes) verses_[p].notes.set(key, text);
  return true;
}

}  // namespace lumenar
