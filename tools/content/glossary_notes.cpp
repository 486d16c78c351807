/*
 * Turns a glossary into a notes body in three steps that run in this order: parse the entries,
 * find a verse and anchor for each, and format the result. Placement searches UTF-16 text, because
 * the anchors are checked with AnchorUtils, which works on it. Formatting joins only neighbouring
 * notes of one verse, so it relies on the sort at the end of placement.
 */
#include "content/glossary_notes.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

#include "content/source_text.h"
#include "core/base/utf16.h"
#include "core/reader/note_placement.h"

namespace lumenar {

namespace {

// ASCII letters, digits and the underscore count, and beyond ASCII the Unicode letters. The range
// test rests on ICU numbering its five letter categories in a row. Half of a surrogate pair is no
// character by itself, so it never counts.
bool isWordUnit(char16_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  const int type = u_charType(static_cast<UChar32>(c));
  return type >= U_UPPERCASE_LETTER && type <= U_OTHER_LETTER;
}

// Changes ASCII letters only. Any other first character comes back as it was, and the caller then
// just tries the same spelling twice.
std::string flipFirstCase(const std::string& term) {
  std::string out = term;
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  else if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = static_cast<char>(out[0] - 'A' + 'a');
  return out;
}

// The anchor that puts a marker right after the first use of `term` in the
// text, or nothing when the text does not use it.
std::optional<std::string> anchorForTerm(const std::string& term, std::u16string_view text) {
  const std::u16string term16 = utf8ToUtf16(term);
  const std::size_t lastSpace = term16.rfind(u' ');
  const std::u16string lastWord = lastSpace == std::u16string::npos ? term16 : term16.substr(lastSpace + 1);
  // An anchor names a single word, so a longer term is represented by its last one. These
  // characters belong to the note and anchor syntax and would be misread inside a word. An empty
  // term also stops here, which keeps front() and back() below valid.
  if (lastWord.empty() || lastWord.find_first_of(u"&|{}") != std::u16string::npos) return std::nullopt;

  // The end of the first use of the whole term, word boundaries respected.
  std::optional<std::size_t> phraseEnd;
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t at = text.find(term16, from);
    if (at == std::u16string_view::npos) break;
    const std::size_t end = at + term16.size();
    // A boundary is required only where the term itself has a word character at that edge. For
    // "ark" in "the dark ark", the hit at 5 follows a "d" and is refused; the one at 9 ends with
    // the text and is taken.
    const bool startOk = at == 0 || !isWordUnit(text[at - 1]) || !isWordUnit(term16.front());
    const bool endOk = end == text.size() || !isWordUnit(text[end]) || !isWordUnit(term16.back());
    if (startOk && endOk) {
      phraseEnd = end;
      break;
    }
    from = at + 1;
  }
  if (!phraseEnd) return std::nullopt;

  // The occurrence of the last word that ends there, counted as the reader
  // counts it.
  const std::string word = utf16ToUtf8(lastWord);
  // Asks the reader's own code for each occurrence until one ends where the phrase ends. For "son
  // of man" in "a man and the son of man" the phrase ends at 24; "man" ends at 5, "man|2" at 24,
  // so "man|2" is returned. Passing the end without a match gives nothing.
  for (long n = 1;; ++n) {
    const std::string anchor = n == 1 ? word : word + "|" + decimal(n);
    const std::optional<std::int64_t> end = AnchorUtils::computeAnchorPosition(utf8ToUtf16(anchor), text);
    if (!end || *end > static_cast<std::int64_t>(*phraseEnd)) return std::nullopt;
    if (*end == static_cast<std::int64_t>(*phraseEnd)) return anchor;
  }
}

}  // namespace

