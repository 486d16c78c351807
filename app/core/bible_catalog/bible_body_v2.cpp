#include "core/bible_catalog/bible_body_v2.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/bible_catalog/verse_key.h"
#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_text.h"
#include "core/base/prefault.h"
#include "core/base/utf16.h"

namespace lumenar {

namespace {

using Names = std::initializer_list<std::u16string_view>;

constexpr Names kMilestones = {u"p", u"m", u"q", u"q1", u"q2", u"b", u"sd1", u"sd2"};
constexpr Names kStyles = {u"add", u"em", u"wj", u"nd"};
constexpr Names kNoteKinds = {u"f", u"fe", u"ef", u"efe", u"x"};
constexpr Names kFootnoteCategories = {u"fr", u"fq", u"fqa", u"fk", u"fl", u"fw",
                                       u"fp", u"fv", u"ft", u"fdc", u"fm"};
constexpr Names kCrossReferenceCategories = {u"xo", u"xop", u"xk", u"xq", u"xt", u"xta", u"xot", u"xnt", u"xdc"};
constexpr Names kHeadingMarkers = {u"s1", u"s2", u"ms", u"mt", u"mt1", u"d"};

constexpr std::size_t kQuotedLineLimit = 80;

bool isIn(std::u16string_view name, Names names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The white space of the line patterns: the trim set without U+0085.
bool isPatternSpace(char32_t c) { return c != 0x85 && isTrimSpace(c); }

bool isLineSeparator(char16_t c) { return c == 0x2028 || c == 0x2029; }

bool holdsLineSeparator(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), isLineSeparator);
}

// The same test on valid UTF-8: U+2028 and U+2029 are E2 80 A8 and E2 80 A9,
// and in valid input that byte run stands for nothing else, so only the rare
// E2 lead bytes need a look.
bool holdsLineSeparatorUtf8(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const void* hit = std::memchr(p, 0xE2, static_cast<std::size_t>(end - p));
    if (!hit) return false;
    p = static_cast<const char*>(hit);
    if (end - p >= 3 && static_cast<unsigned char>(p[1]) == 0x80 &&
        (static_cast<unsigned char>(p[2]) == 0xA8 || static_cast<unsigned char>(p[2]) == 0xA9)) {
      return true;
    }
    ++p;
  }
  return false;
}

// What one pass over a payload's bytes tells: whether all are ASCII, and
// whether any is a brace or a backslash, the only bytes that start markup
// (without them the payload is its own plain text).
struct PayloadBytes {
  bool ascii = true;
  bool markup = false;
};

PayloadBytes classifyPayload(std::string_view text) {
  unsigned char high = 0;
  bool markup = false;
  for (const char c : text) {
    high |= static_cast<unsigned char>(c);
    markup |= c == '{' || c == '\\';
  }
  return PayloadBytes{high < 0x80, markup};
}

// A verse's label ("<book>:<chapter>:<verse>") is only needed in a message,
// so it is built when one is thrown.
struct VerseLabel {
  std::string_view text{};
  std::int64_t book = 0;
  std::int64_t chapter = 0;
  std::int64_t verse = 0;
  bool fromNumbers = false;

  std::string str() const {
    return fromNumbers ? verseReferenceText(book, chapter, verse) : std::string(text);
  }
};

// Marker names are shown in messages as written. A marker ends at an ASCII
// brace, so it never splits a surrogate pair of valid input.
std::string show(std::u16string_view text) { return utf16ToUtf8(text); }

// Vocabulary names are ASCII; records keep them as plain strings.
std::string asciiName(std::u16string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char16_t c : name) out.push_back(static_cast<char>(c));
  return out;
}

std::int64_t lengthOf(const std::u16string& text) { return static_cast<std::int64_t>(text.size()); }

// "expected verse or heading line, got: <line>" with long lines cut to their
// first 80 code units (one less when the cut would split a surrogate pair,
// which a message in UTF-8 cannot hold).
[[noreturn]] void failLine(std::string_view line) {
  std::u16string text = utf8ToUtf16(line);
  if (text.size() > kQuotedLineLimit) {
    std::size_t cut = kQuotedLineLimit;
    if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
    text.resize(cut);
    text += u'\u2026';
  }
  throw OrmaxParseException("expected verse or heading line, got: " + utf16ToUtf8(text));
}

