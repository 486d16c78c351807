#include "core/search/cache/index_cache_reader.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#endif

#include "core/base/prefault.h"
#include "core/base/utf16.h"

namespace lumenar {

namespace {

constexpr char kLengthError[] = "token cache array must have length 3";
constexpr char kDictIndexError[] = "invalid dictIndex in token cache array";
constexpr char kOffsetsError[] = "invalid offsets in token cache array";
// The verses are read in parts of about this size, which a lent thread can
// share; a smaller list is read in one.
constexpr std::size_t kVersesPartBytes = 1 << 20;

#if defined(__SSE2__)
// The value of 1 to 8 decimal digits, read eight bytes at a time: the digits
// are moved to the top of a word, the bytes below them count as leading
// zeros, and three multiplications add neighbouring digits, pairs and quads.
std::uint32_t eightDigitsValue(const char* p, unsigned length) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  v <<= 8 * (8 - length);
  v = (v & 0x0F0F0F0F0F0F0F0FULL) * 2561 >> 8;
  v = (v & 0x00FF00FF00FF00FFULL) * 6553601 >> 16;
  return static_cast<std::uint32_t>((v & 0x0000FFFF0000FFFFULL) * 42949672960001ULL >> 32);
}

// One token "<digits>,<digits>,<digits>]" starting at p, found with one
// sixteen-byte load: the ']' gives the end, the commas the three numbers,
// and no step waits on the digit before it. Each number has one to eight
// digits and no leading zero. Null when the token is not in that form within
// sixteen bytes; p must have 24 readable bytes.
const char* readCompactTokenSse2(const char* p, StoredIndexToken& token) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto maskOf = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
  const unsigned closes = maskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(']')));
  if (closes == 0) return nullptr;
  const unsigned close = static_cast<unsigned>(std::countr_zero(closes));
  const unsigned before = (1u << close) - 1;
  const unsigned commas = maskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))) & before;
  const unsigned digits = maskOf(_mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                               _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1))));
  // Exactly two commas: the mask without its lowest bit holds one bit.
  const unsigned later = commas & (commas - 1);
  if (((digits | commas) & before) != before || commas == 0 || later == 0 || (later & (later - 1)) != 0) {
    return nullptr;
  }
  const unsigned first = static_cast<unsigned>(std::countr_zero(commas));
  const unsigned second = static_cast<unsigned>(std::countr_zero(later));
  const unsigned length0 = first;
  const unsigned length1 = second - first - 1;
  const unsigned length2 = close - second - 1;
  const char* start1 = p + first + 1;
  const char* start2 = p + second + 1;
  // One test for all three: lengths 1 to 8, and a leading '0' only alone.
  const bool fine = (length0 - 1 < 8) & (length1 - 1 < 8) & (length2 - 1 < 8) &
                    !((p[0] == '0') & (length0 > 1)) & !((start1[0] == '0') & (length1 > 1)) &
                    !((start2[0] == '0') & (length2 > 1));
  if (!fine) return nullptr;
  token = {eightDigitsValue(p, length0), eightDigitsValue(start1, length1), eightDigitsValue(start2, length2)};
  return p + close + 1;
}
#endif

// Up to nine digits without a leading zero; the cursor moves past them.
// Nine digits keep every value within the limits the general reader checks.
inline bool readCompactNumber(const char*& p, std::uint32_t& value) {
  const auto digit = [](char c) { return static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - '0'; };
  std::uint32_t d = digit(*p);
  if (d > 9) return false;
  ++p;
  if (d == 0) {
    value = 0;
    return digit(*p) > 9;
  }
  std::uint32_t v = d;
  for (int i = 1; i < 9; ++i) {
    d = digit(*p);
    if (d > 9) {
      value = v;
      return true;
    }
    v = v * 10 + d;
    ++p;
  }
  value = v;
  return digit(*p) > 9;
}

// "<number>,<number>,<number>]" byte by byte; the position after the ']', or
// null when the token is not in that form.
inline const char* readCompactTokenBytes(const char* p, StoredIndexToken& token) {
  if (!readCompactNumber(p, token.word) || *p != ',') return nullptr;
  ++p;
  if (!readCompactNumber(p, token.start) || *p != ',') return nullptr;
  ++p;
  if (!readCompactNumber(p, token.end) || *p != ']') return nullptr;
  return p + 1;
}

// A fast read gives the token's values in registers, or null when it cannot
// read the token.
struct BytewiseTokens {
  static const char* read(const char*, StoredIndexToken&) { return nullptr; }
};

#if defined(__SSE2__)
struct Sse2Tokens {
  static const char* read(const char* p, StoredIndexToken& token) { return readCompactTokenSse2(p, token); }
};
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define LUMENAR_CACHE_SSSE3 1

