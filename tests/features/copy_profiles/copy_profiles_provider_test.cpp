/*
 * Exercises the cell that loads, changes and saves the list of copy profiles, with the data root
 * in a temporary folder. Reading the provider starts the load, and the loop has to run before the
 * list is there. A change is a task with three possible ends: no value when it was stored, a
 * message when it was refused, or an error when the load or the write failed. The tests compare
 * the list in the container with the file read back from disk and with the default profile that
 * the plain copy command would use.
 */
#include "features/copy_profiles/providers/copy_profiles_provider.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/formatting/seed_files.h"
#include "features/settings/cell_test_support.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using testing::errorOf;
using testing::settle;
namespace fs = std::filesystem;

using Outcome = std::optional<std::string>;

// Makes a profile that can stand beside the builtin one. The default flag and the first shortcut
// are cleared because a copied flag would move the default and a chord already in use is refused.
CopyProfile plain(std::string id, std::string name) {
  return builtinDefaultCopyProfile().copyWith(
      {.id = std::move(id), .name = std::move(name), .isDefault = false, .shortcut1 = CopyShortcutChord{}});
}

std::vector<std::string> idsOf(const std::vector<CopyProfile>& profiles) {
  std::vector<std::string> ids;
  for (const auto& p : profiles) ids.push_back(p.id);
  return ids;
}

// A second container on the same fixture works on the same folder and so plays the part of a
// restarted program.
class CopyProfilesCell : public ::testing::Test {
 protected:
  std::string file() const { return folder.path("conf/db.copyprofile.ormax"); }

  std::unique_ptr<Container> open() {
    return std::make_unique<Container>(
        loop, std::vector<Override>{overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder.path()))});
  }

  // A container whose list has loaded.
  std::unique_ptr<Container> loaded() {
    auto container = open();
    container->read(copyProfilesProvider);
    // Reading only starts the load; draining the loop carries it to its end, be that a list or an
    // error.
    loop.drain();
    return container;
  }

  std::vector<CopyProfile> value(Container& container) { return container.read(copyProfilesProvider).value(); }
  // Parses the file anew on each call, so it shows what is on disk and not what the cell
  // remembers.
  std::vector<CopyProfile> stored() { return OrmaxCopyProfiles::fromFile(file()).profiles(); }

  // This and the two helpers below return the refusal message, or no value on success. Tests that
  // expect a failed task call settle themselves and inspect the result.
  Outcome upsert(Container& container, CopyProfile profile) {
    return settle(loop, container.notifier(copyProfilesProvider).upsert(std::move(profile))).get();
  }
  Outcome remove(Container& container, std::string id) {
    return settle(loop, container.notifier(copyProfilesProvider).deleteProfile(std::move(id))).get();
  }
  Outcome duplicate(Container& container, std::string id, std::string suffix) {
    return settle(loop, container.notifier(copyProfilesProvider).duplicate(std::move(id), std::move(suffix))).get();
  }

  TempFolder folder;
  ManualEventLoop loop;
};

// With no file in the folder, the load writes one with the builtin profile and publishes the same
// list.
TEST_F(CopyProfilesCell, FirstStartWritesTheBuiltinProfileAndPublishesIt) {
  auto container = open();
  EXPECT_TRUE(container->read(copyProfilesProvider).isLoading());
  // The plain copy command works while the list loads.
  EXPECT_EQ(container->read(resolvedDefaultCopyProfileProvider), builtinDefaultCopyProfile());
  loop.drain();
  EXPECT_EQ(value(*container), std::vector<CopyProfile>{builtinDefaultCopyProfile()});
  EXPECT_EQ(folder.read("conf/db.copyprofile.ormax"), testing::kSeedCopyProfilesFile);
  EXPECT_FALSE(container->notifier(copyProfilesProvider).loadIssue());
  EXPECT_EQ(folder.list("conf"), std::vector<std::string>{"db.copyprofile.ormax"}) << "no temporary file remains";
}