struct OpenStyle {
  std::u16string_view name;
  std::int64_t start = 0;
};

// Reads one payload (or one note inside it) and throws with the verse label.
class PayloadScanner {
 public:
  PayloadScanner(std::u16string_view payload, VerseLabel label) : p_(payload), label_(label) {}

  ScannedVersePayload2 scan();

 private:
  [[noreturn]] void fail(const std::string& message) const {
    throw OrmaxParseException(label_.str() + ": " + message);
  }

  // The index of the "}" that closes a marker opened just before `from`.
  std::size_t markerClose(std::size_t from, const char* unclosedMessage) const {
    const std::size_t close = p_.find(u'}', from);
    if (close == std::u16string_view::npos) fail(unclosedMessage);
    return close;
  }

  void skipSpaces(std::size_t& i) const {
    while (i < p_.size() && p_[i] == u' ') ++i;
  }

  // A note whose opening marker "{<kind>}" ends just before `i`. Returns the
  // note and leaves `i` just after its closer.
  ScriptureNote scanNote(std::size_t& i, std::u16string_view kind);

  std::u16string_view p_;
  VerseLabel label_;
};

ScannedVersePayload2 PayloadScanner::scan() {
  ScannedVersePayload2 out;
  std::u16string& text = out.text;
  text.reserve(p_.size());
  std::vector<OpenStyle> open;
  std::size_t i = 0;
  const std::size_t n = p_.size();
  while (i < n) {
    // Plain runs dominate; copy them whole up to the next brace or backslash.
    std::size_t stop = i;
    while (stop < n && p_[stop] != u'{' && p_[stop] != u'\\') ++stop;
    text.append(p_.substr(i, stop - i));
    i = stop;
    if (i >= n) break;
    if (p_[i] == u'\\') {
      if (i + 1 >= n) fail("trailing backslash");
      const char16_t next = p_[i + 1];
      if (next != u'{' && next != u'}') fail("unsupported escape (only \\{ and \\} allowed)");
      text.push_back(next);
      i += 2;
      continue;
    }
    const std::size_t close = markerClose(i + 1, "unclosed brace");
    const std::u16string_view marker = p_.substr(i + 1, close - i - 1);
    i = close + 1;
    if (!marker.empty() && marker.front() == u'/') {
      const std::u16string_view name = marker.substr(1);
      if (open.empty()) fail("{/" + show(name) + "} with no open marker");
      const OpenStyle top = open.back();
      open.pop_back();
      if (top.name != name) fail("mismatched closer {/" + show(name) + "}, expected {/" + show(top.name) + "}");
      out.styles.push_back(StyleSpan{top.start, lengthOf(text), asciiName(name)});
      continue;
    }
    if (!marker.empty() && marker.back() == u'/') fail("{" + show(marker) + "} is invalid (milestones have no slash)");
    if (marker.empty()) fail("empty marker");
    if (isIn(marker, kMilestones)) {
      out.milestones.push_back(Milestone{asciiName(marker), lengthOf(text)});
    } else if (isIn(marker, kStyles)) {
      open.push_back(OpenStyle{marker, lengthOf(text)});
    } else if (isIn(marker, kNoteKinds)) {
      ScriptureNote note = scanNote(i, marker);
      out.notes.set(freePinKey(out.notes, lengthOf(text)), scriptureNoteDisplayBody(note));
      out.scriptureNotes.push_back(std::move(note));
    } else if (isIn(marker, kFootnoteCategories) || isIn(marker, kCrossReferenceCategories) ||
               isIn(marker, kHeadingMarkers)) {
      fail("{" + show(marker) + "} is not valid inside a verse payload here");
    } else {
      fail("unknown marker {" + show(marker) + "}");
    }
  }
  if (!open.empty()) fail("unclosed {" + show(open.back().name) + "}");
  // The text lives as long as the edition; give back what the markup took.
  if (text.capacity() > text.size() + 32) text.shrink_to_fit();
  return out;
}