// For a token whose numbers have 1 to 8, 1 to 4 and 1 to 4 digits, entry
// (l0 - 1) * 16 + (l1 - 1) * 4 + (l2 - 1) holds the shuffle that lines their
// digits up in fixed lanes, each number right-aligned with zeros before it:
// the first in lanes 0 to 7, the second in 8 to 11, the third in 12 to 15;
// and the lanes that hold the first digit of a number of several digits,
// where a '0' would be a leading zero.
struct TokenShuffles {
  alignas(16) std::uint8_t lanes[128][16];
  std::uint16_t leadingLanes[128];

  constexpr TokenShuffles() : lanes(), leadingLanes() {
    for (unsigned l0 = 1; l0 <= 8; ++l0) {
      for (unsigned l1 = 1; l1 <= 4; ++l1) {
        for (unsigned l2 = 1; l2 <= 4; ++l2) {
          const unsigned entry = (l0 - 1) * 16 + (l1 - 1) * 4 + (l2 - 1);
          std::uint8_t* m = lanes[entry];
          for (unsigned j = 0; j < 16; ++j) m[j] = 0x80;
          const unsigned lengths[3] = {l0, l1, l2};
          const unsigned firstByte[3] = {0, l0 + 1, l0 + l1 + 2};
          const unsigned lastLane[3] = {7, 11, 15};
          unsigned leading = 0;
          for (unsigned n = 0; n < 3; ++n) {
            const unsigned firstLane = lastLane[n] + 1 - lengths[n];
            for (unsigned k = 0; k < lengths[n]; ++k) m[firstLane + k] = static_cast<std::uint8_t>(firstByte[n] + k);
            if (lengths[n] > 1) leading |= 1u << firstLane;
          }
          leadingLanes[entry] = static_cast<std::uint16_t>(leading);
        }
      }
    }
  }
};
constexpr TokenShuffles kTokenShuffles;

// The sixteen-byte token read of readCompactTokenSse2, with the three numbers
// converted together: the ']' and the two commas give the lengths, one
// shuffle lines the digits up, and two multiply-adds make pairs, then groups
// of four. Whatever lies between the commas must be a digit once lined up,
// which also rules out a third comma. Numbers longer than 8, 4 and 4 digits
// are left to the slower reads.
struct Ssse3Tokens {
  [[gnu::target("ssse3")]] static const char* read(const char* p, StoredIndexToken& token) {
    static_assert(sizeof(StoredIndexToken) == 12);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto maskOf = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
    // A bit far beyond the sixteen stands in for a ']' or comma that is
    // missing, so that the lengths come out far too large.
    constexpr unsigned kAbsent = 1u << 31;
    const unsigned closes = maskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(']')));
    const unsigned commas = maskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
    const auto close = static_cast<unsigned>(std::countr_zero(closes | kAbsent));
    const auto first = static_cast<unsigned>(std::countr_zero(commas | kAbsent));
    const auto second = static_cast<unsigned>(std::countr_zero((commas & (commas - 1)) | kAbsent));
    const unsigned l0 = first - 1;
    const unsigned l1 = second - first - 2;
    const unsigned l2 = close - second - 2;
    if (((l0 >> 3) | (l1 >> 2) | (l2 >> 2)) != 0) return nullptr;
    const unsigned entry = l0 * 16 + l1 * 4 + l2;

    const __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i lined =
        _mm_shuffle_epi8(values, _mm_load_si128(reinterpret_cast<const __m128i*>(kTokenShuffles.lanes[entry])));
    const __m128i nine = _mm_set1_epi8(9);
    const unsigned digits = maskOf(_mm_cmpeq_epi8(_mm_max_epu8(lined, nine), nine));
    const unsigned zeros = maskOf(_mm_cmpeq_epi8(lined, _mm_setzero_si128()));
    if ((digits != 0xFFFF) | ((zeros & kTokenShuffles.leadingLanes[entry]) != 0)) return nullptr;

    // Pairs, then groups of four digits: the first number's two groups, the
    // second and the third number; then the first number whole, and the
    // three side by side as the token lays them out.
    const __m128i pairs = _mm_maddubs_epi16(lined, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
    const __m128i quads = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    const __m128i narrow = _mm_packs_epi32(quads, _mm_shuffle_epi32(quads, 0xFF));  // q0 q1 q2 q3 q3 q3 q3 q3
    const __m128i three = _mm_madd_epi16(narrow, _mm_setr_epi16(10000, 1, 1, 0, 1, 0, 0, 0));
    token.word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(three));
    token.start = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(three, 4)));
    token.end = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(three, 8)));
    return p + close + 1;
  }
};
#endif

// What one thread counts while it reads parts of the verses: the verses of
// each word below the counts' size (a word beyond makes them void), and the
// highest dictIndex. A verse is marked by the position of its first token,
// which no other verse with tokens shares, so that parts read in any order
// count each verse once.
struct VerseCounter {
  std::vector<WordVerseCount> counts;
  bool countsHold = true;
  std::uint32_t highest = 0;
};

