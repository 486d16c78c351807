/*
 * Turns the text collected for one verse and its reference into a Verse, and brings a list of
 * verses into key order with one verse per key. parseMultiLine checks the reference first, then
 * lifts paragraph marks and notes out of a copy of the text, trims what remains and decodes the
 * literal line breaks last. Note anchors pass through parseNoteAnchorKey before they become keys
 * in VerseNotes, a list in insertion order that is searched from the front.
 */
#include "core/bible_catalog/verse.h"

#include <algorithm>

#include <string>

#include "core/bible_catalog/verse_key.h"
#include "core/ormax/ormax_errors.h"
#include "core/base/utf16.h"

namespace lumenar {

namespace {

constexpr char16_t kPilcrow = u'\u00B6';

// The white space of the body's line and note patterns: the trim set without
// U+0085, which those patterns never counted as a space.
bool isPatternSpace(char16_t c) { return c != 0x85 && isTrimSpace(c); }

std::string asciiOf(std::u16string_view text) { return utf16ToUtf8(text); }

// Removes every paragraph mark "{¶}" or "{¶<digit>}" and returns the highest
// level among them, at most 4; a mark without a digit counts as 1.
std::int64_t takeParagraphMarks(std::u16string& text) {
  std::int64_t level = 0;
  if (text.find(kPilcrow) == std::u16string::npos) return level;
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // The bound on i + 2 also makes the read of text[j] below valid. A mark that does not close
    // right after one optional digit stays in the text, so "{¶12}" is kept whole.
    if (text[i] == u'{' && i + 2 < text.size() && text[i + 1] == kPilcrow) {
      std::size_t j = i + 2;
      std::int64_t markLevel = 1;
      if (text[j] >= u'0' && text[j] <= u'9') {
        markLevel = text[j] - u'0';
        ++j;
      }
      if (j < text.size() && text[j] == u'}') {
        // Digits above 4 are capped, so "{¶7}" gives 4, while "{¶0}" is removed without raising
        // the level.
        if (markLevel > level) level = markLevel > 4 ? 4 : markLevel;
        i = j + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  text = std::move(out);
  return level;
}

// Removes every note "{&<anchors><white space><text>}" and records its text
// under each of its anchors. The anchors part ends at the first white space,
// so a note text may itself contain "&".
void takeNotes(std::u16string& text, VerseNotes& notes) {
  if (text.find(u"{&") == std::u16string::npos) return;
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u'{' && i + 1 < text.size() && text[i + 1] == u'&') {
      const std::size_t anchorsStart = i + 2;
      std::size_t j = anchorsStart;
      while (j < text.size() && text[j] != u'}' && !isPatternSpace(text[j])) ++j;
      // A "}" met before any white space means there is no note text: "{&a}" stays in the verse as
      // written, as does a note that is never closed.
      if (j < text.size() && text[j] != u'}') {
        const std::size_t anchorsEnd = j;
        const std::size_t close = text.find(u'}', j);
        if (close != std::u16string::npos) {
          const std::u16string_view anchors(text.data() + anchorsStart, anchorsEnd - anchorsStart);
          const std::u16string_view noteText =
              trimView(std::u16string_view(text.data() + anchorsEnd, close - anchorsEnd));
          // A note holding nothing but white space records no entry, yet it is still cut from the
          // verse text.
          if (!noteText.empty()) {
            if (anchors.empty()) {
              notes.set(u"", std::u16string(noteText));
            } else {
              std::size_t start = 0;
              // Empty pieces between separators are skipped: "a&&b" records the text under "a" and
              // "b". Setting start one past amp ends the loop after the last piece.
              while (start <= anchors.size()) {
                std::size_t amp = anchors.find(u'&', start);
                if (amp == std::u16string_view::npos) amp = anchors.size();
                if (amp > start) {
                  notes.set(parseNoteAnchorKey(anchors.substr(start, amp - start)), std::u16string(noteText));
                }
                start = amp + 1;
              }
            }
          }
          i = close + 1;
          continue;
        }
      }
    }
    out.push_back(text[i++]);
  }
  text = std::move(out);
}

}  // namespace

VerseNotes::VerseNotes(std::initializer_list<Entry> entries) {
  for (const auto& e : entries) set(e.first, e.second);
}

const std::u16string* VerseNotes::find(std::u16string_view key) const {
  for (const auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

void VerseNotes::set(std::u16string key, std::u16string text) {
  // A known key keeps its position and changes only its text. OrmaxBible::mergeVerseNotes depends
  // on this, since it pairs notes with scripture notes by position.
  for (auto& e : entries_) {
    if (e.first == key) {
      e.second = std::move(text);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(text));
}

std::int64_t Verse::key() const { return verseKeyOf(book, chapter, verse); }

Verse Verse::parseMultiLine(std::u16string_view text, std::string_view reference) {
  std::string_view parts[3];
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = reference.find(':', start);
    // Checked before the store, so a fourth part, as in "1:2:3:4", throws instead of writing past
    // parts.
    if (count == 3) throw FormatException("Invalid verse reference: " + std::string(reference));
    parts[count++] = reference.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (count != 3) throw FormatException("Invalid verse reference: " + std::string(reference));
  std::int64_t numbers[3];
  for (std::size_t k = 0; k < 3; ++k) {
    const auto value = parseLooseInt(parts[k]);
    if (!value) {
      throw FormatException("Invalid number \"" + std::string(parts[k]) + "\" in verse reference: " +
                            std::string(reference));
    }
    numbers[k] = *value;
  }

  Verse v;
  v.book = numbers[0];
  v.chapter = numbers[1];
  v.verse = numbers[2];
  std::u16string body(text);
  // Most verses carry no markup; both passes return at once then.
  v.paragraphLevel = takeParagraphMarks(body);
  // Notes come after paragraph marks because takeNotes ends a note at the first "}". A mark still
  // inside a note would cut it short there and leave the rest in the verse.
  takeNotes(body, v.notes);
  // Trimming before decoding keeps a literal break at either end of the verse as a real line
  // break; the other order would trim it away.
  v.text = decodeOrmaxVerseBreaks(trimView(body));
  return v;
}

std::u16string parseNoteAnchorKey(std::u16string_view anchor) {
  const std::size_t bar = anchor.find(u'|');
  if (bar == std::u16string_view::npos) return std::u16string(anchor);
  const std::u16string_view word = anchor.substr(0, bar);
  std::u16string_view occurrence = anchor.substr(bar + 1);
  // Anything from a second "|" on is ignored, so "word|2|x" gives the key "word|2".
  occurrence = occurrence.substr(0, occurrence.find(u'|'));
  if (occurrence.empty()) return std::u16string(word);
  std::optional<std::int64_t> n;
  // A single occurrence that is no number falls back to 1, so "word|x" becomes "word|1". In a
  // comma list the first readable number wins: "word|x,3" becomes "word|3", and a list without one
  // leaves just "word".
  if (occurrence.find(u',') == std::u16string_view::npos) {
    n = parseLooseInt(asciiOf(occurrence));
    if (!n) n = 1;
  } else {
    std::size_t start = 0;
    while (!n && start <= occurrence.size()) {
      std::size_t comma = occurrence.find(u',', start);
      if (comma == std::u16string_view::npos) comma = occurrence.size();
      n = parseLooseInt(asciiOf(occurrence.substr(start, comma - start)));
      start = comma + 1;
    }
    if (!n) return std::u16string(word);
  }
  std::u16string key(word);
  key += u'|';
  for (char c : std::to_string(*n)) key += static_cast<char16_t>(c);
  return key;
}

std::u16string decodeOrmaxVerseBreaks(std::u16string_view text) {
  if (text.find(u"\\n") == std::u16string_view::npos) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
      std::size_t run = 0;
      while (i + 1 < text.size() && text[i] == u'\\' && text[i + 1] == u'n') {
        ++run;
        i += 2;
      }
      // Up to three adjacent backslash-n pairs collapse into one line break, and each further
      // group of up to three adds another: 3 pairs give 5 / 3 = 1, 4 pairs give 6 / 3 = 2.
      out.append((run + 2) / 3, u'\n');
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

// Bodies are nearly always written in order, so that case costs one pass;
// otherwise keys are sorted apart and each verse is moved once.
std::vector<Verse> orderedUniqueVerses(std::vector<Verse> verses) {
  bool strictlyAscending = true;
  for (std::size_t i = 1; i < verses.size() && strictlyAscending; ++i) {
    // The comparison is strict so that two equal neighbouring keys also leave the fast path and
    // get deduplicated below.
    strictlyAscending = verses[i - 1].key() < verses[i].key();
  }
  if (strictlyAscending) return verses;
  std::vector<std::pair<std::int64_t, std::size_t>> order;
  order.reserve(verses.size());
  for (std::size_t i = 0; i < verses.size(); ++i) order.emplace_back(verses[i].key(), i);
  // Pairs compare by key and then by original index, so verses with equal keys stay in reading
  // order.
  std::sort(order.begin(), order.end());
  std::vector<Verse> out;
  out.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Only the last of a run of equal keys is kept, which lets a later verse replace an earlier
    // one: keys 5, 5, 7 yield the verses at indexes 1 and 2.
    if (i + 1 < order.size() && order[i + 1].first == order[i].first) continue;
    out.push_back(std::move(verses[order[i].second]));
  }
  return out;
}

}  // namespace lumenar