TEST_F(CopyProfilesCell, UpsertAppendsNewIdsAndReplacesInPlace) {
  auto container = loaded();
  EXPECT_EQ(upsert(*container, plain("a", "A")), std::nullopt);
  EXPECT_EQ(upsert(*container, plain("b", "B")), std::nullopt);
  // An id that is already in the list keeps its place: the order stays builtin, a, b, and the
  // renamed profile does not move to the end.
  EXPECT_EQ(upsert(*container, plain("a", "A renamed")), std::nullopt);
  const auto list = value(*container);
  EXPECT_EQ(idsOf(list), (std::vector<std::string>{std::string(kBuiltinCopyProfileId), "a", "b"}));
  EXPECT_EQ(list[1].name, "A renamed");
  EXPECT_EQ(stored(), list);
}

TEST_F(CopyProfilesCell, ANewDefaultTakesTheFlagAndKeepsItAfterARestart) {
  {
    auto container = loaded();
    // One upsert changes two profiles: the new one takes the flag and the builtin one loses it, in
    // the list and in the file alike.
    EXPECT_EQ(upsert(*container, plain("b", "B").copyWith({.isDefault = true})), std::nullopt);
    const auto list = value(*container);
    EXPECT_FALSE(list[0].isDefault);
    EXPECT_TRUE(list[1].isDefault);
    EXPECT_EQ(stored(), list);
    EXPECT_EQ(container->read(resolvedDefaultCopyProfileProvider).id, "b");
  }
  auto restarted = loaded();
  EXPECT_EQ(restarted->read(resolvedDefaultCopyProfileProvider).id, "b");

  // Clearing the only flag leaves no default until the next load; the plain
  // copy then uses the first profile.
  EXPECT_EQ(upsert(*restarted, plain("b", "B")), std::nullopt);
  EXPECT_EQ(restarted->read(resolvedDefaultCopyProfileProvider).id, kBuiltinCopyProfileId);
  auto again = loaded();
  EXPECT_TRUE(value(*again)[0].isDefault);
}

// The cases run one after another on the same container, so a refused change that left a trace
// would show up at once in the list or in the bytes of the file.
TEST_F(CopyProfilesCell, RefusalsChangeNeitherTheListNorTheFile) {
  auto container = loaded();
  // The second profile gives the name cases something to clash with. It also lets the deletion of
  // the builtin profile fail for being the default; alone in the list, it would be refused as the
  // last one.
  ASSERT_EQ(upsert(*container, plain("a", "A")), std::nullopt);
  const std::string before = folder.read("conf/db.copyprofile.ormax");
  const auto listBefore = value(*container);
  const CopyProfile builtin = builtinDefaultCopyProfile();

  struct Case {
    const char* label;
    // Stored as a function so that the change runs inside the loop, after the state to compare
    // with has been saved.
    std::function<Outcome()> run;
    std::string message;
  };
  // Names are compared without surrounding blanks, so " A " clashes with "A" and two blanks count
  // as empty. In C:\Users the backslash and U form an escape that is not known. Duplicating "a"
  // with an empty suffix yields the name "A" again, which its own source holds.
  const std::vector<Case> cases = {
      {"empty name", [&] { return upsert(*container, plain("n", "  ")); }, "Profile name must not be empty"},
      {"taken name", [&] { return upsert(*container, plain("n", " A ")); }, "Profile name must be unique"},
      {"bad escape", [&] { return upsert(*container, plain("n", "N").copyWith({.customTextAfterVerse = u"C:\\Users"})); },
       "Invalid escape sequence \\U in glue field"},
      {"taken chord",
       [&] { return upsert(*container, plain("n", "N").copyWith({.shortcut1 = builtin.shortcut1})); },
       "Shortcut already used by profile: " + builtin.name},
      {"delete unknown", [&] { return remove(*container, "nope"); }, "Profile not found"},
      {"delete default", [&] { return remove(*container, std::string(kBuiltinCopyProfileId)); },
       "Cannot delete the default copy profile"},
      {"duplicate unknown", [&] { return duplicate(*container, "nope", " (copy)"); }, "Profile not found"},
      {"duplicate to a taken name", [&] { return duplicate(*container, "a", ""); }, "Profile name must be unique"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.run(), c.message);
    EXPECT_EQ(value(*container), listBefore);
    EXPECT_EQ(folder.read("conf/db.copyprofile.ormax"), before);
  }
}