// A stretch of the verses list, from the '[' of a verse to the first verse
// of the next stretch (`stop`), or to the list's end for the last one; its
// tokens go to room made beforehand, `firstToken` onwards, exactly `room`
// of them unless it is the last.
struct VersesPart {
  const char* from = nullptr;
  const char* stop = nullptr;
  std::uint32_t firstToken = 0;
  std::size_t room = 0;
  bool last = false;
  // What the read found: per verse its first token and the text length its
  // tokens need; the tokens read; for the last part, where the list ended.
  std::vector<std::uint32_t> starts;
  std::vector<std::uint32_t> reach;
  std::size_t count = 0;
  const char* after = nullptr;
  bool read = false;
};

// What follows an element of a compact list: another element, the list's
// end (both stepped over), or anything else.
enum class ListStep { more, done, bad };

[[gnu::always_inline]] inline ListStep afterElement(const char*& p) {
  if (*p == ',') {
    ++p;
    return ListStep::more;
  }
  if (*p != ']') return ListStep::bad;
  ++p;
  return ListStep::done;
}

// A part of the verses as the writer lays them out: no blanks, integers
// without sign, fraction or leading zero, at most nine digits. False at the
// first byte outside that form (the general reader then reads the list again
// and names what is wrong), and when the part does not end where it should.
//
// It reads without bounds checks: the text ends with '}', a byte this loop
// never steps over, so it stops there at the latest. Fast reads, which look
// up to 24 bytes ahead, only run that far from the end.
template <class Fast>
[[gnu::always_inline]] inline bool readVersesPartWith(VersesPart& part, StoredIndexToken* tokens, const char* end,
                                                      VerseCounter& counter) {
  std::vector<std::uint32_t>& starts = part.starts;
  std::vector<std::uint32_t>& verseReach = part.reach;
  WordVerseCount* const counts = counter.counts.data();
  const std::size_t countedWords = counter.counts.size();
  bool countsHold = true;
  StoredIndexToken* const first = tokens + part.firstToken;
  StoredIndexToken* const roomEnd = first + part.room;
  StoredIndexToken* t = first;
  const char* const fastEnd = end - 24;
  const char* const stop = part.stop;
  std::uint32_t highest = counter.highest;
  const char* p = part.from;
  bool listEnded = false;
  while (p != stop) {
    if (*p != '[') return false;
    ++p;
    const auto mark = static_cast<std::uint32_t>(t - tokens);
    starts.push_back(mark);
    std::uint32_t reach = 0;
    if (*p == ']') {
      ++p;
    } else {
      while (true) {
        if (*p != '[' || t == roomEnd) return false;
        ++p;
        StoredIndexToken token;
        const char* next = p <= fastEnd ? Fast::read(p, token) : nullptr;
        if (!next) next = readCompactTokenBytes(p, token);
        if (!next) return false;
        p = next;
        *t = token;
        if (token.word > highest) highest = token.word;
        const std::uint32_t needs = token.start < token.end ? token.end : kNoTextFits;
        if (needs > reach) reach = needs;
        if (token.word < countedWords) {
          WordVerseCount& c = counts[token.word];
          c.verses += c.lastVerse != mark;
          c.lastVerse = mark;
        } else {
          countsHold = false;
        }
        ++t;
        const ListStep step = afterElement(p);
        if (step == ListStep::bad) return false;
        if (step == ListStep::done) break;
      }
    }
    verseReach.push_back(reach);
    const ListStep step = afterElement(p);
    if (step == ListStep::bad) return false;
    if (step == ListStep::done) {
      listEnded = true;
      break;
    }
  }
  part.count = static_cast<std::size_t>(t - first);
  part.after = p;
  counter.highest = highest;
  counter.countsHold = counter.countsHold && countsHold;
  // A part other than the last fills its room exactly and ends at the next
  // part's first verse, the last one ends the list.
  if (listEnded != part.last || (!part.last && part.count != part.room)) return false;
  part.read = true;
  return true;
}

#if defined(LUMENAR_CACHE_SSSE3)
[[gnu::target("ssse3")]] bool readVersesPartSsse3(VersesPart& part, StoredIndexToken* tokens, const char* end,
                                                  VerseCounter& counter) {
  return readVersesPartWith<Ssse3Tokens>(part, tokens, end, counter);
}
#endif

bool readVersesPart(VersesPart& part, StoredIndexToken* tokens, const char* end, VerseCounter& counter) {
#if defined(LUMENAR_CACHE_SSSE3)
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) return readVersesPartSsse3(part, tokens, end, counter);
#endif
#if defined(__SSE2__)
  return readVersesPartWith<Sse2Tokens>(part, tokens, end, counter);
#else
  return readVersesPartWith<BytewiseTokens>(part, tokens, end, counter);
#endif
}

// An error found while reading, kept until the whole map has been seen so
// that the failures are reported in the order of the fields' meaning: the
// word list first, then the verses in order, then the edition key and version.
struct PendingError {
  bool typeError = false;
  std::string message;
};

void fail(std::optional<PendingError>& slot, bool typeError, std::string message) {
  if (!slot) slot = PendingError{typeError, std::move(message)};
}

