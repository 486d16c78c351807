/*
 * Turns an edition index into compact JSON text and back, and can read just the header keys that
 * tell whether a stored map fits its edition. Reading is one pass by CacheReader, which throws at
 * once on broken syntax but only notes a badly shaped word list, verse list or edition key.
 * readIndexCacheJson then checks what needs the whole map, such as word order and word positions,
 * and raises the noted errors in a fixed order. The header reader uses the same pass and ignores
 * the noted errors.
 */
#include "core/search/engine/index_cache.h"

#include <charconv>
#include <limits>
#include <optional>

#include "core/ormax/ormax_errors.h"
#include "core/ormax/utf16.h"

namespace lumenar {

namespace {

constexpr char kLengthError[] = "token cache array must have length 3";
// Used twice: for a word position that is no 32-bit unsigned integer, found while reading, and for
// one beyond the word list, found once both lists are known.
constexpr char kDictIndexError[] = "invalid dictIndex in token cache array";
constexpr char kOffsetsError[] = "invalid offsets in token cache array";

void appendNumber(std::string& out, std::uint64_t value) {
  // The largest 64-bit value has 20 digits, so the conversion cannot run out of room and its error
  // code needs no test.
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

// Escapes as a standard compact JSON encoder does: quote, backslash and
// control characters; everything else passes as UTF-8.
void appendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char ch : utf8) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // the test for control characters below; as unsigned they are 0x80 or more.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

// An error found while reading, kept until the whole map has been seen so
// that the failures are reported in the order of the fields' meaning: the
// word list first, then the verses in order, then the edition key and version.
struct PendingError {
  // Chooses the exception that raise throws: IndexCacheTypeError when true, FormatException when
  // false.
  bool typeError = false;
  std::string message;
};

// Keeps the first error of a slot; later ones are dropped, so the report names the earliest fault
// in the text.
void fail(std::optional<PendingError>& slot, bool typeError, std::string message) {
  if (!slot) slot = PendingError{typeError, std::move(message)};
}

// A strict JSON reader shaped for the cache map: it walks the text once,
// reads the verses' integer triples straight into tokens and skips whatever
// else it meets. A generic reader spends most of its time on the million
// small numbers of a whole Bible.
class CacheReader {
 public:
  // Keeps pointers into the text and no copy, so the text must outlive the reader. The cursor only
  // moves forward, which makes a reader good for one call of read.
  explicit CacheReader(std::string_view json) : p_(json.data()), begin_(json.data()), end_(json.data() + json.size()) {}

  // Filled by read. When one of the error slots is set, the matching part is incomplete and must
  // not be used.
  IndexCacheContent content;
  bool sawWords = false;
  bool sawVerses = false;
  bool sawAbbr = false;
  bool sawVersion = false;
  std::optional<PendingError> wordsError;
  std::optional<PendingError> versesError;
  std::optional<PendingError> keyError;

  // False when the text is a JSON value other than an object.
  bool read() {
    skipSpace();
    if (peek() != '{') {
      // The value is still read to its end, so that broken text throws FormatException and only
      // well-formed JSON of another kind returns false.
      skipValue();
      finish();
      return false;
    }
    ++p_;
    skipSpace();
    if (peek() == '}') {
      ++p_;
    } else {
      while (true) {
        skipSpace();
        readString(key_);
        skipSpace();
        expect(':');
        skipSpace();
        readField();
        skipSpace();
        if (peek() == ',') {
          // The loop goes back to reading a key, so a comma before the closing brace is refused:
          // readString finds '}' where it needs a quote.
          ++p_;
          continue;
        }
        expect('}');
        break;
      }
    }
    finish();
    return true;
  }

 private:
  [[noreturn]] void syntax(const char* what) const {
    throw FormatException(std::string("index cache is not valid JSON: ") + what + " at byte " +
                          std::to_string(p_ - begin_));
  }