std::vector<GlossaryEntry> parseUsfmGlossary(std::string_view usfm) {
  std::vector<GlossaryEntry> entries;
  std::size_t pos = 0;
  while (pos < usfm.size()) {
    std::size_t end = usfm.find('\n', pos);
    if (end == std::string_view::npos) end = usfm.size();
    const std::string_view line = usfm.substr(pos, end - pos);
    // Without a final newline this steps past the end of the text, which ends the loop.
    pos = end + 1;
    if (line.starts_with("\\ili ")) {
      const std::size_t open = line.find("\\k ");
      const std::size_t close = line.find("\\k*");
      if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        throw std::runtime_error("glossary entry without a keyword: " + std::string(line));
      }
      entries.push_back({collapseSpaces(line.substr(open + 3, close - open - 3)), {}});
    } else if (line.starts_with("\\ili2 ")) {
      if (entries.empty()) throw std::runtime_error("glossary definition before any keyword");
      std::string& definition = entries.back().definition;
      // A definition may run over several lines, which are joined by one space.
      if (!definition.empty()) definition += ' ';
      definition += collapseSpaces(line.substr(6));
    }
  }
  for (const GlossaryEntry& entry : entries) {
    // A note text runs to the next closing brace, and underscores and <i>
    // would turn into styled runs.
    if (entry.definition.find_first_of("{}_") != std::string::npos || entry.definition.find("<i>") != std::string::npos) {
      throw std::runtime_error("glossary definition cannot be written as a note: " + entry.term);
    }
  }
  return entries;
}

std::vector<PlacedGlossaryNote> placeGlossaryNotes(const std::vector<GlossaryEntry>& entries,
                                                   const std::vector<RichVerse>& verses,
                                                   std::vector<std::string>* unplaced) {
  std::vector<std::u16string> texts;
  texts.reserve(verses.size());
  // Converted once and kept parallel to verses, so index i means the same verse in both.
  for (const RichVerse& verse : verses) texts.push_back(utf8ToUtf16(verse.plainText()));

  std::vector<PlacedGlossaryNote> placed;
  for (const GlossaryEntry& entry : entries) {
    const std::string spellings[] = {entry.term, flipFirstCase(entry.term)};
    std::optional<PlacedGlossaryNote> found;
    // The first pass skips verses with notes of their own and the second admits them. Verse order
    // outranks spelling: an earlier verse with the flipped case wins over a later one with the
    // term as written.
    for (const bool allowNotes : {false, true}) {
      for (std::size_t i = 0; i < verses.size() && !found; ++i) {
        if (!allowNotes && verses[i].hasNotes()) continue;
        for (const std::string& spelling : spellings) {
          if (const auto anchor = anchorForTerm(spelling, texts[i])) {
            found = PlacedGlossaryNote{verses[i].book, verses[i].chapter, verses[i].verse, *anchor, entry.definition};
            break;
          }
        }
      }
      if (found) break;
    }
    if (found) {
      placed.push_back(std::move(*found));
    } else if (unplaced) {
      unplaced->push_back(entry.term);
    }
  }
  // A stable sort keeps the notes of one verse in entry order.
  std::stable_sort(placed.begin(), placed.end(), [](const PlacedGlossaryNote& a, const PlacedGlossaryNote& b) {
    return std::tie(a.book, a.chapter, a.verse) < std::tie(b.book, b.chapter, b.verse);
  });
  return placed;
}

std::string formatNotesBody(const std::vector<PlacedGlossaryNote>& notes) {
  std::string body;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const PlacedGlossaryNote& note = notes[i];
    const bool sameVerse = i > 0 && std::tie(notes[i - 1].book, notes[i - 1].chapter, notes[i - 1].verse) ==
                                        std::tie(note.book, note.chapter, note.verse);
    if (sameVerse) {
      // Replaces the newline that ended the previous note, so this one continues the same block.
      body.back() = ' ';
    } else {
      body += decimal(note.book) + ":" + decimal(note.chapter) + ":" + decimal(note.verse) + " ";
    }
    body += "{&" + note.anchor + " " + note.text + "}\n";
  }
  return body;
}

}  // namespace lumenar