// A strict JSON reader shaped for the cache map: it walks the text once,
// reads the verses' integer triples straight into tokens and skips whatever
// else it meets. A generic reader spends most of its time on the million
// small numbers of a whole Bible: simdjson's on-demand parser took four
// times as long on this file even with its buffers kept warm, and its
// structural index (four bytes per bracket, comma and number, some 50 MB
// for a whole Bible) is fresh memory on every load.
class CacheReader {
 public:
  // With `headerOnly`, reading stops at the "verses" key.
  // With `survey`, the counts of these very bytes; with `help`, a thread
  // lent to the verses' read.
  CacheReader(std::string_view json, bool headerOnly, const CacheTextSurvey* survey = nullptr,
              CacheDecodeHelp* help = nullptr)
      : p_(json.data()),
        begin_(json.data()),
        end_(json.data() + json.size()),
        headerOnly_(headerOnly),
        survey_(survey),
        help_(help) {}

  IndexCacheContent content;
  bool sawWords = false;
  bool sawVerses = false;
  bool sawAbbr = false;
  bool sawVersion = false;
  std::optional<PendingError> wordsError;
  std::optional<PendingError> versesError;
  std::optional<PendingError> keyError;
  std::uint32_t maxWord = 0;  // the highest dictIndex of the verses read

  // False when the text is a JSON value other than an object.
  bool read() {
    const char* last = end_;
    while (last > begin_ && (last[-1] == ' ' || last[-1] == '\n' || last[-1] == '\r' || last[-1] == '\t')) --last;
    compactSentinel_ = last > begin_ && last[-1] == '}';
    skipSpace();
    if (peek() != '{') {
      skipValue();
      finish();
      return false;
    }
    bool stopped = false;
    forEachMember(key_, [&] {
      // Everything a header needs came before.
      stopped = headerOnly_ && key_ == u"verses";
      if (stopped) return false;
      skipColon();
      readField();
      return true;
    });
    if (!stopped) finish();
    return true;
  }

 private:
  [[noreturn]] void syntax(const char* what) const {
    throw FormatException(std::string("index cache is not valid JSON: ") + what + " at byte " +
                          std::to_string(p_ - begin_));
  }

  char peek() const { return p_ < end_ ? *p_ : '\0'; }

  void expect(char c) {
    if (peek() != c) syntax(p_ < end_ ? "unexpected character" : "unexpected end");
    ++p_;
  }

  void skipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  void skipColon() {
    skipSpace();
    expect(':');
    skipSpace();
  }

  void finish() {
    skipSpace();
    if (p_ != end_) syntax("text after the end");
  }

  void readField() {
    const std::u16string_view key = key_;
    IndexCacheHeader& header = content.header;
    if (key == u"sortedWords") {
      sawWords = true;
      if (headerOnly_) {
        skipValue();
      } else {
        readWords();
      }
    } else if (key == u"verses") {
      sawVerses = true;
      headerDone_ = true;
      readVerses();
    } else if (key == u"bibleAbbr") {
      sawAbbr = true;
      readText(content.index.bibleAbbr, header.bibleAbbr, "bibleAbbr must be a string");
    } else if (key == u"bibleVersion") {
      sawVersion = true;
      readText(content.index.bibleVersion, header.bibleVersion, "bibleVersion must be a string");
    } else if (key == u"textFingerprint") {
      std::optional<std::string> text = readOptionalText();
      if (!headerDone_) header.textFingerprint = std::move(text);
    } else if (key == u"formatVersion") {
      setHeaderCount(header.formatVersion);
    } else if (key == u"verseCount") {
      setHeaderCount(header.verseCount);
    } else if (key == u"wordCount") {
      setHeaderCount(header.wordCount);
    } else {
      skipValue();
    }
  }

  // The header takes the keys before "verses"; a later value of a key
  // replaces an earlier one, whatever its kind.
  void setHeaderCount(std::optional<std::int64_t>& slot) {
    std::optional<std::int64_t> count = readCount();
    if (!headerDone_) slot = count;
  }

  // A count of the header: any number of integral value, as a generic JSON
  // reader sees 8.0 as the number 8; none for any other value.
  std::optional<std::int64_t> readCount() {
    if (!(peek() == '-' || (peek() >= '0' && peek() <= '9'))) {
      skipValue();
      return std::nullopt;
    }
    const char* start = p_;
    if (const auto integer = readNumber()) return integer;
    double value = 0;
    const auto parsed = std::from_chars(start, p_, value);
    if (parsed.ec != std::errc() || std::trunc(value) != value || std::fabs(value) >= 9.0e15) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }

  // A string value as UTF-8; none for any other value, and for a string
  // whose escapes name a lone surrogate, which has no UTF-8 form.
  std::optional<std::string> readOptionalText() {
    if (peek() != '"') {
      skipValue();
      return std::nullopt;
    }
    readString(scratch_);
    try {
      return utf16ToUtf8(scratch_);
    } catch (const FormatException&) {
      return std::nullopt;
    }
  }