TEST_F(CopyProfilesCell, DeleteKeepsTheLastAndTheDefaultProfile) {
  auto container = loaded();
  // The builtin profile is both the last and the default one here, and the message shows that the
  // rule about the last profile is tested first.
  EXPECT_EQ(remove(*container, std::string(kBuiltinCopyProfileId)), "Cannot delete the last copy profile");
  ASSERT_EQ(upsert(*container, plain("a", "A")), std::nullopt);
  EXPECT_EQ(remove(*container, "a"), std::nullopt);
  EXPECT_EQ(value(*container), std::vector<CopyProfile>{builtinDefaultCopyProfile()});
  EXPECT_EQ(stored(), value(*container));

  // A lone profile without the flag still may not go.
  ASSERT_EQ(upsert(*container, builtinDefaultCopyProfile().copyWith({.isDefault = false})), std::nullopt);
  EXPECT_EQ(remove(*container, std::string(kBuiltinCopyProfileId)), "Cannot delete the last copy profile");
}

TEST_F(CopyProfilesCell, DuplicateStoresAFreshCopyWithoutFlagOrChords) {
  auto container = loaded();
  const std::string builtinId(kBuiltinCopyProfileId);
  EXPECT_EQ(duplicate(*container, builtinId, " (copy)"), std::nullopt);
  const auto list = value(*container);
  ASSERT_EQ(list.size(), 2u);
  const CopyProfile& copy = list[1];
  EXPECT_EQ(copy.name, builtinDefaultCopyProfile().name + " (copy)");
  // The new id is 32 lower-case hexadecimal digits.
  ASSERT_EQ(copy.id.size(), 32u);
  EXPECT_EQ(copy.id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_FALSE(copy.isDefault);
  EXPECT_TRUE(copy.shortcut1.isEmpty());
  EXPECT_TRUE(copy.shortcut2.isEmpty());
  // Putting back the id, name, flag and first chord must give the source profile again, which
  // proves that the copy differs in nothing else. The second chord is not put back, so the
  // equality also means that the source had none.
  EXPECT_EQ(copy.copyWith({.id = builtinId, .name = list[0].name, .isDefault = true,
                           .shortcut1 = list[0].shortcut1}),
            list[0]);
  EXPECT_EQ(stored(), list);

  // The first copy already holds this name; no number is added to make a second one unique.
  EXPECT_EQ(duplicate(*container, builtinId, " (copy)"), "Profile name must be unique");
  EXPECT_EQ(value(*container).size(), 2u);
}

// Changes asked for during the load are held until the list is there and then applied in the order
// of the calls. Both profiles are named "A", so the second is refused only because it sees the
// result of the first.
TEST_F(CopyProfilesCell, ChangesMadeWhileLoadingWaitForTheList) {
  // The file exists beforehand, so this load reads a stored list instead of writing the first one.
  folder.write("conf/db.copyprofile.ormax", std::string(testing::kSeedCopyProfilesFile));
  auto container = open();
  auto& notifier = container->notifier(copyProfilesProvider);
  auto first = notifier.upsert(plain("a", "A"));
  auto second = notifier.upsert(plain("b", "A"));
  EXPECT_FALSE(first.settled());
  EXPECT_EQ(settle(loop, std::move(first)).get(), std::nullopt);
  EXPECT_EQ(settle(loop, std::move(second)).get(), "Profile name must be unique");
  EXPECT_EQ(idsOf(value(*container)), (std::vector<std::string>{std::string(kBuiltinCopyProfileId), "a"}));
}

TEST_F(CopyProfilesCell, UnreadableFileIsKeptAsideAndReported) {
  // The header announces a list called copyprofile but ends without that key, so the file cannot
  // be read as a profile list.
  const std::string broken = "---\normax:\n  type: data\ndata:\n  type: list\n  name: copyprofile\n---\n";
  folder.write("conf/db.copyprofile.ormax", broken);
  auto container = loaded();
  EXPECT_EQ(value(*container), std::vector<CopyProfile>{builtinDefaultCopyProfile()});
  const auto& issue = container->notifier(copyProfilesProvider).loadIssue();
  ASSERT_TRUE(issue);
  EXPECT_EQ(issue->path, file());
  EXPECT_EQ(issue->error, "FormatException: Missing list key \"copyprofile\" in header.");
  ASSERT_TRUE(issue->keptAsidePath);
  EXPECT_EQ(fs::path(*issue->keptAsidePath).parent_path(), fs::path(file()).parent_path());
  // A result of 0 from rfind with start position 0 means that the name begins with this prefix;
  // what follows it is left open.
  EXPECT_EQ(fs::path(*issue->keptAsidePath).filename().string().rfind("db.copyprofile.ormax.broken-", 0), 0u);
  EXPECT_EQ(folder.read("conf/" + fs::path(*issue->keptAsidePath).filename().string()), broken);
  // The normal path holds a new file with the builtin profile, so the next start finds a readable
  // list.
  EXPECT_EQ(folder.read("conf/db.copyprofile.ormax"), testing::kSeedCopyProfilesFile);

  // A change writes the usual file; the kept one stays as it was.
  ASSERT_EQ(upsert(*container, plain("a", "A")), std::nullopt);
  EXPECT_EQ(stored().size(), 2u);
  EXPECT_EQ(folder.read("conf/" + fs::path(*issue->keptAsidePath).filename().string()), broken);
}

TEST_F(CopyProfilesCell, AFallbackThatCannotBeWrittenFailsTheCellAndEveryChange) {
  // A plain file takes the name of the folder, so the folder cannot be created and the first list
  // cannot be written.
  folder.write("conf", "a file where the folder should be");
  auto container = loaded();
  const auto cell = container->read(copyProfilesProvider);
  ASSERT_TRUE(cell.hasError());
  EXPECT_NE(cell.errorText().find("conf"), std::string::npos) << cell.errorText();
  // The plain copy command still works: without a list the resolved default is the builtin
  // profile.
  EXPECT_EQ(container->read(resolvedDefaultCopyProfileProvider), builtinDefaultCopyProfile());
  // Changes wait for the load, so a failed load ends them with its own error and not with a
  // refusal message.
  EXPECT_EQ(errorOf(settle(loop, container->notifier(copyProfilesProvider).upsert(plain("a", "A")))),
            cell.errorText());
  EXPECT_EQ(errorOf(settle(loop, container->notifier(copyProfilesProvider).deleteProfile("a"))), cell.errorText());
}

TEST_F(CopyProfilesCell, AFailedWriteReachesTheCallerAndKeepsTheList) {
  auto container = loaded();
  // The folder is replaced after the load succeeded, so the write is the one step that can fail.
  // The new profile must not appear in the list, since it never reached the disk.
  fs::remove_all(folder.path("conf"));
  folder.write("conf", "now a file");
  auto result = settle(loop, container->notifier(copyProfilesProvider).upsert(plain("a", "A")));
  EXPECT_TRUE(result.hasError());
  EXPECT_EQ(value(*container), std::vector<CopyProfile>{builtinDefaultCopyProfile()});
}

// The data root is looked up at each save and not kept from the load. The list of two profiles in
// memory goes to the new folder, while the file in the old one stays at one profile.
TEST_F(CopyProfilesCell, SavesGoToTheDataRootOfTheMomentWithoutReloading) {
  auto container = loaded();
  TempFolder moved;
  container->setOverride(lumenarDataPathProvider, LumenarDataPath::fromRoot(moved.path()));
  // Gives a reload the chance to run, if the change of root had started one.
  loop.drain();
  EXPECT_EQ(value(*container).size(), 1u);
  EXPECT_FALSE(moved.exists("conf")) << "the list is not loaded again";
  ASSERT_EQ(upsert(*container, plain("a", "A")), std::nullopt);
  EXPECT_EQ(OrmaxCopyProfiles::fromFile(moved.path("conf/db.copyprofile.ormax")).profiles().size(), 2u);
  EXPECT_EQ(stored().size(), 1u);
}

// Without an override the data path provider fails, and its text arrives unchanged as the error of
// the cell.
TEST_F(CopyProfilesCell, AnUnfixedDataRootFailsTheLoad) {
  Container container(loop);
  container.read(copyProfilesProvider);
  loop.drain();
  EXPECT_EQ(container.read(copyProfilesProvider).errorText(),
            "lumenarDataPathProvider was not overridden at startup.");
}

}  // namespace
}  // namespace lumenar
