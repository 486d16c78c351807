#include "core/bible_catalog/bible_notes_document.h"

#include <optional>

#include "core/bible_catalog/verse_key.h"
#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_text.h"
#include "core/base/utf16.h"

namespace lumenar {

namespace {

constexpr std::string_view kType = "bible-notes";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The white space of the note and reference patterns: the trim set without
// U+0085, which those patterns never counted as a space.
bool isPatternSpace(char32_t c) { return c != 0x85 && isTrimSpace(c); }

// The end of "<digits>:<digits>:<digits>" at the start of the text, or 0.
std::size_t referencePrefixLength(std::string_view text) {
  std::size_t i = 0;
  for (int run = 0; run < 3; ++run) {
    if (run > 0) {
      if (i >= text.size() || text[i] != ':') return 0;
      ++i;
    }
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == start) return 0;
  }
  return i;
}

// A line opens a block when it starts with a reference followed by one white
// space character, or when it is a reference alone once trimmed.
bool isReferenceLine(std::string_view line) {
  if (const std::size_t n = referencePrefixLength(line); n > 0 && n < line.size()) {
    std::size_t pos = n;
    const auto c = decodeUtf8At(line, pos);
    if (c && isPatternSpace(*c)) return true;
  }
  const std::string_view trimmed = trimOrmaxText(line);
  const std::size_t n = referencePrefixLength(trimmed);
  return n > 0 && n == trimmed.size();
}

// Lines split at LF, CR LF or a lone CR.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Stores the text under every anchor of "a&b&c" (empty pieces dropped), or
// under "" when the anchors part is empty.
void storeNote(VerseNotes& notes, std::u16string_view anchors, std::u16string_view text) {
  if (anchors.empty()) {
    notes.set(u"", std::u16string(text));
    return;
  }
  std::size_t start = 0;
  while (start <= anchors.size()) {
    std::size_t amp = anchors.find(u'&', start);
    if (amp == std::u16string_view::npos) amp = anchors.size();
    if (amp > start) notes.set(parseNoteAnchorKey(anchors.substr(start, amp - start)), std::u16string(text));
    start = amp + 1;
  }
}

}  // namespace

std::string BibleNote::reference() const { return verseReferenceText(book, chapter, verse); }

BibleNote BibleNote::parseMultiLine(std::u16string_view text, std::string_view reference) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = reference.find(':', start);
    parts.push_back(reference.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (parts.size() != 3) throw FormatException("Invalid note reference: " + std::string(reference));
  std::int64_t numbers[3];
  for (std::size_t k = 0; k < 3; ++k) {
    const auto value = parseLooseInt(parts[k]);
    if (!value) {
      throw FormatException("Invalid number \"" + std::string(parts[k]) + "\" in note reference: " +
                            std::string(reference));
    }
    numbers[k] = *value;
  }

  BibleNote note;
  note.book = numbers[0];
  note.chapter = numbers[1];
  note.verse = numbers[2];
  // "{", "&" or "$", the anchors (no white space, no "}"), white space, the
  // text (anything but "}", line breaks included), "}"; left to right, never
  // overlapping.
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != u'{' || i + 1 >= text.size() || (text[i + 1] != u'&' && text[i + 1] != u'$')) {
      ++i;
      continue;
    }
    const std::size_t anchorsStart = i + 2;
    std::size_t j = anchorsStart;
    while (j < text.size() && text[j] != u'}' && !isPatternSpace(text[j])) ++j;
    const std::size_t close = j < text.size() && text[j] != u'}' ? text.find(u'}', j) : std::u16string_view::npos;
    if (close == std::u16string_view::npos) {
      ++i;
      continue;
    }
    const std::u16string_view noteText = trimView(text.substr(j, close - j));
    if (!noteText.empty()) storeNote(note.notes, text.substr(anchorsStart, j - anchorsStart), noteText);
    i = close + 1;
  }
  return note;
}

std::vector<BibleNote> parseOrmaxBibleNotesContent(std::string_view body) {
  std::vector<BibleNote> notes;
  std::optional<std::string> open;
  std::string buffer;
  auto endBlock = [&]() {
    // A bare repeat of the reference that was just closed adds nothing.
    if (buffer.empty() && !notes.empty() && notes.back().reference() == *open) return;
    notes.push_back(BibleNote::parseMultiLine(utf8ToUtf16(buffer), *open));
    buffer.clear();
  };

  for (const std::string_view line : splitLines(body)) {
    if (isReferenceLine(line)) {
      if (open) endBlock();
      const std::size_t space = line.find(' ');
      if (space == std::string_view::npos) {
        open = std::string(trimOrmaxText(line));
      } else {
        open = std::string(line.substr(0, space));
        buffer.append(line.substr(space + 1));
      }
    } else if (trimOrmaxText(line).empty()) {
      if (open) buffer += '\n';
    } else {
      if (!buffer.empty()) buffer += '\n';
      buffer.append(line);
    }
  }
  if (open) endBlock();
  return notes;
}

OrmaxBibleNotes OrmaxBibleNotes::fromReader(OrmaxReader reader) {
  requireOrmaxType(reader, kType);
  requireOrmaxBodyVersion(reader, {"1.0"});

  std::string bibleAbbr;
  if (const PlainValue* field = reader.fields().find(kType); field && !field->isNull()) {
    if (!field->isMap()) throw OrmaxValueTypeError("bible-notes must be a Map, got " + plainKindName(*field));
    if (const PlainValue* abbr = field->asMap().find("bible.abbr"); abbr && !abbr->isNull()) {
      if (!abbr->isText()) {
        throw OrmaxValueTypeError("bible-notes.bible.abbr must be a String, got " + plainKindName(*abbr));
      }
      bibleAbbr = abbr->asText();
    }
  }

  std::vector<BibleNote> notes = parseOrmaxBibleNotesContent(reader.content());
  OrmaxBibleNotes doc(std::move(reader));
  doc.bibleAbbr_ = std::move(bibleAbbr);
  doc.notes_ = std::move(notes);
  return doc;
}

OrmaxBibleNotes OrmaxBibleNotes::fromFile(const std::filesystem::path& path) {
  return fromReader(OrmaxReader::fromFile(path));
}

}  // namespace lumenar