  void readText(std::string& out, std::optional<std::string>& header, const char* message) {
    if (!headerDone_) header.reset();
    if (peek() != '"') {
      skipValue();
      fail(keyError, true, message);
      return;
    }
    std::optional<std::string> text = readOptionalText();
    // Such a key matches no edition.
    if (!text) {
      fail(keyError, false, std::string(message) + " of valid Unicode");
      return;
    }
    out = std::move(*text);
    if (!headerDone_) header = out;
  }

  void readWords() {
    std::vector<std::u16string>& words = content.index.sortedWords;
    words.clear();
    wordsError.reset();
    if (peek() != '[') {
      skipValue();
      fail(wordsError, true, "sortedWords must be a list");
      return;
    }
    // The header's word count, when it is believable, spares the copies of a
    // growing list; a word takes at least three bytes.
    const std::int64_t announced = content.header.wordCount.value_or(0);
    if (announced > 0 && announced <= (end_ - p_) / 3) words.reserve(static_cast<std::size_t>(announced));
    forEachElement([&] {
      if (peek() != '"') {
        skipValue();
        fail(wordsError, true, "sortedWords must hold only strings");
      } else if (wordsError) {
        readString(scratch_);
      } else {
        readString(words.emplace_back());
      }
    });
  }

  void readVerses() {
    content.index.verseStarts.clear();
    content.index.tokens.clear();
    content.index.verseReach.clear();
    content.index.wordVerseCounts.clear();
    versesError.reset();
    maxWord = 0;
    if (readCompactVerses()) return;
    // Every token closes with a ']', so the brackets left in the text bound
    // the token count: one exact reservation, no copies of a growing list.
    content.index.tokens.reserve(static_cast<std::size_t>(std::count(p_, end_, ']')));
    if (peek() != '[') {
      skipValue();
      fail(versesError, true, "verses must be a list");
      return;
    }
    forEachElement([&] {
      if (peek() != '[') {
        skipValue();
        fail(versesError, true, "a verse of the index cache must be a list");
        return;
      }
      content.index.verseStarts.push_back(static_cast<std::uint32_t>(content.index.tokens.size()));
      forEachElement([&] {
        if (peek() != '[') {
          skipValue();
          fail(versesError, true, "a token of the index cache must be a list");
          return;
        }
        readToken();
      });
    });
    content.index.verseStarts.push_back(static_cast<std::uint32_t>(content.index.tokens.size()));
  }

  // The verses as the writer lays them out, read in parts (readVersesPart);
  // false, with nothing read and the cursor where it was, when they are not
  // in that form. With a lent thread, it reads some of the parts meanwhile.
  bool readCompactVerses() {
    if (!compactSentinel_ || peek() != '[') return false;
    StoredIndex& index = content.index;
    // Counting the verses of each word on the way saves the index a pass
    // over the tokens; the header says how many words there will be.
    const std::int64_t announced = content.header.wordCount.value_or(0);
    const std::size_t countedWords = announced > 0 && announced <= (end_ - p_) ? static_cast<std::size_t>(announced) : 0;
    // The text ends with '}', so the list's '[' is not its last byte.
    const char* const first = p_ + 1;
    if (*first == ']') {
      index.verseStarts.assign(1, 0);
      index.wordVerseCounts.assign(countedWords, WordVerseCount{});
      maxWord = 0;
      p_ = first + 1;
      return true;
    }
    std::vector<VersesPart> parts = planVersesParts(first);
    if (parts.empty()) return false;
    const std::size_t room = parts.back().firstToken + parts.back().room;
    index.tokens.resize(room);
    prefaultForWriting(index.tokens.data(), room * sizeof(StoredIndexToken));
    StoredIndexToken* const tokens = index.tokens.data();

    // Parts go to whichever thread asks first; a thread that reads none
    // costs nothing but its counts.
    VerseCounter mine;
    mine.counts.assign(countedWords, WordVerseCount{});
    VerseCounter lent;
    bool lentRan = false;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto readParts = [&](VerseCounter& counter) {
      for (std::size_t i = next.fetch_add(1); i < parts.size(); i = next.fetch_add(1)) {
        if (failed.load(std::memory_order_relaxed)) return;
        if (!readVersesPart(parts[i], tokens, end_, counter)) failed.store(true, std::memory_order_relaxed);
      }
    };
    if (help_ && parts.size() > 1) {
      help_->offer([&] {
        lentRan = true;
        try {
          lent.counts.assign(countedWords, WordVerseCount{});
          readParts(lent);
        } catch (...) {
          failed.store(true);
        }
      });
    }
    readParts(mine);
    if (help_) help_->close();
    if (failed.load()) {
      index.tokens.clear();
      return false;
    }
    joinVersesParts(parts, mine, lentRan ? &lent : nullptr);
    return true;
  }

