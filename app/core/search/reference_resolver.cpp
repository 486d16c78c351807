#include "core/search/reference_resolver.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "core/bible_catalog/verse_key.h"
#include "core/formatting/formatting_text.h"
#include "core/search/label_text.h"
#include "core/search/book_label_table.h"

namespace lumenar {
namespace {

// Chapter and verse numbers are three decimal places of the verse key.
constexpr std::int64_t kLastNumber = 999;
// A citation further than this from the previous one starts afresh.
constexpr std::size_t kCarryDistance = 160;
// Blanks allowed between a book label and its chapter.
constexpr std::size_t kLabelGap = 8;
// How far back a chapter-span separator may start and still end a verse part.
constexpr std::size_t kSpanLookBack = 15;

bool isResolverWhitespace(char16_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2007:
    case 0x2009:
    case 0x200A:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return false;
  }
}

bool isWordCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isAsciiDigit(c) || c > 0x7F;
}

struct Number {
  std::int64_t value;
  std::size_t end;
};

// The verses one citation names, and where it ends.
struct Tail {
  std::vector<std::int64_t> keys;
  std::size_t end = 0;
};

class Scan {
 public:
  Scan(std::u16string_view text, const OrmaxBible& edition, const ReferenceSeparatorVocabulary& vocabulary,
       const BookLabelTable& labels)
      : text_(prepare(text)), lower_(lowerSameLength(text_)), edition_(edition), vocabulary_(vocabulary),
        labels_(labels) {}

  std::vector<std::int64_t> run() {
    const std::size_t length = text_.size();
    std::size_t p = 0;
    std::optional<std::size_t> lastEnd;
    // The book that a number without a label continues, while `carrying`.
    std::int64_t carried = 0;
    bool carrying = false;
    while (p < length) {
      std::size_t pos = skipWhitespace(p);
      if (pos >= length) break;
      if (lastEnd && pos - *lastEnd > kCarryDistance) carrying = false;
      while (const std::size_t n = betweenCitationsAt(pos)) pos = skipWhitespace(pos + n);
      if (pos >= length) break;
      const auto label = labelAt(pos);
      if (!label) {
        if (isAsciiDigit(text_[pos]) && carrying) {
          if (auto tail = citationTail(carried, pos)) {
            append(tail->keys);
            p = tail->end;
            lastEnd = tail->end;
          } else {
            p = pos + 1;
            carrying = false;
          }
        } else {
          p = pos + 1;
          carrying = false;
        }
        continue;
      }
      const auto [book, labelLength] = *label;
      carried = book;
      carrying = true;
      const std::size_t off = pos + labelLength;
      const std::size_t tailStart = off < length && text_[off] == u'.' ? off + 1 : off;
      std::size_t digit = tailStart;
      while (digit < length && isResolverWhitespace(text_[digit]) && digit - tailStart <= kLabelGap) ++digit;
      if (digit - tailStart <= kLabelGap && digit < length && isAsciiDigit(text_[digit])) {
        if (auto tail = citationTail(book, tailStart)) {
          append(tail->keys);
          p = tail->end;
          lastEnd = tail->end;
        } else {
          p = off;
          carrying = false;
        }
      } else {
        p = pos + 1;
        carrying = false;
      }
    }
    return std::move(result_);
  }