  // Gives a zero character at the end of the text, which matches no JSON token, so callers can
  // test without a bounds check. A real zero byte looks the same; the error messages tell the two
  // apart by comparing the cursor with the end.
  char peek() const { return p_ < end_ ? *p_ : '\0'; }

  void expect(char c) {
    if (peek() != c) syntax(p_ < end_ ? "unexpected character" : "unexpected end");
    ++p_;
  }

  void skipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  void finish() {
    skipSpace();
    if (p_ != end_) syntax("text after the end");
  }

  // Called with the cursor on the value of key_, and must leave it just past that value. Keys are
  // compared after their escapes are decoded. A repeated "verses" or "sortedWords" starts its list
  // again, so the last one counts, and unknown keys are skipped with their syntax still checked.
  void readField() {
    const std::u16string_view key = key_;
    if (key == u"sortedWords") {
      sawWords = true;
      readWords();
    } else if (key == u"verses") {
      sawVerses = true;
      readVerses();
    } else if (key == u"bibleAbbr") {
      sawAbbr = true;
      readText(content.bibleAbbr, content.header.bibleAbbr, "bibleAbbr must be a string");
    } else if (key == u"bibleVersion") {
      sawVersion = true;
      readText(content.bibleVersion, content.header.bibleVersion, "bibleVersion must be a string");
    } else if (key == u"formatVersion") {
      content.header.formatVersion = readCount();
    } else if (key == u"verseCount") {
      content.header.verseCount = readCount();
    } else if (key == u"wordCount") {
      content.header.wordCount = readCount();
    } else {
      skipValue();
    }
  }

  // A count of the wrong kind is no error here: "8" in quotes and 8.0 both leave the header field
  // at none, and the caller of the header decides what that means.
  std::optional<std::int64_t> readCount() {
    if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return readNumber();
    skipValue();
    return std::nullopt;
  }

  void readText(std::string& out, std::optional<std::string>& header, const char* message) {
    // Cleared first, so that a repeated key with a bad value does not leave the earlier value in
    // the header.
    header.reset();
    if (peek() != '"') {
      skipValue();
      fail(keyError, true, message);
      return;
    }
    readString(scratch_);
    // A lone surrogate escape has no UTF-8 form: such a key matches no edition.
    try {
      out = utf16ToUtf8(scratch_);
    } catch (const FormatException&) {
      fail(keyError, false, std::string(message) + " of valid Unicode");
      return;
    }
    header = out;
  }

  void readWords() {
    content.sortedWords.clear();
    wordsError.reset();
    if (peek() != '[') {
      skipValue();
      fail(wordsError, true, "sortedWords must be a list");
      return;
    }
    ++p_;
    skipSpace();
    if (peek() == ']') {
      ++p_;
      return;
    }
    while (true) {
      skipSpace();
      if (peek() == '"') {
        readString(scratch_);
        // After a first bad element the words are no longer kept, but the loop goes on to the
        // closing bracket, because the rest of the text still has to be read as JSON.
        if (!wordsError) content.sortedWords.push_back(scratch_);
      } else {
        skipValue();
        fail(wordsError, true, "sortedWords must hold only strings");
      }
      skipSpace();
      if (peek() == ',') {
        ++p_;
        continue;
      }
      expect(']');
      return;
    }
  }

  void readVerses() {
    content.verseStarts.clear();
    content.tokens.clear();
    versesError.reset();
    // A token takes at least eight characters ("[0,0,1],"): reserving for that
    // many spares the copies of a growing list; pages never written cost nothing.
    content.tokens.reserve(static_cast<std::size_t>(end_ - p_) / 8 + 1);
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
      // The start is noted before the verse's tokens are read, so a verse without tokens gets the
      // same start as the next one. Verses with 2, 0 and 1 tokens give the starts 0, 2, 2, and the
      // closing entry after the loop adds 3.
      content.verseStarts.push_back(static_cast<std::uint32_t>(content.tokens.size()));
      forEachElement([&] {
        if (peek() != '[') {
          skipValue();
          fail(versesError, true, "a token of the index cache must be a list");
          return;
        }
        readToken();
      });
    });
    content.verseStarts.push_back(static_cast<std::uint32_t>(content.tokens.size()));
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
      // f must consume exactly one value and leave the cursor behind it; the next character has to
      // be a comma or the closing bracket.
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