  // The parts of the verses list from its first verse on, each of about a
  // megabyte, ending where a verse begins ("]],[" lies only between two
  // verses of a compact list), with the exact token count of each as room.
  // Empty when the counts do not fit in the index's positions.
  std::vector<VersesPart> planVersesParts(const char* first) {
    CacheTextSurvey own;
    const std::size_t size = static_cast<std::size_t>(end_ - begin_);
    const bool fits = survey_ && survey_->pieceBytes > 0 &&
                      survey_->openings.size() == (size + survey_->pieceBytes - 1) / survey_->pieceBytes;
    if (!fits) own = surveyOf({begin_, size});
    const CacheTextSurvey& survey = fits ? *survey_ : own;
    std::vector<std::size_t> before(survey.openings.size() + 1, 0);
    for (std::size_t i = 0; i < survey.openings.size(); ++i) before[i + 1] = before[i] + survey.openings[i];
    // The openings before a position of the piece that starts at `piece`.
    const auto openingsBefore = [&](const char* at, std::size_t piece) {
      const char* start = begin_ + piece * survey.pieceBytes;
      return before[piece] + countTokenOpenings({start, static_cast<std::size_t>(at - start)}, start > begin_ ? start[-1] : '\0');
    };
    const std::size_t base = openingsBefore(first, 0);
    if (before.back() - base >= std::numeric_limits<std::uint32_t>::max()) return {};
    std::vector<const char*> starts{first};
    std::vector<std::size_t> firstTokens{0};
    const std::size_t piecesPerPart = std::max<std::size_t>(1, kVersesPartBytes / survey.pieceBytes);
    for (std::size_t piece = piecesPerPart; piece < survey.openings.size(); piece += piecesPerPart) {
      const char* from = begin_ + piece * survey.pieceBytes;
      if (from - 3 <= starts.back()) continue;
      const std::string_view rest(from - 3, static_cast<std::size_t>(end_ - from + 3));
      const std::size_t at = rest.find("]],[");
      if (at == std::string_view::npos) break;
      const char* verse = rest.data() + at + 3;
      // A verse far beyond its piece lies in a later one: counted from there.
      std::size_t counted = piece;
      while (counted + 1 < survey.openings.size() && begin_ + (counted + 1) * survey.pieceBytes <= verse) ++counted;
      starts.push_back(verse);
      firstTokens.push_back(openingsBefore(verse, counted) - base);
      if (counted > piece) piece = counted;
    }
    std::vector<VersesPart> parts(starts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      VersesPart& part = parts[i];
      part.from = starts[i];
      part.last = i + 1 == parts.size();
      part.stop = part.last ? nullptr : starts[i + 1];
      part.firstToken = static_cast<std::uint32_t>(firstTokens[i]);
      part.room = (part.last ? before.back() - base : firstTokens[i + 1]) - firstTokens[i];
    }
    return parts;
  }

  static CacheTextSurvey surveyOf(std::string_view text) {
    CacheTextSurvey survey{kVersesPartBytes, {}};
    for (std::size_t at = 0; at < text.size(); at += survey.pieceBytes) {
      survey.openings.push_back(
          countTokenOpenings(text.substr(at, survey.pieceBytes), at > 0 ? text[at - 1] : '\0'));
    }
    return survey;
  }

  // The parts read, in list order, as the index's verses, tokens and counts.
  void joinVersesParts(const std::vector<VersesPart>& parts, VerseCounter& mine, const VerseCounter* lent) {
    StoredIndex& index = content.index;
    std::size_t verses = 0;
    for (const VersesPart& part : parts) verses += part.starts.size();
    index.verseStarts.clear();
    index.verseStarts.reserve(verses + 1);
    index.verseReach.clear();
    index.verseReach.reserve(verses);
    for (const VersesPart& part : parts) {
      index.verseStarts.insert(index.verseStarts.end(), part.starts.begin(), part.starts.end());
      index.verseReach.insert(index.verseReach.end(), part.reach.begin(), part.reach.end());
    }
    const std::size_t count = parts.back().firstToken + parts.back().count;
    index.verseStarts.push_back(static_cast<std::uint32_t>(count));
    index.tokens.resize(count);
    maxWord = mine.highest;
    bool countsHold = mine.countsHold;
    if (lent) {
      maxWord = std::max(maxWord, lent->highest);
      countsHold = countsHold && lent->countsHold;
      for (std::size_t w = 0; w < lent->counts.size() && w < mine.counts.size(); ++w) {
        mine.counts[w].verses += lent->counts[w].verses;
      }
    }
    index.wordVerseCounts = countsHold ? std::move(mine.counts) : std::vector<WordVerseCount>{};
    p_ = parts.back().after;
  }

  // Calls f at each element of the array that starts at the cursor.
  template <class F>
  void forEachElement(F&& f) {
    expect('[');
    skipSpace();
    if (peek() == ']') {
      ++p_;
      return;
    }
    while (true) {
      skipSpace();
      f();
      skipSpace();
      if (peek() == ',') {
        ++p_;
        continue;
      }
      expect(']');
      return;
    }
  }

  // Calls f after each key of the object that starts at the cursor, the key
  // in `key`, until f returns false; f reads the colon and the value.
  template <class F>
  void forEachMember(std::u16string& key, F&& f) {
    expect('{');
    skipSpace();
    if (peek() == '}') {
      ++p_;
      return;
    }
    while (true) {
      skipSpace();
      readString(key);
      if (!f()) return;
      skipSpace();
      if (peek() == ',') {
        ++p_;
        continue;
      }
      expect('}');
      return;
    }
  }

