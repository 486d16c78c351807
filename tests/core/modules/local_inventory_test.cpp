/*
 * Builds small folders of module files and checks what the inventory finds in them and how an
 * installed file is replaced. A scan reads the files directly in the folder, works out an id from
 * kind and edition, and skips what it cannot use without failing. Replacement puts the old file
 * aside under a ".replacing" name until the new one is in place, so a crash between the two steps
 * leaves a trace that the recovery can put right. Scan, replacement and recovery share no state
 * but the folder itself.
 */
#include "core/modules/local_inventory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/modules/bibles_directory.h"
#include "core/modules/installed_file_replace.h"
#include "core/modules/module_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using test::bibleDocument;
using test::booksDocument;
using test::notesDocument;

// GoogleTest makes a new fixture for each test, so each starts with its own folder. Every call of
// scan reads the disk again and sees files written since the last one.
class InventoryTest : public ::testing::Test {
 protected:
  LocalModuleInventory scan() { return LocalModuleInventory::scanDirectory(folder.path("bibles")); }
  TempFolder folder;
};

// Only the first file qualifies. The others fail one condition each: suffix in upper case,
// subfolder, other suffix, symbolic link, no document, invalid UTF-8. Following the link would
// list bible:A twice.
TEST_F(InventoryTest, ListsOnlyOrmaxFilesDirectlyInTheFolder) {
  folder.write("bibles/bible.a.ormax", bibleDocument("A"));
  folder.write("bibles/bible.b.ORMAX", bibleDocument("B"));
  folder.write("bibles/sub/bible.c.ormax", bibleDocument("C"));
  folder.write("bibles/notes.txt", bibleDocument("D"));
  fs::create_symlink(folder.path("bibles/bible.a.ormax"), folder.path("bibles/bible.link.ormax"));
  folder.write("bibles/broken.ormax", "not a document");
  folder.write("bibles/bad-utf8.ormax", "---\normax:\n  type: bible\nbible:\n  abbr: \xff\n---\n");
  const LocalModuleInventory inventory = scan();
  EXPECT_EQ(inventory.ids, std::vector<std::string>{"bible:A"});
  EXPECT_EQ(inventory.installedBibleCount(), 1u);

  EXPECT_TRUE(scan().find("bible:A") != nullptr);
  // A folder that does not exist gives an empty inventory, not an error.
  EXPECT_EQ(LocalModuleInventory::scanDirectory(folder.path("missing")), LocalModuleInventory{});
}

TEST_F(InventoryTest, ClassifiesEachKind) {
  folder.write("bibles/bible.kjv.ormax",
               "---\normax:\n  type: bible\nbible:\n  id: ' '\n  abbr: KJV\n  name: ' King James '\n"
               "  language: en\n  version: 2.0\n---\n1:1:1 x\n");
  // This file has no section of its own, so its language "fr" comes from the file name. That is
  // why the book table named badly below is left out.
  folder.write("bibles/bible-books.fr.ormax", "---\normax:\n  type: bible-books\n---\n");
  folder.write("bibles/notes.kjv.ormax",
               "---\normax:\n  type: bible-notes\nbible-notes:\n  bible.abbr: KJV\n  bible:\n    abbr: OTHER\n"
               "  name: Notes\n---\n");
  folder.write("bibles/notes.web.ormax",
               "---\normax:\n  type: bible-notes\nbible-notes:\n  bible:\n    abbr: WEB\n---\n");
  folder.write("bibles/books-named-badly.ormax", booksDocument());
  // Neither an id nor an abbreviation, so no edition key can be formed and the file is skipped.
  // The next one is skipped because its section is a list and not a map.
  folder.write("bibles/bible.none.ormax", "---\normax:\n  type: bible\nbible:\n  name: x\n---\n");
  folder.write("bibles/bible.list.ormax", "---\normax:\n  type: bible\nbible: [1]\n---\n");
  const LocalModuleInventory inventory = scan();
  // The ids come in order of file name, not of id: "bible-books.fr" precedes "bible.kjv" because
  // "-" sorts before ".", while bible-notes:KJV follows bible:KJV because its file starts with
  // "notes".
  EXPECT_EQ(inventory.ids,
            (std::vector<std::string>{"bible-books:fr", "bible:KJV", "bible-notes:KJV", "bible-notes:WEB"}));

  const LocalModuleEntry& kjv = *inventory.find("bible:KJV");
  EXPECT_EQ(kjv.editionKey, "KJV") << "a blank id falls back to the abbreviation";
  EXPECT_EQ(kjv.displayName, "King James");
  EXPECT_EQ(kjv.language, "en");
  EXPECT_EQ(kjv.version, "2.0");
  EXPECT_EQ(kjv.fileName, "bible.kjv.ormax");
  EXPECT_EQ(kjv.bytes, static_cast<std::int64_t>(fs::file_size(folder.path("bibles/bible.kjv.ormax"))));

  const LocalModuleEntry& books = *inventory.find("bible-books:fr");
  EXPECT_EQ(books.version, "0") << "a book table without its section";
  EXPECT_EQ(books.displayName, "Book names (fr)");
  EXPECT_EQ(inventory.find("bible-notes:KJV")->notesBibleAbbr, "KJV") << "\"bible.abbr\" wins over bible: abbr:";
  EXPECT_EQ(inventory.find("bible-notes:KJV")->displayName, "Notes");
  // Without a name in the document, the file name is shown.
  EXPECT_EQ(inventory.find("bible-notes:WEB")->displayName, "notes.web.ormax");
}