  // Reads one [word, start, end] triple and adds it to the tokens if it passes each test. The
  // order of the tests decides which error a token with several faults reports: length, then word
  // position, then the kind of the offsets, then their range.
  void readToken() {
    // None stands for anything that is no 64-bit integer, such as a string, a fraction or a number
    // too large.
    std::optional<std::int64_t> values[3];
    int length = 0;
    forEachElement([&] {
      std::optional<std::int64_t> v;
      if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
        v = readNumber();
      } else {
        skipValue();
      }
      // Elements past the third are counted but not stored: the array has three places, and the
      // count alone makes the token fail.
      if (length < 3) values[length] = v;
      ++length;
    });
    // Nothing is added after the first error in the verses, so the tokens kept all come before it
    // in the text. readIndexCacheJson relies on this to report a token beyond the word list ahead
    // of the noted error.
    if (versesError) return;
    if (length != 3) {
      fail(versesError, false, kLengthError);
      return;
    }
    // The missing value is tested first, since reading an empty optional is undefined. A fraction
    // such as 1.5 counts as an invalid position here, while the same value as an offset is a type
    // error.
    if (!values[0] || *values[0] < 0 || *values[0] > std::numeric_limits<std::uint32_t>::max()) {
      fail(versesError, false, kDictIndexError);
      return;
    }
    if (!values[1] || !values[2]) {
      fail(versesError, true, "token offsets in the index cache must be integers");
      return;
    }
    // Offsets are stored unsigned, but the matcher converts them to int for its ranges; this limit
    // keeps them from turning negative there.
    constexpr std::int64_t kMaxOffset = std::numeric_limits<std::int32_t>::max();
    if (*values[1] < 0 || *values[2] < 0 || *values[1] > kMaxOffset || *values[2] > kMaxOffset) {
      fail(versesError, false, kOffsetsError);
      return;
    }
    content.tokens.push_back({static_cast<std::uint32_t>(*values[0]), static_cast<std::uint32_t>(*values[1]),
                              static_cast<std::uint32_t>(*values[2])});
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
      // A leading zero ends the integer part, as JSON demands. In 012 the number read is 0, and
      // the caller then refuses the 1 as an unexpected character.
      ++p_;
    } else {
      // Up to 19 digits fit in 64 bits unsigned; longer integers are no int64 anyway.
      int digits = 0;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
        if (++digits > 19) overflow = true;
        // Past 19 digits this may wrap around, which is well defined for unsigned values; the
        // overflow flag is set by then and the result is dropped.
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
      // The negative side reaches one further: -9223372036854775808 is valid although its
      // magnitude is kMax + 1. Subtracting from zero while still unsigned avoids negating a signed
      // value that has no positive counterpart.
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
    // The cursor moves only after all four digits are accepted, so an error gives the place where
    // the digits begin.
    p_ += 4;
    return static_cast<char16_t>(v);
  }