  void readToken() {
    std::optional<std::int64_t> values[3];
    int length = 0;
    forEachElement([&] {
      std::optional<std::int64_t> v;
      if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
        v = readNumber();
      } else {
        skipValue();
      }
      if (length < 3) values[length] = v;
      ++length;
    });
    if (versesError) return;
    if (length != 3) {
      fail(versesError, false, kLengthError);
      return;
    }
    if (!values[0] || *values[0] < 0 || *values[0] > std::numeric_limits<std::uint32_t>::max()) {
      fail(versesError, false, kDictIndexError);
      return;
    }
    if (!values[1] || !values[2]) {
      fail(versesError, true, "token offsets in the index cache must be integers");
      return;
    }
    constexpr std::int64_t kMaxOffset = std::numeric_limits<std::int32_t>::max();
    if (*values[1] < 0 || *values[2] < 0 || *values[1] > kMaxOffset || *values[2] > kMaxOffset) {
      fail(versesError, false, kOffsetsError);
      return;
    }
    const auto word = static_cast<std::uint32_t>(*values[0]);
    if (word > maxWord) maxWord = word;
    content.index.tokens.push_back({word, static_cast<std::uint32_t>(*values[1]), static_cast<std::uint32_t>(*values[2])});
  }

  // A JSON number; its value when it is written as an integer that fits in
  // 64 bits, none for a fraction, an exponent or a larger integer.
  std::optional<std::int64_t> readNumber() {
    const bool negative = peek() == '-';
    if (negative) ++p_;
    if (!(peek() >= '0' && peek() <= '9')) syntax("invalid number");
    std::uint64_t magnitude = 0;
    bool overflow = false;
    if (*p_ == '0') {
      ++p_;
    } else {
      // Up to 19 digits fit in 64 bits unsigned; longer integers are no int64 anyway.
      int digits = 0;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
        if (++digits > 19) overflow = true;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p_ - '0');
        ++p_;
      }
    }
    bool integral = true;
    if (peek() == '.') {
      integral = false;
      ++p_;
      if (!(peek() >= '0' && peek() <= '9')) syntax("invalid number");
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (peek() == 'e' || peek() == 'E') {
      integral = false;
      ++p_;
      if (peek() == '+' || peek() == '-') ++p_;
      if (!(peek() >= '0' && peek() <= '9')) syntax("invalid number");
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (!integral || overflow) return std::nullopt;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
      if (magnitude > kMax + 1) return std::nullopt;
      return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > kMax) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  char16_t readHex4() {
    if (end_ - p_ < 4) syntax("unexpected end");
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = hexValue(p_[i]);
      if (h < 0) syntax("invalid escape");
      v = v * 16 + h;
    }
    p_ += 4;
    return static_cast<char16_t>(v);
  }

  // A JSON string into UTF-16, its UTF-8 checked strictly.
  void readString(std::u16string& out) {
    out.clear();
    expect('"');
    while (true) {
      const char* run = p_;
      bool ascii = true;
      while (run < end_ && *run != '"' && *run != '\\' && static_cast<unsigned char>(*run) >= 0x20) {
        ascii &= static_cast<unsigned char>(*run) < 0x80;
        ++run;
      }
      appendText(out, std::string_view(p_, static_cast<std::size_t>(run - p_)), ascii);
      p_ = run;
      if (p_ >= end_) syntax("unexpected end");
      const char c = *p_++;
      if (c == '"') return;
      if (c != '\\') {
        --p_;
        syntax("control character in a string");
      }
      if (p_ >= end_) syntax("unexpected end");
      out.push_back(readEscape());
    }
  }

  // A run of a string without escapes or control characters. Plain ASCII,
  // which nearly every word is, is widened in place.
  void appendText(std::u16string& out, std::string_view utf8, bool ascii) {
    if (ascii) {
      const std::size_t at = out.size();
      out.resize(at + utf8.size());
      for (std::size_t i = 0; i < utf8.size(); ++i) out[at + i] = static_cast<char16_t>(utf8[i]);
      return;
    }
    if (const auto bad = findInvalidUtf8(utf8)) {
      p_ += *bad;
      syntax("invalid UTF-8");
    }
    out += utf8ToUtf16(utf8);
  }

  // The unit of the escape after a backslash; a \uXXXX escape gives its
  // unit as it stands, a surrogate half included.
  char16_t readEscape() {
    switch (*p_++) {
      case '"':
        return u'"';
      case '\\':
        return u'\\';
      case '/':
        return u'/';
      case 'b':
        return u'\b';
      case 'f':
        return u'\f';
      case 'n':
        return u'\n';
      case 'r':
        return u'\r';
      case 't':
        return u'\t';
      case 'u':
        return readHex4();
      default:
        syntax("invalid escape");
    }
  }

  void skipLiteral(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) {
      syntax(p_ < end_ ? "unexpected character" : "unexpected end");
    }
    p_ += word.size();
  }

  void skipValue(int depth = 0) {
    if (depth > 512) syntax("nesting too deep");
    switch (peek()) {
      case '{':
        forEachMember(scratch_, [&] {
          skipColon();
          skipValue(depth + 1);
          return true;
        });
        return;
      case '[':
        forEachElement([&] { skipValue(depth + 1); });
        return;
      case '"':
        readString(scratch_);
        return;
      case 't':
        skipLiteral("true");
        return;
      case 'f':
        skipLiteral("false");
        return;
      case 'n':
        skipLiteral("null");
        return;
      default:
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
          readNumber();
          return;
        }
        syntax(p_ < end_ ? "unexpected character" : "unexpected end");
    }
  }

  const char* p_;
  const char* begin_;
  const char* end_;
  bool compactSentinel_ = false;
  bool headerOnly_;
  const CacheTextSurvey* survey_;
  CacheDecodeHelp* help_;
  bool headerDone_ = false;  // "verses" was seen: later keys are no header
  std::u16string key_;
  std::u16string scratch_;
};