TEST_F(InventoryTest, TwoFilesOfOneEditionKeepTheLaterFile) {
  // Written in the order b, a so that the outcome cannot come from the order of creation. By name
  // a.ormax comes first, and b.ormax then takes its place in byId.
  folder.write("bibles/b.ormax", bibleDocument("K", "en", "1"));
  folder.write("bibles/a.ormax", bibleDocument("K", "en", "2"));
  folder.write("bibles/c.ormax", bibleDocument("M"));
  const LocalModuleInventory inventory = scan();
  // The list of ids keeps both files, while byId holds one entry for each id. The count of 2 below
  // is therefore the editions K and M, not the three files.
  EXPECT_EQ(inventory.ids, (std::vector<std::string>{"bible:K", "bible:K", "bible:M"}));
  ASSERT_EQ(inventory.byId.size(), 2u);
  EXPECT_EQ(inventory.byId[0].first, "bible:K");
  // The file name alone decides: b.ormax stays although its version 1 is lower than the version 2
  // of a.ormax.
  EXPECT_EQ(inventory.byId[0].second.fileName, "b.ormax");
  EXPECT_EQ(inventory.installedBibleCount(), 2u);
}

TEST_F(InventoryTest, BiblesDirectoryHasAnyOrmax) {
  EXPECT_FALSE(biblesDirectoryHasAnyOrmax(folder.path("bibles")));
  folder.write("bibles/readme.txt", "x");
  // A folder with the right suffix must not count as a module.
  folder.mkdir("bibles/folder.ormax");
  EXPECT_FALSE(biblesDirectoryHasAnyOrmax(folder.path("bibles")));
  folder.write("elsewhere/real.ormax", "x");
  fs::create_symlink(folder.path("elsewhere/real.ormax"), folder.path("bibles/link.ormax"));
  EXPECT_FALSE(biblesDirectoryHasAnyOrmax(folder.path("bibles"))) << "a link does not count";
  // Only name and file type matter here; the content is not read, so this can be true while a scan
  // finds nothing.
  folder.write("bibles/anything.ormax", "not even a document");
  EXPECT_TRUE(biblesDirectoryHasAnyOrmax(folder.path("bibles")));
}

TEST_F(InventoryTest, ReplacementKeepsTheOldFileUntilTheNewOneIsIn) {
  const std::string target = folder.write("bibles/bible.k.ormax", "old");
  const std::string staged = folder.write("cache/staged", "new");
  replaceInstalledFile(staged, target);
  EXPECT_EQ(folder.read("bibles/bible.k.ormax"), "new");
  EXPECT_EQ(folder.list("bibles"), std::vector<std::string>{"bible.k.ormax"}) << "no backup remains";

  // A rename that fails brings the old file back.
  EXPECT_THROW(replaceInstalledFile(folder.path("cache/missing"), target), fs::filesystem_error);
  EXPECT_EQ(folder.read("bibles/bible.k.ormax"), "new");
  EXPECT_EQ(folder.list("bibles"), std::vector<std::string>{"bible.k.ormax"});
}

TEST_F(InventoryTest, ReplacementAndScanPutAnInterruptedReplacementRight) {
  // The crash came after the old file went aside and before the new one arrived.
  folder.write("bibles/bible.k.ormax.replacing", "old");
  // A copy left over from an earlier crash must neither block the new replacement nor remain after
  // it.
  replaceInstalledFile(folder.write("cache/staged", "new"), folder.path("bibles/bible.k.ormax"));
  EXPECT_EQ(folder.list("bibles"), std::vector<std::string>{"bible.k.ormax"});
  EXPECT_EQ(folder.read("bibles/bible.k.ormax"), "new");

  // Two states a crash can leave. For m only the copy exists, so it gets its name back. For n the
  // new file had already arrived, so it is kept and the copy is deleted.
  folder.write("bibles/bible.m.ormax.replacing", bibleDocument("M"));
  folder.write("bibles/bible.n.ormax", "new");
  folder.write("bibles/bible.n.ormax.replacing", "old");
  // Only names ending in ".ormax.replacing" belong to the recovery; this file must stay as it is.
  folder.write("bibles/user.txt.replacing", "not ours");
  recoverInterruptedReplacements(folder.path("bibles"));
  EXPECT_EQ(folder.list("bibles"),
            (std::vector<std::string>{"bible.k.ormax", "bible.m.ormax", "bible.n.ormax", "user.txt.replacing"}));
  EXPECT_EQ(folder.read("bibles/bible.n.ormax"), "new");
  EXPECT_EQ(folder.read("bibles/bible.m.ormax"), bibleDocument("M"));
}

}  // namespace
}  // namespace lumenar