  // A JSON string into UTF-16, its UTF-8 checked strictly.
  void readString(std::u16string& out) {
    out.clear();
    expect('"');
    while (true) {
      if (p_ >= end_) syntax("unexpected end");
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return;
      }
      if (c < 0x20) syntax("control character in a string");
      if (c == '\\') {
        ++p_;
        if (p_ >= end_) syntax("unexpected end");
        const char e = *p_++;
        switch (e) {
          case '"':
            out.push_back(u'"');
            break;
          case '\\':
            out.push_back(u'\\');
            break;
          case '/':
            out.push_back(u'/');
            break;
          case 'b':
            out.push_back(u'\b');
            break;
          case 'f':
            out.push_back(u'\f');
            break;
          case 'n':
            out.push_back(u'\n');
            break;
          case 'r':
            out.push_back(u'\r');
            break;
          case 't':
            out.push_back(u'\t');
            break;
          case 'u':
            out.push_back(readHex4());
            break;
          default:
            syntax("invalid escape");
        }
        continue;
      }
      if (c < 0x80) {
        out.push_back(static_cast<char16_t>(c));
        ++p_;
        continue;
      }
      // A multi-byte sequence: strict UTF-8 (no overlong forms, no surrogates).
      int length = 0;
      char32_t cp = 0;
      // The bytes 0xC0 and 0xC1 could only start overlong forms and those above 0xF4 only values
      // past 0x10FFFF, so no branch takes them. The bytes 0x80 to 0xBF are continuations and
      // cannot start a character.
      if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        cp = c & 0x1F;
      } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        cp = c & 0x0F;
      } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        cp = c & 0x07;
      } else {
        syntax("invalid UTF-8");
      }
      // Must come before the loop, which reads ahead of the cursor without a check of its own.
      if (end_ - p_ < length) syntax("invalid UTF-8");
      for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(p_[i]);
        if ((b & 0xC0) != 0x80) syntax("invalid UTF-8");
        cp = (cp << 6) | (b & 0x3F);
      }
      // The first byte alone does not rule out every bad form: E0 80 80 decodes to 0, below the
      // 0x800 where three bytes are first needed, and ED A0 80 decodes to the surrogate 0xD800.
      if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
          (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
        syntax("invalid UTF-8");
      }
      if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
      } else {
        // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset in the same step. For
        // U+1F600 the shift gives 0x7D and so 0xD83D, and the low ten bits 0x200 give 0xDE00.
        out.push_back(static_cast<char16_t>(0xD7C0 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
      }
      p_ += length;
    }
  }

  void skipLiteral(std::string_view word) {
    // The length is compared first so that the view never reaches past the end of the text. A
    // longer word such as "truex" passes here and fails at the caller, which finds the x.
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) {
      syntax(p_ < end_ ? "unexpected character" : "unexpected end");
    }
    p_ += word.size();
  }

  void skipValue(int depth = 0) {
    // Each level of nesting is a recursive call, so the limit bounds the stack that a deeply
    // nested value can use.
    if (depth > 512) syntax("nesting too deep");
    switch (peek()) {
      case '{':
        ++p_;
        skipSpace();
        if (peek() == '}') {
          ++p_;
          return;
        }
        while (true) {
          skipSpace();
          // Decoded only to check it; this overwrites scratch_, so no caller may count on that
          // buffer across a skip.
          readString(scratch_);
          skipSpace();
          expect(':');
          skipSpace();
          skipValue(depth + 1);
          skipSpace();
          if (peek() == ',') {
            ++p_;
            continue;
          }
          expect('}');
          return;
        }
      case '[':
        ++p_;
        skipSpace();
        if (peek() == ']') {
          ++p_;
          return;
        }
        while (true) {
          skipSpace();
          skipValue(depth + 1);
          skipSpace();
          if (peek() == ',') {
            ++p_;
            continue;
          }
          expect(']');
          return;
        }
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
  std::u16string key_;
  // Holds a string only until the next read or skip; whoever needs it longer copies it first.
  // Reusing one buffer spares an allocation for each string.
  std::u16string scratch_;
};

[[noreturn]] void raise(const PendingError& e) {
  if (e.typeError) throw IndexCacheTypeError(e.message);
  throw FormatException(e.message);
}

}  // namespace

