/*
 * These tests drive the cell that holds the typographic profiles, using a real file in a temporary
 * folder and an event loop that is pumped by hand. A test first calls loaded(), which builds a
 * container on that folder and lets the initial load finish. Changes then go through the notifier
 * and are settled on the loop before their outcome is looked at. Results are checked in the cell's
 * value and, where it matters, in the file as well, since the two must agree after a change and
 * stay untouched after a refusal.
 */
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/formatting/seed_files.h"
#include "core/formatting/typographic_profile/typographic_profile_store.h"
#include "features/settings/cell_test_support.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using testing::errorOf;
using testing::settle;
namespace fs = std::filesystem;

using Outcome = std::optional<std::string>;

// Fields that are not passed come from the defaults for the language tag, so a test case differs
// from them just where it says so.
TypographicProfile profile(std::string id, std::string name, std::string tag, bool isDefault) {
  return defaultsForLanguage(tag).copyWith(
      {.id = std::move(id), .name = std::move(name), .languageTag = tag, .isDefaultForLanguage = isDefault});
}

// Ids keep the order of the list, so comparing the result also checks the position of each
// default.
std::vector<std::string> defaultsOf(const std::vector<TypographicProfile>& profiles) {
  std::vector<std::string> ids;
  for (const auto& p : profiles)
    if (p.isDefaultForLanguage) ids.push_back(p.id);
  return ids;
}

// The ids of the seeded profiles, in seed order. They have to match the ids the seeds are written
// with.
const std::string kEnglish = "18f4ed0bd3654efdb3d0e2eedcbfcec0";
const std::string kFrench = "b980a87e3d4c4ab6b26f386077235056";
const std::string kPortuguese = "seed-typographic-pt";

class TypographicProfilesCell : public ::testing::Test {
 protected:
  std::string file() const { return folder.path("conf/db.typographicprofile.ormax"); }

  // The read starts the load and drain() runs it to its end; value() and the change helpers count
  // on that. Tests keep the container in a local variable, so it is destroyed before the loop and
  // the folder of the fixture.
  std::unique_ptr<Container> loaded() {
    auto container = std::make_unique<Container>(
        loop, std::vector<Override>{overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder.path()))});
    container->read(typographicProfilesProvider);
    loop.drain();
    return container;
  }

  std::vector<TypographicProfile> value(Container& c) { return c.read(typographicProfilesProvider).value(); }
  // Parses the file anew on each call, so comparing it with value() proves that a change reached
  // the disk.
  std::vector<TypographicProfile> stored() { return OrmaxTypographicProfiles::fromFile(file()).profiles(); }
  TypographicProfilesNotifier& notifier(Container& c) { return c.notifier(typographicProfilesProvider); }

  // An empty outcome means the change was accepted, a string is the message of a refusal. A write
  // that fails is no refusal: it comes as an error of the change, read with errorOf in the last
  // test.
  Outcome upsert(Container& c, TypographicProfile p) { return settle(loop, notifier(c).upsert(std::move(p))).get(); }
  Outcome duplicate(Container& c, std::string id, std::string suffix) {
    return settle(loop, notifier(c).duplicate(std::move(id), std::move(suffix))).get();
  }
  void remove(Container& c, std::string id) { settle(loop, notifier(c).deleteProfile(std::move(id))).get(); }

  TempFolder folder;
  ManualEventLoop loop;
};

TEST_F(TypographicProfilesCell, FirstLoadWritesTheThreeSeeds) {
  auto container = loaded();
  EXPECT_EQ(value(*container), seedTypographicProfiles());
  EXPECT_EQ(folder.read("conf/db.typographicprofile.ormax"), testing::kSeedTypographicProfilesFile);
  // A file that does not exist yet is a normal first start, not a load issue.
  EXPECT_FALSE(notifier(*container).loadIssue());
}

TEST_F(TypographicProfilesCell, ADefaultTakesTheFlagOfExactlyTheSameLanguageTag) {
  auto container = loaded();
  ASSERT_EQ(upsert(*container, profile("ca", "Canada", "fr-CA", true)), std::nullopt);
  ASSERT_EQ(upsert(*container, profile("off", "Sans défaut", "fr", false)), std::nullopt);
  // The tag fr-CA does not compete with fr, so the French seed keeps its flag, and a French
  // profile saved without the flag does not take it away.
  EXPECT_EQ(defaultsOf(value(*container)), (std::vector<std::string>{kEnglish, kFrench, kPortuguese, "ca"}));

  ASSERT_EQ(upsert(*container, profile("new", "Nouveau", "fr", true)), std::nullopt);
  const auto list = value(*container);
  EXPECT_EQ(defaultsOf(list), (std::vector<std::string>{kEnglish, kPortuguese, "ca", "new"}));
  // The French seed lost only its flag, in its place.
  EXPECT_EQ(list[1], seedTypographicProfiles()[1].copyWith({.isDefaultForLanguage = false}));
  EXPECT_EQ(stored(), list);

  // Replacing keeps the place.
  ASSERT_EQ(upsert(*container, profile("ca", "Canada 2", "fr-CA", true)), std::nullopt);
  // The list is now English, French, Portuguese, ca, off, new. Had the replaced profile moved to
  // the end, index 3 would be off.
  EXPECT_EQ(value(*container)[3].name, "Canada 2");
}

