/*
 * Builds the editions and indexes used by the search tests. Editions are put together as ormax
 * text and sent through the real parser, and indexes are built from plain lists of verse texts,
 * which get consecutive references in chapter 1:1.
 */
#include "core/search/search_test_support.h"

#include "core/bible_catalog/default_book_table.h"
#include "core/bible_catalog/effective_books.h"
#include "core/bible_catalog/verse_key.h"

namespace lumenar::test {

// Merged on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<BibleBook>& defaultEffectiveBooks() {
  static const std::vector<BibleBook> books = mergeEffectiveBooks({}, {}, {});
  return books;
}

// The front matter must end in a newline, because the closing fence is appended directly to it.
OrmaxBible bibleFromText(const std::string& frontMatter, const std::string& body) {
  return OrmaxBible::fromReader(OrmaxReader::parse("---\n" + frontMatter + "---\n" + body));
}

namespace {

// A YAML single-quoted scalar.
std::string singleQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    // YAML writes a quote inside single quotes as two, so a'b becomes 'a''b'.
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

}  // namespace

// Quoting lets a test pass any key or version: in YAML a bare 2 would be a number, while '2' is
// text.
OrmaxBible smallBible(const std::string& key, const std::string& version, const std::string& body) {
  return bibleFromText("ormax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: " + singleQuoted(key) +
                           "\n  version: " + singleQuoted(version) + "\n",
                       body);
}

const OrmaxBible& defaultCountsBible() {
  static const OrmaxBible bible = [] {
    std::string body;
    for (const BibleBook& book : defaultBookTable()) {
      const auto& counts = *book.verseCounts;
      for (std::size_t c = 0; c < counts.size(); ++c) {
        // Counts are stored from index 0, chapters are numbered from 1.
        const auto chapter = static_cast<std::int64_t>(c + 1);
        for (std::int64_t v = 1; v <= counts[c]; ++v) {
          // The reference is used twice, as the address of the line and within the verse text, so
          // the words of a verse follow from its place.
          const std::string ref = verseReferenceText(book.uid, chapter, v);
          body += ref + " verse " + ref + "\n";
        }
      }
    }
    return bibleFromText("ormax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: TST\n  language: en\n", body);
  }();
  return bible;
}

std::vector<VerseInput> inputsOf(const std::vector<std::u16string>& texts) {
  std::vector<VerseInput> inputs;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Ids start at 0 and references at 1, so the second text has id 1 and reference 1:1:2.
    // Postings are therefore positions in the given list.
    inputs.push_back({static_cast<int>(i), "1:1:" + std::to_string(i + 1), texts[i]});
  }
  return inputs;
}

EditionIndex indexOf(const std::vector<std::u16string>& texts) { return EditionIndex::build("LSG", "2", inputsOf(texts)); }

std::vector<std::uint32_t> postingsOf(const EditionIndex& index, std::u16string_view word) {
  const auto p = index.postings(word);
  return {p.begin(), p.end()};
}

StoredIndex storedIndexOf(const EditionIndex& index) {
  StoredIndex stored{index.bibleAbbr(), index.bibleVersion(), index.sortedWords(), {}, {}, {}, {}};
  for (std::size_t v = 0; v < index.verseCount(); ++v) {
    // Noted before the verse's tokens are appended, so it is the offset of its first token.
    stored.verseStarts.push_back(static_cast<std::uint32_t>(stored.tokens.size()));
    const auto tokens = index.storedTokens(v);
    stored.tokens.insert(stored.tokens.end(), tokens.begin(), tokens.end());
  }
  // A closing entry marks the end of the last verse. Verses of 3 and 2 tokens give starts 0, 3, 5,
  // and verse v runs from entry v up to entry v + 1.
  stored.verseStarts.push_back(static_cast<std::uint32_t>(stored.tokens.size()));
  return stored;
}

}  // namespace lumenar::test