ScriptureNote PayloadScanner::scanNote(std::size_t& i, std::u16string_view kind) {
  const bool crossReference = kind == u"x";
  const Names family = crossReference ? kCrossReferenceCategories : kFootnoteCategories;
  const Names otherFamily = crossReference ? kFootnoteCategories : kCrossReferenceCategories;
  const std::size_t n = p_.size();
  ScriptureNote note;

  skipSpaces(i);
  if (i >= n) fail("note missing caller");
  // The caller ("+", "-" or a letter) is not kept.
  if (p_[i] == u'{') fail("text before first note category");
  ++i;
  skipSpaces(i);
  if (i < n && p_[i] == u'{') {
    const std::size_t close = markerClose(i + 1, "unclosed brace in note");
    if (p_.substr(i + 1, close - i - 1) == u"cat") {
      const std::size_t labelEnd = p_.find(u"{/cat}", close + 1);
      if (labelEnd == std::u16string_view::npos) fail("unclosed {cat}");
      note.categoryLabel = std::u16string(p_.substr(close + 1, labelEnd - close - 1));
      i = labelEnd + 6;
      skipSpaces(i);
    }
  }
  if (i >= n || p_[i] != u'{') fail("text before first note category");
  std::u16string_view category;
  {
    const std::size_t close = markerClose(i + 1, "unclosed brace in note");
    const std::u16string_view marker = p_.substr(i + 1, close - i - 1);
    if (isIn(marker, otherFamily)) {
      fail("category {" + show(marker) + "} not valid inside {" + show(kind) + "}");
    }
    if (!isIn(marker, family)) fail("expected note category after caller");
    category = marker;
    i = close + 1;
  }

  std::u16string segmentText;
  std::vector<StyleSpan> segmentSpans;
  std::vector<OpenStyle> open;
  // A style still open at a category change is cut there: its part so far
  // stays with the segment it styles and it goes on from the start of the
  // next one, so that every span counts in its own segment's text.
  auto finishSegment = [&] {
    const std::int64_t length = lengthOf(segmentText);
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      if (it->start < length) segmentSpans.push_back(StyleSpan{it->start, length, asciiName(it->name)});
      it->start = 0;
    }
    if (!segmentText.empty() || !segmentSpans.empty()) {
      note.segments.push_back(NoteSegment{asciiName(category), std::move(segmentSpans), std::move(segmentText)});
    }
    segmentText.clear();
    segmentSpans.clear();
  };

  while (true) {
    if (i >= n) fail("unclosed {" + show(kind) + "}");
    const char16_t c = p_[i];
    if (c == u'\\') {
      if (i + 1 >= n) fail("trailing backslash in note");
      const char16_t next = p_[i + 1];
      if (next != u'{' && next != u'}') fail("unsupported escape in note");
      segmentText.push_back(next);
      i += 2;
      continue;
    }
    if (c != u'{') {
      segmentText.push_back(c);
      ++i;
      continue;
    }
    const std::size_t close = markerClose(i + 1, "unclosed brace in note");
    const std::u16string_view marker = p_.substr(i + 1, close - i - 1);
    i = close + 1;
    if (isIn(marker, family)) {
      finishSegment();
      category = marker;
      continue;
    }
    if (isIn(marker, otherFamily)) {
      fail("category {" + show(marker) + "} not valid inside {" + show(kind) + "}");
    }
    if (!marker.empty() && marker.front() == u'/') {
      const std::u16string_view name = marker.substr(1);
      if (name == kind) {
        if (!open.empty()) fail("unclosed {" + show(open.back().name) + "} inside note");
        finishSegment();
        return note;
      }
      if (isIn(name, kFootnoteCategories) || isIn(name, kCrossReferenceCategories)) {
        fail("note category {/" + show(name) + "} is invalid (categories have no closer)");
      }
      if (isIn(name, kNoteKinds)) fail("nested note {" + show(name) + "} inside note");
      if (!isIn(name, kStyles)) fail("unknown closer {/" + show(name) + "} in note");
      if (open.empty() || open.back().name != name) fail("mismatched {/" + show(name) + "} in note");
      segmentSpans.push_back(StyleSpan{open.back().start, lengthOf(segmentText), asciiName(name)});
      open.pop_back();
      continue;
    }
    if (isIn(marker, kStyles)) {
      open.push_back(OpenStyle{marker, lengthOf(segmentText)});
      continue;
    }
    if (marker == u"cat") fail("{cat} only allowed immediately after note caller");
    fail("unexpected marker {" + show(marker) + "} inside note");
  }
}


