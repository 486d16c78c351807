#include "search_fixture.h"

#include <filesystem>
#include <span>
#include <string>

#include "core/bible_catalog/bible_books_document.h"
#include "core/bible_catalog/effective_books.h"
#include "core/formatting/reference_profile/reference_profile_store.h"
#include "core/search/reference_resolver.h"

namespace lumenar {

namespace {

const std::filesystem::path kBibles = std::filesystem::path(LUMENAR_FACTORY_CONTENT_DIR) / "bibles";

// The separators a French reader types: "Jn 3,16-18 ; 4,2".
constexpr const char* kFrenchProfile =
    "---\normax:\n  type: data\ndata:\n  type: list\n  name: referenceprofile\nreferenceprofile:\n"
    "  - id: fr\n    name: Français\n    language_tag: fr\n    chapter_verse_separator: \",\"\n"
    "    verse_range_separator: \"-\"\n    chapter_span_separator: \"–\"\n"
    "    passage_group_separator: \" ; \"\n    list_separator_within_chapter: \".\"\n---\n";

std::vector<BibleBook> bookTable(const char* name) { return OrmaxBibleBooks::fromFile(kBibles / name).books(); }

SearchFuzzFixture load() {
  OrmaxBible edition = OrmaxBible::fromReader(OrmaxReader::fromFile(kBibles / "bible.en.kjv.ormax"));
  const OrmaxBibleBooks englishTable = OrmaxBibleBooks::fromFile(kBibles / "bible-books.en.ormax");
  const std::vector<BibleBook>& english = englishTable.books();
  ReadableCanon canon = readableCanonFor(edition, english, englishTable.testaments());
  const std::vector<BibleBook> french = bookTable("bible-books.fr.ormax");
  const std::vector<BibleBook> portuguese = bookTable("bible-books.pt.ormax");
  const BookListView others[] = {french, portuguese};
  std::vector<BibleBook> books = mergeEffectiveBooks({}, others, english);

  const auto ordered = orderReferenceProfilesForSearch(edition.meta().language, searchFuzzReferenceProfiles());
  return {std::move(edition), std::move(books), std::move(canon), ReferenceSeparatorVocabulary::fromProfiles(ordered)};
}

}  // namespace

std::vector<ReferenceProfile> searchFuzzReferenceProfiles() {
  std::vector<ReferenceProfile> profiles =
      OrmaxReferenceProfiles::fromReader(OrmaxReader::parse(kFrenchProfile)).profiles();
  profiles.push_back(builtinNeutralReferenceProfile());
  return profiles;
}

const SearchFuzzFixture& searchFuzzFixture() {
  static const SearchFuzzFixture fixture = load();
  return fixture;
}

}  // namespace lumenar

// Loads the fixture before the first input, so that its seconds of reading
// never count against one input's time limit. libFuzzer calls this hook of
// every harness that uses the fixture, since only those link this file.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lumenar::searchFuzzFixture();
  return 0;
}
