/*
 * Reads finished documents back through the loaders and throws at the first thing wrong. The
 * functions share no state but build on each other: checkEdition returns the edition key and a map
 * of verse texts, and checkNotes needs both, so an edition has to pass before its notes can be
 * checked. checkBookTable stands on its own. The summaries they return carry counts for the caller
 * to compare or print.
 */
#include "content/content_checks.h"

#include <set>
#include <stdexcept>

#include "content/source_text.h"
#include "core/bible_catalog/bible_books_document.h"
#include "core/bible_catalog/bible_notes_document.h"
#include "core/bible_catalog/default_book_table.h"
#include "core/bible_catalog/effective_books.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/base/utf16.h"
#include "core/reader/note_placement.h"

namespace lumenar {

namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// Scans UTF-8 bytes, which works because bytes below 0x80 never occur inside a multi-byte
// character. Writing the bound as i + 1 < size also copes with an empty verse, where size - 1
// would wrap round.
void checkPrintSpacing(const Verse& verse) {
  const std::string text = utf16ToUtf8(verse.text);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != ' ') continue;
    const char next = text[i + 1];
    if (next != ' ' && !followsWordDirectly(next)) continue;
    const std::string reference = decimal(verse.book) + ":" + decimal(verse.chapter) + ":" + decimal(verse.verse);
    fail(reference + (next == ' ' ? ": a doubled space" : std::string(": a space before \"") + next + "\""));
  }
}

}  // namespace

EditionSummary checkEdition(const std::filesystem::path& path) {
  const OrmaxBible bible = OrmaxBible::fromReader(OrmaxReader::fromFile(path));
  EditionSummary summary;
  summary.editionKey = bible.meta().editionKey();
  summary.bodyVersion = bible.bodyVersion();
  summary.verseCount = bible.allVerses().size();
  for (const Verse& verse : bible.allVerses()) {
    checkPrintSpacing(verse);
    summary.texts[verse.key()] = utf16ToUtf8(verse.text);
    if (verse.heading) ++summary.headingCount;
    summary.scriptureNoteCount += verse.scriptureNotes.size();
  }
  return summary;
}

BookTableSummary checkBookTable(const std::filesystem::path& path, std::string_view language) {
  const OrmaxBibleBooks table = OrmaxBibleBooks::fromFile(path);
  const PlainValue* field = table.reader().fields().find("bible-books");
  // A missing field, a field that is no map and a missing language all end as a null pointer, so
  // one message covers them.
  const PlainValue* lang = field && field->isMap() ? field->asMap().find("language") : nullptr;
  if (!lang || !lang->isText() || lang->asText() != language) fail("language is not " + std::string(language));

  std::set<std::string> testamentIds;
  for (const BibleTestament& testament : table.testaments()) testamentIds.insert(testament.id);
  std::set<std::int64_t> uids;
  for (const BibleBook& book : table.books()) {
    if (book.name.empty() || book.abbreviations.empty()) fail("book " + decimal(book.uid) + " lacks a name or abbreviation");
    if (!book.testament || !testamentIds.contains(*book.testament)) fail("book " + decimal(book.uid) + " names no testament");
    uids.insert(book.uid);
  }
  // As many distinct uids as books rules out duplicates, and 66 distinct integers from 1 to 66
  // leave no gap. The size tests come first so that an empty set is never dereferenced.
  if (uids.size() != table.books().size() || uids.size() != 66 || *uids.begin() != 1 || *uids.rbegin() != 66) {
    fail("the table does not hold uids 1 to 66 once each");
  }
  // The loop above tested the list as written; this one needs the merged result, where the count
  // may differ.
  for (const BibleBook& book : mergeEffectiveBooks({}, {}, table.books())) {
    if (book.ownAbbreviationCount < 1) fail("book " + decimal(book.uid) + " keeps none of its own abbreviations");
  }
  return {table.books().size(), table.testaments().size()};
}

NotesSummary checkNotes(const std::filesystem::path& path, const EditionSummary& edition) {
  const OrmaxBibleNotes notes = OrmaxBibleNotes::fromFile(path);
  NotesSummary summary;
  summary.target = notes.bibleAbbr();
  if (summary.target != edition.editionKey) fail("the notes name " + summary.target + ", not " + edition.editionKey);
  for (const BibleNote& note : notes.notes()) {
    // Packs the reference the way the map's keys are packed: 43:3:16 becomes 43003016.
    const auto verse = edition.texts.find(note.book * 1000000 + note.chapter * 1000 + note.verse);
    if (verse == edition.texts.end()) fail("a note for " + note.reference() + ", which the edition does not have");
    if (note.notes.empty()) fail(note.reference() + ": a block without notes");
    // The edition summary keeps UTF-8, while placement takes UTF-16, hence the conversion back.
    const std::vector<PlacedNote> placed = placeVerseNotes(note.notes, utf8ToUtf16(verse->second), {});
    if (placed.size() != note.notes.size()) fail(note.reference() + ": a note that does not place in the verse");
    summary.noteCount += note.notes.size();
  }
  return summary;
}

}  // namespace lumenar