// A heading line: "{", a letter, letters or digits, "}", then text without
// a line or paragraph separator. Gives the marker and the rest of the line.
bool splitHeadingLine(std::string_view line, std::string_view& marker, std::u16string& rest) {
  if (line.size() < 3 || line[0] != '{' || !isAsciiLetter(line[1])) return false;
  std::size_t i = 2;
  while (i < line.size() && (isAsciiLetter(line[i]) || isAsciiDigit(line[i]))) ++i;
  if (i >= line.size() || line[i] != '}') return false;
  rest = utf8ToUtf16(line.substr(i + 1));
  if (holdsLineSeparator(rest)) return false;
  marker = line.substr(1, i - 1);
  return true;
}

// A verse line: three runs of ASCII digits joined by ":", one white-space
// character, then the payload. Gives the three numbers as written and the
// payload.
bool splitVerseLine(std::string_view line, std::string_view (&numbers)[3], std::string_view& payload) {
  std::size_t i = 0;
  for (int run = 0; run < 3; ++run) {
    if (run > 0) {
      if (i >= line.size() || line[i] != ':') return false;
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && isAsciiDigit(line[i])) ++i;
    if (i == start) return false;
    numbers[run] = line.substr(start, i - start);
  }
  if (i >= line.size()) return false;
  std::size_t next = i;
  const auto c = decodeUtf8At(line, next);
  if (!c || !isPatternSpace(*c)) return false;
  payload = line.substr(next);
  return true;
}

std::int64_t readNumber(std::string_view digits, std::string_view reference) {
  std::uint64_t value = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (r.ec != std::errc() || value > static_cast<std::uint64_t>(INT64_MAX)) {
    throw OrmaxParseException("Invalid number \"" + std::string(digits) + "\" in verse reference: " +
                              std::string(reference));
  }
  return static_cast<std::int64_t>(value);
}

std::int64_t chapterKeyOf(std::int64_t book, std::int64_t chapter) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(book) * 1000u + static_cast<std::uint64_t>(chapter));
}

}  // namespace

std::u16string freePinKey(const VerseNotes& notes, std::int64_t offset) {
  std::u16string key = u"@";
  for (char c : std::to_string(offset)) key.push_back(static_cast<char16_t>(c));
  if (!notes.find(key)) return key;
  const std::size_t base = key.size();
  for (std::int64_t counter = 2;; ++counter) {
    key.resize(base);
    key.push_back(u'#');
    for (char c : std::to_string(counter)) key.push_back(static_cast<char16_t>(c));
    if (!notes.find(key)) return key;
  }
}