TEST_F(TypographicProfilesCell, RefusalsWriteNothing) {
  auto container = loaded();
  const std::string before = folder.read("conf/db.typographicprofile.ormax");
  struct Case {
    const char* label;
    std::function<Outcome()> run;
    std::string message;
  };
  // A name or language of blanks counts as empty, and a quote glyph of 0 counts as missing once
  // curved quotes are on. Duplicating with an empty suffix gives the copy the name English again,
  // which the uniqueness rule refuses.
  const std::vector<Case> cases = {
      {"empty name", [&] { return upsert(*container, profile("x", " ", "en", false)); },
       "Profile name must not be empty"},
      {"no language", [&] { return upsert(*container, profile("x", "X", "", false).copyWith({.languageTag = " "})); },
       "Applicable language is required"},
      {"taken name", [&] { return upsert(*container, profile("x", "English", "en", false)); },
       "Profile name must be unique"},
      {"curved quotes without glyphs",
       [&] {
         return upsert(*container,
                       profile("x", "X", "en", false).copyWith({.replaceQuotesToCurved = true, .quoteLevel1Close = 0}));
       },
       "Level 1 opening and closing quotes are required when curved quotes are enabled"},
      {"duplicate unknown", [&] { return duplicate(*container, "nope", " (copie)"); }, "Profile not found"},
      {"duplicate onto a taken name", [&] { return duplicate(*container, kEnglish, ""); },
       "Profile name must be unique"},
  };
  // The cases share one container, which works because a refusal leaves nothing behind; a case
  // that did change something would show in the comparisons right after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.run(), c.message);
    EXPECT_EQ(value(*container), seedTypographicProfiles());
    EXPECT_EQ(folder.read("conf/db.typographicprofile.ormax"), before);
  }
}

TEST_F(TypographicProfilesCell, DuplicateAppendsACopyWithoutTheFlag) {
  auto container = loaded();
  ASSERT_EQ(duplicate(*container, kFrench, " (copie)"), std::nullopt);
  const auto list = value(*container);
  ASSERT_EQ(list.size(), 4u);
  const TypographicProfile& copy = list[3];
  EXPECT_EQ(copy.name, "Français (copie)");
  // The copy gets an id of its own, 32 lower-case hexadecimal digits.
  EXPECT_EQ(copy.id.size(), 32u);
  EXPECT_EQ(copy.id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_FALSE(copy.isDefaultForLanguage);
  EXPECT_TRUE(list[1].isDefaultForLanguage);
  // Putting the id, the name and the flag back must give the original, which proves that the copy
  // differs in nothing else.
  EXPECT_EQ(copy.copyWith({.id = kFrench, .name = "Français", .isDefaultForLanguage = true}), list[1]);
}

TEST_F(TypographicProfilesCell, DeletingEveryProfileLeavesAnEmptyListThatSurvivesARestart) {
  {
    // The inner block ends the life of this container, so the one opened afterwards can know the
    // profiles only from the file.
    auto container = loaded();
    for (const auto& id : {kEnglish, kFrench, kPortuguese}) remove(*container, id);
    EXPECT_TRUE(value(*container).empty());
    remove(*container, "unknown");  // nothing is refused
  }
  auto restarted = loaded();
  // A file with an empty list is not the same as no file: the seeds must not come back after the
  // user has deleted them.
  EXPECT_TRUE(value(*restarted).empty());
  EXPECT_FALSE(notifier(*restarted).loadIssue());
}

TEST_F(TypographicProfilesCell, UnreadableFileIsKeptAsideAndTheSeedsTakeItsPlace) {
  // The header is well formed and names a list, but the key holding that list is absent, so the
  // failure comes from the content and not from the syntax.
  const std::string broken = "---\normax:\n  type: data\ndata:\n  type: list\n  name: typographicprofile\n---\n";
  folder.write("conf/db.typographicprofile.ormax", broken);
  auto container = loaded();
  EXPECT_EQ(value(*container), seedTypographicProfiles());
  const auto& issue = notifier(*container).loadIssue();
  ASSERT_TRUE(issue && issue->keptAsidePath);
  EXPECT_EQ(issue->error, "FormatException: Missing list key \"typographicprofile\" in header.");
  // Looking up the kept file by its bare name under conf/ shows that it lies beside the original,
  // with its content unchanged.
  EXPECT_EQ(folder.read("conf/" + fs::path(*issue->keptAsidePath).filename().string()), broken);
  EXPECT_EQ(folder.read("conf/db.typographicprofile.ormax"), testing::kSeedTypographicProfilesFile);
}

TEST_F(TypographicProfilesCell, AFailedFirstWriteIsTheCellsErrorAndFailsEveryChange) {
  // A plain file named conf keeps the folder of that name from being created, so writing the seeds
  // fails.
  folder.write("conf", "a file where the folder should be");
  auto container = loaded();
  const auto cell = container->read(typographicProfilesProvider);
  ASSERT_TRUE(cell.hasError());
  // Later changes report the error of the failed load itself, so both checks compare with the text
  // the cell gave.
  EXPECT_EQ(errorOf(settle(loop, notifier(*container).upsert(profile("x", "X", "en", false)))), cell.errorText());
  EXPECT_EQ(errorOf(settle(loop, notifier(*container).deleteProfile(kEnglish))), cell.errorText());
}

}  // namespace
}  // namespace lumenar