[[noreturn]] void raise(const PendingError& e) {
  if (e.typeError) throw IndexCacheTypeError(e.message);
  throw FormatException(e.message);
}

}  // namespace

std::size_t countTokenOpenings(std::string_view text, char before) {
  const char* p = text.data();
  const char* const end = p + text.size();
  std::size_t n = 0;
  if (p == end) return 0;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  n += before == '[' && isDigit(*p);
  ++p;
#if defined(__SSE2__)
  // Sixteen byte counters, each taking one from every digit whose byte
  // before is a '[', summed every 255 blocks before they could wrap.
  const __m128i open = _mm_set1_epi8('[');
  const __m128i belowZero = _mm_set1_epi8('0' - 1);
  const __m128i aboveNine = _mm_set1_epi8('9' + 1);
  while (end - p >= 16) {
    __m128i counters = _mm_setzero_si128();
    for (int block = 0; block < 255 && end - p >= 16; ++block, p += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
      const __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(bytes, belowZero), _mm_cmplt_epi8(bytes, aboveNine));
      counters = _mm_sub_epi8(counters, _mm_and_si128(digits, _mm_cmpeq_epi8(previous, open)));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    n += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; p < end; ++p) n += p[-1] == '[' && isDigit(*p);
  return n;
}

void CacheDecodeHelp::lend() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return work_ || closed_; });
  if (closed_) return;
  const std::function<void()> work = std::move(work_);
  work_ = nullptr;
  running_ = true;
  lock.unlock();
  work();
  lock.lock();
  running_ = false;
  changed_.notify_all();
}

void CacheDecodeHelp::offer(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  if (closed_) return;
  work_ = std::move(work);
  changed_.notify_all();
}

void CacheDecodeHelp::close() {
  std::unique_lock lock(mutex_);
  closed_ = true;
  work_ = nullptr;
  changed_.notify_all();
  changed_.wait(lock, [&] { return !running_; });
}

IndexCacheContent readIndexCache(std::string_view bytes, const CacheTextSurvey* survey, CacheDecodeHelp* help) {
  // However the read ends, the lent thread is let go first.
  struct Release {
    CacheDecodeHelp* help;
    ~Release() {
      if (help) help->close();
    }
  } release{help};
  CacheReader reader(bytes, false, survey, help);
  if (!reader.read()) throw IndexCacheTypeError("the index cache must be a JSON object");

  StoredIndex& c = reader.content.index;
  if (!reader.sawWords) throw IndexCacheTypeError("the index cache has no sortedWords");
  if (reader.wordsError) raise(*reader.wordsError);
  // Look-ups search the word list by halves; a list out of order would
  // silently miss words, so it counts as a broken cache.
  for (std::size_t i = 1; i < c.sortedWords.size(); ++i) {
    if (!(c.sortedWords[i - 1] < c.sortedWords[i])) {
      throw FormatException("sortedWords must be in ascending order without repeats");
    }
  }

  if (!reader.sawVerses) throw IndexCacheTypeError("the index cache has no verses");
  // A token whose word lies beyond the list comes before any later fault.
  if (!c.tokens.empty() && reader.maxWord >= c.sortedWords.size()) throw FormatException(kDictIndexError);
  if (reader.versesError) raise(*reader.versesError);
  if (c.verseStarts.empty()) c.verseStarts.push_back(0);

  if (!reader.sawAbbr) throw IndexCacheTypeError("the index cache has no bibleAbbr");
  if (!reader.sawVersion) throw IndexCacheTypeError("the index cache has no bibleVersion");
  if (reader.keyError) raise(*reader.keyError);
  return std::move(reader.content);
}

std::optional<IndexCacheHeader> readIndexCacheHeader(std::string_view bytes) {
  CacheReader reader(bytes, true);
  try {
    if (!reader.read()) return std::nullopt;
  } catch (const FormatException&) {
    return std::nullopt;
  }
  return reader.content.header;
}

}  // namespace lumenar