 private:
  static std::u16string prepare(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
      if (c == 0xA0 || c == 0x202F) c = u' ';
    }
    return out;
  }

  std::size_t skipWhitespace(std::size_t pos) const {
    while (pos < text_.size() && isResolverWhitespace(text_[pos])) ++pos;
    return pos;
  }

  // The length of the longest member that the text holds at pos, 0 for none.
  std::size_t match(const SeparatorSet& set, std::size_t pos) const {
    for (const auto& member : set.members()) {
      if (std::u16string_view(text_).substr(pos).starts_with(member)) return member.size();
    }
    return 0;
  }

  // The separators that may stand between two citations: the passage-group
  // and chapter-span sets, longest member first over both.
  std::size_t betweenCitationsAt(std::size_t pos) const {
    return std::max(match(vocabulary_.passageGroup(), pos), match(vocabulary_.chapterSpan(), pos));
  }

  std::optional<Number> numberAt(std::size_t pos) const {
    pos = skipWhitespace(pos);
    std::size_t end = pos;
    while (end < text_.size() && isAsciiDigit(text_[end])) ++end;
    if (end == pos) return std::nullopt;
    return Number{parseDigitsSaturating(std::u16string_view(text_).substr(pos, end - pos)), end};
  }

  bool boundaryAt(std::optional<std::size_t> pos) const {
    if (!pos || *pos >= text_.size()) return true;
    const char16_t c = text_[*pos];
    return !isWordCharacter(c) || isAsciiDigit(c);
  }

  // The longest label that starts a word at pos and ends one, as its book
  // and length: one look-up in the table per place where a word may end.
  std::optional<std::pair<std::int64_t, std::size_t>> labelAt(std::size_t pos) const {
    if (!boundaryAt(pos == 0 ? std::nullopt : std::optional(pos - 1))) return std::nullopt;
    const std::u16string_view lower(lower_);
    for (std::size_t n = std::min(labels_.longestLabel(), lower.size() - pos); n > 0; --n) {
      if (!boundaryAt(pos + n)) continue;
      if (const auto uid = labels_.uidOf(lower.substr(pos, n))) return std::pair{*uid, n};
    }
    return std::nullopt;
  }

  // The chapter count of the first book of the list with the uid.
  bool singleChapter(std::int64_t uid) const {
    for (const BibleBook& book : labels_.books()) {
      if (book.uid == uid) return book.chapterCount() == 1;
    }
    return false;
  }

  // Every existing verse of `book` whose chapter lies from c1 to c2 and that
  // `keep` accepts, in key order. Only the verses the edition has are visited.
  template <class Keep>
  void collect(std::int64_t book, std::int64_t c1, std::int64_t c2, Keep keep, std::vector<std::int64_t>& out) const {
    if (c1 > kLastNumber || c2 < c1) return;
    c2 = std::min(c2, kLastNumber);
    const auto& verses = edition_.allVerses();
    const std::int64_t low = verseKeyOf(book, c1, 0);
    const std::int64_t high = verseKeyOf(book, c2, kLastNumber);
    auto it = std::lower_bound(verses.begin(), verses.end(), low,
                               [](const Verse& v, std::int64_t key) { return v.key() < key; });
    for (; it != verses.end() && it->key() <= high; ++it) {
      if (it->book != book || it->chapter < c1 || it->chapter > c2) continue;
      if (it->verse < 0 || it->verse > kLastNumber) continue;
      if (keep(it->chapter, it->verse)) out.push_back(it->key());
    }
  }

  void versesOfChapter(std::int64_t book, std::int64_t chapter, std::int64_t from, std::int64_t to,
                       std::vector<std::int64_t>& out) const {
    const auto low = std::min(from, to);
    const auto high = std::max(from, to);
    collect(book, chapter, chapter, [&](std::int64_t, std::int64_t v) { return v >= low && v <= high; }, out);
  }

  void wholeChapters(std::int64_t book, std::int64_t first, std::int64_t last, std::vector<std::int64_t>& out) const {
    collect(book, std::min(first, last), std::max(first, last), [](std::int64_t, std::int64_t) { return true; }, out);
  }

  void bareNumber(std::int64_t book, std::int64_t n, std::vector<std::int64_t>& out) const {
    if (singleChapter(book)) {
      versesOfChapter(book, 1, n, n, out);
    } else {
      wholeChapters(book, n, n, out);
    }
  }

  // Chapter s from verse f, the chapters between from verse 1, chapter e
  // from verse p to q.
  void bridge(std::int64_t book, std::int64_t s, std::int64_t f, std::int64_t e, std::int64_t p, std::int64_t q,
              std::vector<std::int64_t>& out) const {
    if (e < s) return;
    const auto low = std::min(p, q);
    const auto high = std::max(p, q);
    collect(
        book, s, e,
        [&](std::int64_t chapter, std::int64_t v) {
          if (chapter == s) return v >= f;
          if (chapter == e) return v >= low && v <= high;
          return v >= 1;
        },
        out);
  }

  std::optional<Tail> citationTail(std::int64_t book, std::size_t pos) const {
    const auto n = numberAt(pos);
    if (!n) return std::nullopt;
    const std::size_t c = skipWhitespace(n->end);
    Tail tail;
    if (c >= text_.size() || match(vocabulary_.passageGroup(), c)) {
      bareNumber(book, n->value, tail.keys);
      tail.end = n->end;
    } else if (const std::size_t sep = match(vocabulary_.chapterVerse(), c)) {
      return versePart(book, n->value, c + sep);
    } else {
      std::size_t span = match(vocabulary_.chapterSpan(), c);
      if (!span) span = match(vocabulary_.verseRange(), c);
      // Anything else after the number: "John 3 is" is no citation.
      if (!span) return std::nullopt;
      const auto m = numberAt(c + span);
      if (!m) return std::nullopt;
      if (singleChapter(book)) {
        versesOfChapter(book, 1, n->value, m->value, tail.keys);
      } else {
        wholeChapters(book, n->value, m->value, tail.keys);
      }
      tail.end = m->end;
    }
    if (tail.keys.empty()) return std::nullopt;
    return tail;
  }

  // The verse part of chapter C at pos, then each chapter-and-verse citation
  // of the same book that a within-chapter separator joins to it: readers
  // write "Rom 8:28-30, 9:1" for what a profile writes "Rom 8:28-30; 9:1".
  std::optional<Tail> versePart(std::int64_t book, std::int64_t chapter, std::size_t pos) const {
    auto tail = chapterVersePart(book, chapter, pos);
    if (!tail) return std::nullopt;
    while (const auto next = joinedCitationAt(tail->end)) {
      const auto more = chapterVersePart(book, next->chapter, next->versePos);
      // A joined citation that names nothing ends the tail before its comma.
      if (!more) break;
      tail->keys.insert(tail->keys.end(), more->keys.begin(), more->keys.end());
      tail->end = more->end;
    }
    return tail;
  }

  // Verses of chapter C from pos: a verse, a range (perhaps across chapters)
  // and further verses of the chapter; nothing when the verse or range names
  // no verse of the edition.
  std::optional<Tail> chapterVersePart(std::int64_t book, std::int64_t chapter, std::size_t pos) const {
    const auto v1 = numberAt(pos);
    if (!v1) return std::nullopt;
    const std::size_t c = skipWhitespace(v1->end);
    std::optional<Number> v2;
    if (const std::size_t r = match(vocabulary_.verseRange(), c)) v2 = numberAt(c + r);
    Tail part;
    if (!v2) {
      versesOfChapter(book, chapter, v1->value, v1->value, part.keys);
      if (part.keys.empty()) return std::nullopt;
      part.end = furtherItems(book, chapter, c, part.keys);
      return part;
    }
    const std::size_t g = skipWhitespace(v2->end);
    const std::size_t cv = chapterVerseAt(g);
    if (!cv) {
      versesOfChapter(book, chapter, v1->value, v2->value, part.keys);
      if (part.keys.empty()) return std::nullopt;
      part.end = furtherItems(book, chapter, v2->end, part.keys);
      return part;
    }
    // A range across chapters: v2 is the end chapter. No further verses
    // follow it ("John 3:16-3:18, 20" stops at 18).
    const auto w = numberAt(g + cv);
    if (!w) return std::nullopt;
    const std::size_t o = skipWhitespace(w->end);
    std::optional<Number> x;
    part.end = o;
    if (const std::size_t r = match(vocabulary_.verseRange(), o)) {
      x = numberAt(o + r);
      if (!x) return std::nullopt;
      part.end = x->end;
    }
    if (v2->value == chapter) {
      versesOfChapter(book, chapter, v1->value, x ? x->value : w->value, part.keys);
    } else if (x) {
      bridge(book, chapter, v1->value, v2->value, w->value, x->value, part.keys);
    } else {
      bridge(book, chapter, v1->value, v2->value, 1, w->value, part.keys);
    }
    if (part.keys.empty()) return std::nullopt;
    return part;
  }

  // The length of a chapter-verse separator at pos that cannot also be a
  // within-chapter separator ("," is both), 0 for none.
  std::size_t chapterVerseAt(std::size_t pos) const {
    const std::size_t n = match(vocabulary_.chapterVerse(), pos);
    if (n && vocabulary_.withinChapter().contains(std::u16string_view(text_).substr(pos, n))) return 0;
    return n;
  }

  struct JoinedCitation {
    std::int64_t chapter;
    std::size_t versePos;
  };

  // A within-chapter separator at or after pos (blanks skipped) followed by
  // a chapter, a chapter-verse separator and a verse.
  std::optional<JoinedCitation> joinedCitationAt(std::size_t pos) const {
    const std::size_t u = skipWhitespace(pos);
    if (u >= text_.size()) return std::nullopt;
    const std::size_t w = match(vocabulary_.withinChapter(), u);
    if (!w) return std::nullopt;
    const auto chapter = numberAt(u + w);
    if (!chapter) return std::nullopt;
    const std::size_t g = skipWhitespace(chapter->end);
    const std::size_t cv = chapterVerseAt(g);
    if (!cv || !numberAt(g + cv)) return std::nullopt;
    return JoinedCitation{chapter->value, g + cv};
  }

  // Further verses of the same chapter after ","; returns where the part
  // ends. A "," that starts a joined citation ends the part.
  std::size_t furtherItems(std::int64_t book, std::int64_t chapter, std::size_t e,
                           std::vector<std::int64_t>& keys) const {
    while (true) {
      const std::size_t u = skipWhitespace(e);
      if (u >= text_.size() || match(vocabulary_.passageGroup(), u)) return u;
      if (const std::size_t w = match(vocabulary_.withinChapter(), u)) {
        if (joinedCitationAt(u)) return e;
        const auto y = numberAt(skipWhitespace(u + w));
        if (!y) return e;
        const std::size_t afterY = skipWhitespace(y->end);
        std::optional<Number> z;
        if (const std::size_t r = match(vocabulary_.verseRange(), afterY)) z = numberAt(afterY + r);
        if (z) {
          versesOfChapter(book, chapter, y->value, z->value, keys);
          e = z->end;
        } else {
          versesOfChapter(book, chapter, y->value, y->value, keys);
          e = afterY;
        }
        continue;
      }
      const std::size_t first = u >= kSpanLookBack ? u - kSpanLookBack : 0;
      for (std::size_t start = u + 1; start-- > first;) {
        const std::size_t n = match(vocabulary_.chapterSpan(), start);
        if (n && start + n >= u) return start + n;
      }
      return u;
    }
  }

  void append(const std::vector<std::int64_t>& keys) {
    for (std::int64_t key : keys) {
      if (seen_.insert(key).second) result_.push_back(key);
    }
  }

  std::u16string text_;
  std::u16string lower_;
  const OrmaxBible& edition_;
  const ReferenceSeparatorVocabulary& vocabulary_;
  const BookLabelTable& labels_;
  std::vector<std::int64_t> result_;
  std::unordered_set<std::int64_t> seen_;
};