// Expects verseStarts in ascending order with its last entry no larger than the number of tokens;
// neither is tested here.
std::string writeIndexCacheJson(const std::string& bibleAbbr, const std::string& bibleVersion,
                                const std::vector<std::u16string>& sortedWords,
                                const std::vector<std::uint32_t>& verseStarts,
                                const std::vector<StoredIndexToken>& tokens) {
  // There is one start per verse plus the end, so 4 entries mean 3 verses. The test for empty
  // keeps the unsigned subtraction from wrapping to a huge count.
  const std::size_t verseCount = verseStarts.empty() ? 0 : verseStarts.size() - 1;
  std::string out;
  // An estimate to avoid repeated growth, not a limit; longer output simply makes the string grow.
  out.reserve(64 + bibleAbbr.size() + bibleVersion.size() + tokens.size() * 16 + sortedWords.size() * 10);
  out += "{\"formatVersion\":";
  appendNumber(out, kIndexCacheFormatVersion);
  out += ",\"bibleAbbr\":";
  appendJsonString(out, bibleAbbr);
  out += ",\"bibleVersion\":";
  appendJsonString(out, bibleVersion);
  out += ",\"verseCount\":";
  appendNumber(out, verseCount);
  out += ",\"wordCount\":";
  appendNumber(out, sortedWords.size());
  out += ",\"verses\":[";
  for (std::size_t v = 0; v < verseCount; ++v) {
    if (v > 0) out.push_back(',');
    out.push_back('[');
    for (std::uint32_t t = verseStarts[v]; t < verseStarts[v + 1]; ++t) {
      if (t > verseStarts[v]) out.push_back(',');
      const StoredIndexToken& token = tokens[t];
      out.push_back('[');
      appendNumber(out, token.word);
      out.push_back(',');
      appendNumber(out, token.start);
      out.push_back(',');
      appendNumber(out, token.end);
      out.push_back(']');
    }
    out.push_back(']');
  }
  // The words follow the verses that point into them, so a reader going forward cannot yet test
  // the positions when it meets a token.
  out += "],\"sortedWords\":[";
  for (std::size_t w = 0; w < sortedWords.size(); ++w) {
    if (w > 0) out.push_back(',');
    appendJsonString(out, utf16ToUtf8(sortedWords[w]));
  }
  out += "]}";
  return out;
}

IndexCacheContent readIndexCacheJson(std::string_view json) {
  CacheReader handler(json);
  if (!handler.read()) throw IndexCacheTypeError("the index cache must be a JSON object");

  IndexCacheContent& c = handler.content;
  if (!handler.sawWords) throw IndexCacheTypeError("the index cache has no sortedWords");
  if (handler.wordsError) raise(*handler.wordsError);
  // Look-ups search the word list by halves; a list out of order would
  // silently miss words, so it counts as a broken cache.
  for (std::size_t i = 1; i < c.sortedWords.size(); ++i) {
    // Compares UTF-16 units, not whole characters, so the writer's list must be sorted the same
    // way. Equal neighbours fail too, since each word may appear once.
    if (!(c.sortedWords[i - 1] < c.sortedWords[i])) {
      throw FormatException("sortedWords must be in ascending order without repeats");
    }
  }

  if (!handler.sawVerses) throw IndexCacheTypeError("the index cache has no verses");
  // A token whose word lies beyond the list comes before any later fault.
  for (const StoredIndexToken& t : c.tokens) {
    // With an empty word list the first token already fails, as no position is below 0.
    if (t.word >= c.sortedWords.size()) throw FormatException(kDictIndexError);
  }
  if (handler.versesError) raise(*handler.versesError);
  if (c.verseStarts.empty()) c.verseStarts.push_back(0);

  if (!handler.sawAbbr) throw IndexCacheTypeError("the index cache has no bibleAbbr");
  if (!handler.sawVersion) throw IndexCacheTypeError("the index cache has no bibleVersion");
  if (handler.keyError) raise(*handler.keyError);
  // The content is a member of a local object and would be copied without the explicit move, lists
  // included.
  return std::move(handler.content);
}

std::optional<IndexCacheMapHeader> readIndexCacheMapHeader(std::string_view json) {
  CacheReader reader(json);
  try {
    // Reads the whole text, since the header keys may stand anywhere in the object. Bad words or
    // verses do not matter here as long as the syntax holds.
    if (!reader.read()) return std::nullopt;
  } catch (const FormatException&) {
    // None for the whole header means the text is no JSON object; a missing or unfit key only
    // leaves its own field at none.
    return std::nullopt;
  }
  return reader.content.header;
}

}  // namespace lumenar
