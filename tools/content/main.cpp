// make_content: builds the factory documents that ship in content/ beside the
// program from public-domain texts packaged for Debian, writes them through
// the document layer, and checks them with the program's own readers.
//
//   make_content --kjv-import kjv.imp --kjv-package "sword-text-kjv 14.3-1"
//                --web-usfm /usr/share/bibledit/demo --web-package "bibledit-data 5.0.994-3"
//                --out assets/content

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "content/book_names.h"
#include "content/content_checks.h"
#include "content/content_documents.h"
#include "content/glossary_notes.h"
#include "content/source_text.h"
#include "content/sword_import.h"
#include "content/usfm_book.h"
#include "core/base/utf16.h"

namespace fs = std::filesystem;
using namespace lumenar;

namespace {

// All five values are required; parseOptions throws rather than return with one empty.
struct Options {
  fs::path kjvImport;
  std::string kjvPackage;
  fs::path webUsfm;
  std::string webPackage;
  fs::path out;
};

Options parseOptions(int argc, char** argv) {
  Options options;
  // Reads option and value in pairs after the program name. A repeated option keeps its last
  // value, and an empty value counts as missing below.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::string value = argv[i + 1];
    if (key == "--kjv-import") options.kjvImport = value;
    else if (key == "--kjv-package") options.kjvPackage = value;
    else if (key == "--web-usfm") options.webUsfm = value;
    else if (key == "--web-package") options.webPackage = value;
    else if (key == "--out") options.out = value;
    else throw std::runtime_error("unknown option " + key);
  }
  if (options.kjvImport.empty() || options.webUsfm.empty() || options.out.empty() || options.kjvPackage.empty() ||
      options.webPackage.empty()) {
    throw std::runtime_error(
        "usage: make_content --kjv-import FILE --kjv-package TEXT --web-usfm DIR --web-package TEXT --out DIR");
  }
  return options;
}

void expect(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error("check failed: " + what);
}

// The comparison is exact, down to punctuation. The lookup result may be used after expect, since
// a missing verse has thrown by then.
void expectText(const EditionSummary& edition, std::int64_t key, const std::string& text, const std::string& label) {
  const auto found = edition.texts.find(key);
  expect(found != edition.texts.end(), edition.editionKey + " has " + label);
  if (found->second != text) {
    throw std::runtime_error("check failed: " + edition.editionKey + " " + label + " reads \"" + found->second + "\"");
  }
}

// Creates the bibles folder when needed and returns the full path, which run collects for its
// report.
fs::path save(OrmaxReader reader, const fs::path& out, const std::string& name) {
  const fs::path path = out / "bibles" / name;
  fs::create_directories(path.parent_path());
  reader.save(path);
  return path;
}

// Notes pinned where another note of the same verse already stands.
int countSharedNoteOffsets(const std::vector<RichVerse>& verses) {
  int shared = 0;
  for (const RichVerse& verse : verses) {
    std::set<std::size_t> offsets;
    // Counts UTF-16 units of the text items only; other items take no room. Text "abc", two notes,
    // text "d" and a third note give offsets 3, 3 and 4, so one note is shared.
    std::size_t offset = 0;
    for (const VerseItem& item : verse.items) {
      if (item.kind == VerseItem::Kind::text) offset += utf8ToUtf16(item.value).size();
      if (item.kind == VerseItem::Kind::note && !offsets.insert(offset).second) ++shared;
    }
  }
  return shared;
}

// Counts on the converted verses, before writing, to give a figure that the loaded edition can be
// compared with.
std::size_t countNotes(const std::vector<RichVerse>& verses) {
  std::size_t count = 0;
  for (const RichVerse& verse : verses) {
    for (const VerseItem& item : verse.items) count += item.kind == VerseItem::Kind::note ? 1 : 0;
  }
  return count;
}

