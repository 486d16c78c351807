// Writes the index cache harness's seed corpus: the caches of the editions in
// the body-version harnesses' corpora (themselves cut from the factory
// editions), as the index service writes them.
//
//   write_index_cache_seeds <fuzz folder>

#include <filesystem>
#include <iostream>

#include "core/bible_catalog/ormax_bible.h"
#include "core/search/cache/index_cache_file.h"

int main(int argc, char** argv) {
  using namespace lumenar;
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::cerr << "usage: write_index_cache_seeds <fuzz folder>\n";
    return 2;
  }
  const fs::path fuzz = argv[1];
  const fs::path out = fuzz / "index_cache" / "corpus";
  fs::create_directories(out);
  for (const char* source : {"bible_v1/corpus/psalm_1_john_3.ormax", "bible_v2/corpus/words_of_jesus.ormax"}) {
    const OrmaxBible edition = OrmaxBible::fromReader(OrmaxReader::fromFile(fuzz / source));
    const EditionIndex index =
        EditionIndex::build(edition.meta().editionKey(), edition.meta().version, verseInputsFromBible(edition));
    writeIndexCache(out / (fs::path(source).stem().string() + ".v8.json"), index, verseTextFingerprint(edition));
  }
  return 0;
}