std::optional<PinKey> parsePinKey(std::u16string_view key) {
  if (key.empty() || key.front() != u'@') return std::nullopt;
  key.remove_prefix(1);
  std::string ascii;
  ascii.reserve(key.size());
  for (char16_t c : key) {
    if (c >= 0x80) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  const std::size_t hash = ascii.find('#');
  const auto offset = parseLooseInt(std::string_view(ascii).substr(0, hash));
  if (!offset) return std::nullopt;
  if (hash == std::string::npos) return PinKey{*offset, 1};
  const auto counter = parseLooseInt(std::string_view(ascii).substr(hash + 1));
  if (!counter || *counter < 2) return std::nullopt;
  return PinKey{*offset, *counter};
}

std::u16string scriptureNoteDisplayBody(const ScriptureNote& note) {
  std::u16string body;
  for (const NoteSegment& segment : note.segments) {
    if (segment.name == "fr" || segment.name == "xo") continue;
    body += segment.text;
  }
  return trimmed(body);
}

ScannedVersePayload2 scanVersePayload2(std::u16string_view payload, std::string_view label) {
  return PayloadScanner(payload, VerseLabel{label}).scan();
}

OrmaxBibleV2ParseResult parseOrmaxBibleV2Content(std::string_view body) {
  OrmaxBibleV2ParseResult result;
  std::vector<Verse> verses;
  // Lines that start with a digit after a line feed bound the verse count
  // (bodies with bare carriage returns only grow the vector a few times).
  std::size_t digitLines = !body.empty() && isAsciiDigit(body[0]) ? 1 : 0;
  for (const char* p = body.data(), *const end = body.data() + body.size();;) {
    const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (!hit) break;
    p = static_cast<const char*>(hit) + 1;
    if (p < end && isAsciiDigit(*p)) ++digitLines;
  }
  verses.reserve(digitLines);
  prefaultForWriting(verses.data(), verses.capacity() * sizeof(Verse));

  std::optional<VerseHeading> pending;
  // The chapter maximum last raised: verses come chapter by chapter.
  auto lastChapter = result.maxVersePerChapter.end();

  std::size_t pos = 0;
  std::size_t nextFeed = 0;
  bool feedKnown = false;
  while (pos < body.size()) {
    // A line ends at the first line feed or carriage return. The next line
    // feed is kept, so a body of bare carriage returns is searched once.
    const char* const from = body.data() + pos;
    if (!feedKnown || nextFeed < pos) {
      feedKnown = true;
      const void* feed = std::memchr(from, '\n', body.size() - pos);
      nextFeed = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - body.data()) : body.size();
    }
    std::size_t end = nextFeed;
    if (const void* ret = std::memchr(from, '\r', end - pos)) {
      end = static_cast<std::size_t>(static_cast<const char*>(ret) - body.data());
    }
    const std::string_view line = body.substr(pos, end - pos);
    pos = end;
    if (pos < body.size()) pos += (body[pos] == '\r' && pos + 1 < body.size() && body[pos + 1] == '\n') ? 2 : 1;

    if (trimOrmaxText(line).empty()) continue;

    std::string_view marker;
    std::u16string rest;
    if (splitHeadingLine(line, marker, rest)) {
      const std::u16string markerText = utf8ToUtf16(marker);
      if (!isIn(markerText, kHeadingMarkers)) {
        throw OrmaxParseException("unknown heading marker {" + std::string(marker) + "}");
      }
      std::size_t lead = 0;
      while (lead < rest.size() && isTrimSpace(rest[lead])) ++lead;
      rest.erase(0, lead);
      pending = VerseHeading{std::string(marker), std::move(rest)};
      continue;
    }

    std::string_view numbers[3];
    std::string_view payloadText;
    if (!splitVerseLine(line, numbers, payloadText)) failLine(line);
    const PayloadBytes bytes = classifyPayload(payloadText);
    // ASCII widens unit by unit and holds no line separator.
    std::u16string payload =
        bytes.ascii ? std::u16string(payloadText.begin(), payloadText.end()) : utf8ToUtf16(payloadText);
    if (!bytes.ascii && holdsLineSeparatorUtf8(payloadText)) failLine(line);
    const std::string_view reference = line.substr(0, numbers[2].data() + numbers[2].size() - line.data());
    const std::int64_t book = readNumber(numbers[0], reference);
    const std::int64_t chapter = readNumber(numbers[1], reference);
    const std::int64_t verseNumber = readNumber(numbers[2], reference);

    ScannedVersePayload2 scanned;
    if (bytes.markup) {
      scanned = PayloadScanner(payload, VerseLabel{{}, book, chapter, verseNumber, true}).scan();
    } else {
      // Plain verses are the common case: their text is the payload itself.
      scanned.text = std::move(payload);
      if (scanned.text.capacity() > scanned.text.size() + 32) scanned.text.shrink_to_fit();
    }
    Verse v;
    v.book = book;
    v.chapter = chapter;
    v.verse = verseNumber;
    v.text = std::move(scanned.text);
    v.notes = std::move(scanned.notes);
    v.styles = std::move(scanned.styles);
    v.milestones = std::move(scanned.milestones);
    v.scriptureNotes = std::move(scanned.scriptureNotes);
    v.heading = std::move(pending);
    pending.reset();
    verses.push_back(std::move(v));

    const std::int64_t chapterKey = chapterKeyOf(book, chapter);
    if (lastChapter == result.maxVersePerChapter.end() || lastChapter->first != chapterKey) {
      lastChapter = result.maxVersePerChapter.try_emplace(chapterKey, verseNumber).first;
    }
    if (verseNumber > lastChapter->second) lastChapter->second = verseNumber;
  }

  result.verses = orderedUniqueVerses(std::move(verses));
  result.trailingHeading = std::move(pending);
  return result;
}

}  // namespace lumenar