bool languageTagMatches(const std::optional<std::string>& tag, std::string_view language) {
  if (!tag) return false;
  const std::string t = toLowerRoot(trimSpaces(*tag));
  if (t.empty()) return false;
  const std::string lang = toLowerRoot(trimSpaces(language));
  return lang == t || (lang.size() > t.size() && lang.starts_with(t) && lang[t.size()] == '-');
}

}  // namespace

std::vector<std::int64_t> ReferenceHitResolver::resolve(std::u16string_view text, const OrmaxBible& edition,
                                                        const ReferenceSeparatorVocabulary& vocabulary,
                                                        BookListView books) {
  const BookLabelTable labels(books);
  return resolve(text, edition, vocabulary, labels);
}

std::vector<std::int64_t> ReferenceHitResolver::resolve(std::u16string_view text, const OrmaxBible& edition,
                                                        const ReferenceSeparatorVocabulary& vocabulary,
                                                        const BookLabelTable& labels) {
  return Scan(text, edition, vocabulary, labels).run();
}

std::string normalizeBibleLanguageForSearch(std::string_view language) {
  const auto trimmed = trimSpaces(language);
  return trimmed.empty() ? std::string("en") : std::string(trimmed);
}

std::vector<ReferenceProfile> orderReferenceProfilesForSearch(std::string_view editionLanguage,
                                                              std::span<const ReferenceProfile> profiles) {
  const std::string language = normalizeBibleLanguageForSearch(editionLanguage);
  const ReferenceProfile* picked = nullptr;
  for (const auto& profile : profiles) {
    if (languageTagMatches(profile.languageTag(), language)) {
      picked = &profile;
      break;
    }
  }
  if (!picked && language.starts_with("en")) {
    for (const auto& profile : profiles) {
      if (languageTagMatches(profile.languageTag(), "en")) {
        picked = &profile;
        break;
      }
    }
  }
  std::vector<ReferenceProfile> ordered;
  std::unordered_set<std::string> ids;
  if (picked) {
    ordered.push_back(*picked);
    ids.insert(picked->id());
  }
  for (const auto& profile : profiles) {
    if (ids.insert(profile.id()).second) ordered.push_back(profile);
  }
  return ordered;
}

}  // namespace lumenar