// Writes the documents first, then loads them back from disk for the checks, and prints only once
// the checks have passed. A failed check throws, so there is no report, but the files already
// written stay in place.
int run(const Options& options) {
  std::vector<fs::path> written;

  // Edition A: the King James Version, version-1.0 body.
  SwordImportReport kjvReport;
  const std::vector<PlainVerse> kjv = parseSwordImport(readWholeFile(options.kjvImport), &kjvReport);
  written.push_back(save(makeKjvDocument(formatBodyV1(kjv), {options.kjvPackage}), options.out, "bible.en.kjv.ormax"));

  // Edition B: the World English Bible, version-2.0 body, and its glossary.
  std::vector<fs::path> usfmFiles;
  for (const auto& entry : fs::directory_iterator(options.webUsfm)) {
    if (entry.is_regular_file() && entry.path().extension() == ".usfm") usfmFiles.push_back(entry.path());
  }
  // Directory iteration has no defined order; sorting the paths makes the output the same from run
  // to run.
  std::sort(usfmFiles.begin(), usfmFiles.end());
  std::vector<RichVerse> web;
  std::vector<GlossaryEntry> glossary;
  UsfmReport webReport;
  for (const fs::path& file : usfmFiles) {
    const std::string usfm = readWholeFile(file);
    // The glossary holds no verses, so it goes to its own parser and is kept away from
    // parseUsfmBook.
    if (usfm.find("\n\\id GLO") != std::string::npos) {
      glossary = parseUsfmGlossary(usfm);
      continue;
    }
    // Each file fills a fresh report that is added to the total by hand. A new counter in
    // UsfmReport needs a line here before it can show up in the printed totals.
    UsfmReport report;
    std::vector<RichVerse> verses = parseUsfmBook(usfm, &report);
    webReport.headingNotesMoved += report.headingNotesMoved;
    webReport.headingsReplaced += report.headingsReplaced;
    webReport.stylesSplitAtVerses += report.stylesSplitAtVerses;
    webReport.speakerHeadings += report.speakerHeadings;
    webReport.notesGluedToNextWord += report.notesGluedToNextWord;
    // Moves the verses out instead of copying them; the local vector is not used afterwards.
    web.insert(web.end(), std::make_move_iterator(verses.begin()), std::make_move_iterator(verses.end()));
  }
  // File name order need not be book order. Only the book is compared, and the stable sort leaves
  // chapters and verses as their file had them. placeGlossaryNotes depends on this order to find
  // the first use of a term.
  std::stable_sort(web.begin(), web.end(), [](const RichVerse& a, const RichVerse& b) { return a.book < b.book; });
  written.push_back(save(makeWebDocument(formatBodyV2(web), {options.webPackage}), options.out, "bible.en.web.ormax"));

  std::vector<std::string> unplaced;
  // Needs the complete, sorted edition, so it cannot run inside the file loop above.
  const std::vector<PlacedGlossaryNote> notes = placeGlossaryNotes(glossary, web, &unplaced);
  written.push_back(
      save(makeWebGlossaryNotesDocument(formatNotesBody(notes)), options.out, "bible-notes.en.web.ormax"));

  written.push_back(save(makeBookTableDocument(englishBookNames()), options.out, "bible-books.en.ormax"));
  written.push_back(save(makeBookTableDocument(frenchBookNames()), options.out, "bible-books.fr.ormax"));
  written.push_back(save(makeBookTableDocument(portugueseBookNames()), options.out, "bible-books.pt.ormax"));

  // Checks through the program's readers.
  const EditionSummary kjvEdition = checkEdition(options.out / "bibles" / "bible.en.kjv.ormax");
  // The number stands in both the condition and the message, and the two have to change together.
  // The message adds the count found.
  expect(kjvEdition.verseCount == 31102, "the KJV has 31102 verses (it has " + decimal(static_cast<long long>(kjvEdition.verseCount)) + ")");
  // Keys are book * 1000000 + chapter * 1000 + verse, so 1:1:1 is 1001001.
  expectText(kjvEdition, 1001001, "In the beginning God created the heaven and the earth.", "Genesis 1:1");
  expectText(kjvEdition, 43003016,
             "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should "
             "not perish, but have everlasting life.",
             "John 3:16");

  const EditionSummary webEdition = checkEdition(options.out / "bibles" / "bible.en.web.ormax");
  expect(webEdition.bodyVersion == "2.0", "the WEB has a version-2.0 body");
  // Compares what the loader found with what was converted, so a verse lost in writing or reading
  // shows up as a difference.
  expect(webEdition.verseCount == web.size(), "the WEB body holds every converted verse");
  expect(webEdition.scriptureNoteCount == countNotes(web), "every WEB footnote and cross reference loads");
  expectText(webEdition, 1001001, "In the beginning, God created the heavens and the earth.", "Genesis 1:1");
  expectText(webEdition, 43003016,
             "For God so loved the world, that he gave his one and only Son, that whoever believes in him should "
             "not perish, but have eternal life.",
             "John 3:16");
  // Uses the key and texts of the edition just loaded, which is why the notes come after it.
  const NotesSummary notesSummary = checkNotes(options.out / "bibles" / "bible-notes.en.web.ormax", webEdition);
  expect(notesSummary.noteCount == notes.size(), "every glossary note is in the notes document");

  // Pairs each file with the language code it must carry; checkBookTable throws when the two
  // disagree.
  for (const auto& [language, name] : {std::pair{"en", "bible-books.en.ormax"}, std::pair{"fr", "bible-books.fr.ormax"},
                                       std::pair{"pt", "bible-books.pt.ormax"}}) {
    const BookTableSummary table = checkBookTable(options.out / "bibles" / name, language);
    expect(table.bookCount == 66 && table.testamentCount == 2, std::string(name) + " has 66 books and 2 testaments");
  }

  // Report.
  std::cout << "written:\n";
  for (const fs::path& path : written) std::cout << "  " << path.string() << "  " << fs::file_size(path) << " bytes\n";
  std::cout << "KJV: " << kjvEdition.verseCount << " verses, loaded by OrmaxBible; dropped " << kjvReport.notesDropped
            << " marginal notes and " << kjvReport.titlesDropped << " titles; " << kjvReport.emptyVerses
            << " empty verses; removed " << kjvReport.strayUsfmMarkers << " stray USFM markers\n";
  // The figures come from two places: verses, headings and notes from the loaded edition, the rest
  // from the conversion.
  std::cout << "WEB: " << webEdition.verseCount << " verses, " << webEdition.headingCount << " headings and "
            << webEdition.scriptureNoteCount << " footnotes and cross references, loaded by OrmaxBible; " << webReport.headingNotesMoved << " heading notes moved to their verse, "
            << webReport.headingsReplaced << " headings replaced by a later one, " << webReport.speakerHeadings
            << " speaker lines as s2 headings, " << webReport.stylesSplitAtVerses << " styles split at verse ends, " << webReport.notesGluedToNextWord
            << " notes glued to the next word in the source (space given back), "
            << countSharedNoteOffsets(web) << " notes sharing an offset with an earlier note\n";
  // Verses found in only one edition are listed in both directions for information and do not fail
  // the run. The sets are ordered, so the keys print in canonical order.
  std::set<std::int64_t> kjvKeys;
  std::set<std::int64_t> webKeys;
  for (const auto& [key, text] : kjvEdition.texts) kjvKeys.insert(key);
  for (const auto& [key, text] : webEdition.texts) webKeys.insert(key);
  for (std::int64_t key : webKeys) {
    if (!kjvKeys.contains(key)) std::cout << "  WEB verse not in the KJV: " << key << "\n";
  }
  for (std::int64_t key : kjvKeys) {
    if (!webKeys.contains(key)) std::cout << "  KJV verse not in the WEB: " << key << "\n";
  }
  // The claim about existing verses rests on checkNotes, which throws for a note whose verse the
  // edition lacks.
  std::cout << "WEB notes: " << notesSummary.noteCount << " glossary notes for " << notesSummary.target
            << ", every one on an existing verse";
  // Terms without a verse are reported, not treated as an error.
  if (!unplaced.empty()) {
    std::cout << "; terms no verse uses:";
    for (const std::string& term : unplaced) std::cout << " " << term;
  }
  // Fixed text that holds because the loop over the three tables has already checked these
  // numbers.
  std::cout << "\nbook tables: en, fr, pt with 66 books and 2 testaments each\n";
  return 0;
}

}  // namespace

// Errors from the parsers, checks and filesystem calls derive from std::exception, so they end
// here as one line on the error stream and exit code 1.
int main(int argc, char** argv) {
  try {
    return run(parseOptions(argc, argv));
  } catch (const std::exception& e) {
    std::cerr << "make_content: " << e.what() << "\n";
    return 1;
  }
}
