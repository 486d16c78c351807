/*
 * Checks how reference profiles are loaded from a file under the data root and how one of them is
 * chosen for a copy. The load runs on the loop, so a test reads the provider to start it, drains
 * the loop and reads again for the result. The fixture holds a single container, and pointing it
 * at another data root is what makes it load anew. A missing or unusable file counts as an empty
 * list and is left as it is.
 */
#include "features/copy_profiles/providers/reference_profiles_provider.h"

#include <gtest/gtest.h>

#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/settings/cell_test_support.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

// Writes a file with one profile in which only the id and the separator between chapter and verse
// vary. Both are inserted without escaping. An empty separator yields a file that parses as text
// but is not accepted as a profile.
std::string referenceFile(std::string_view id, std::string_view chapterVerse) {
  return "---\normax:\n  type: data\ndata:\n  type: list\n  name: referenceprofile\nreferenceprofile:\n"
         "  - id: " + std::string(id) + "\n    name: Mine\n    chapter_verse_separator: \"" +
         std::string(chapterVerse) +
         "\"\n    verse_range_separator: \"-\"\n    chapter_span_separator: \"-\"\n"
         "    passage_group_separator: \"; \"\n---\n";
}

std::vector<std::string> idsOf(const AsyncValue<std::vector<ReferenceProfile>>& value) {
  std::vector<std::string> ids;
  for (const auto& p : value.value()) ids.push_back(p.id());
  return ids;
}

class ReferenceProfilesCell : public ::testing::Test {
 protected:
  ReferenceProfilesCell()
      : container(loop, {overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder.path()))}) {}

  // The order matters: the container's initializer uses the folder and the loop, so both must be
  // built first.
  TempFolder folder;
  ManualEventLoop loop;
  Container container;
};

TEST_F(ReferenceProfilesCell, ReadsTheFileOnceAndAgainWhenTheDataRootMoves) {
  folder.write("conf/db.referenceprofile.ormax", referenceFile("fr", ","));
  EXPECT_TRUE(container.read(persistedReferenceProfilesProvider).isLoading());
  loop.drain();
  EXPECT_EQ(idsOf(container.read(persistedReferenceProfilesProvider)), std::vector<std::string>{"fr"});

  // Changing the file while the program runs changes nothing...
  folder.write("conf/db.referenceprofile.ormax", referenceFile("other", ","));
  // If writing the file had started a reload, it would run here and the old id would be gone.
  loop.drain();
  EXPECT_EQ(idsOf(container.read(persistedReferenceProfilesProvider)), std::vector<std::string>{"fr"});

  // ...until the data root changes.
  TempFolder moved;
  moved.write("conf/db.referenceprofile.ormax", referenceFile("pt", "."));
  container.setOverride(lumenarDataPathProvider, LumenarDataPath::fromRoot(moved.path()));
  // The override alone is not relied on to load; this read starts the load that the drain then
  // finishes.
  container.read(persistedReferenceProfilesProvider);
  loop.drain();
  EXPECT_EQ(idsOf(container.read(persistedReferenceProfilesProvider)), std::vector<std::string>{"pt"});
}

TEST_F(ReferenceProfilesCell, MissingOrBrokenFilesGiveAnEmptyList) {
  container.read(persistedReferenceProfilesProvider);
  loop.drain();
  EXPECT_TRUE(container.read(persistedReferenceProfilesProvider).value().empty());
  EXPECT_FALSE(folder.exists("conf")) << "nothing writes the reference profiles";

  TempFolder broken;
  // The empty separator makes the profile invalid. The failure is swallowed: the value below has
  // no error, just an empty list, and the file keeps its content.
  broken.write("conf/db.referenceprofile.ormax", referenceFile("bad", ""));
  container.setOverride(lumenarDataPathProvider, LumenarDataPath::fromRoot(broken.path()));
  container.read(persistedReferenceProfilesProvider);
  loop.drain();
  const auto value = container.read(persistedReferenceProfilesProvider);
  EXPECT_FALSE(value.hasError());
  EXPECT_TRUE(value.value().empty());
  EXPECT_EQ(broken.read("conf/db.referenceprofile.ormax"), referenceFile("bad", ""));
}

TEST_F(ReferenceProfilesCell, CopiesUseTheirOwnReferenceProfileOnceStoredOnesHaveLoaded) {
  folder.write("conf/db.referenceprofile.ormax", referenceFile("fr", ","));
  CopyReferenceProfileKey key{builtinDefaultCopyProfile().copyWith({.referenceProfileId = "fr"}),
                              builtinNeutralTypographicProfile()};
  // While the stored profiles load, the copy falls back to the neutral one.
  EXPECT_EQ(container.read(copyReferenceProfileProvider(key)), builtinNeutralReferenceProfile());
  loop.drain();
  // The same key now gives another result, so the choice is made again once the load ends.
  EXPECT_EQ(container.read(copyReferenceProfileProvider(key)).id(), "fr");

  // The builtin copy profile without a changed reference id gets the neutral profile even though
  // "fr" is loaded.
  CopyReferenceProfileKey neutral{builtinDefaultCopyProfile(), builtinNeutralTypographicProfile()};
  EXPECT_EQ(container.read(copyReferenceProfileProvider(neutral)), builtinNeutralReferenceProfile());
}

}  // namespace
}  // namespace lumenar
