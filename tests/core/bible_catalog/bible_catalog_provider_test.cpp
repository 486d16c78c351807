/*
 * Drives a cell that loads a catalog of Bible editions from the "bibles" folder under a data root,
 * on an event loop the tests turn by hand. A typical test writes edition files to a temporary
 * folder, reads the cell to start the load, drains the loop, and reads again to see the outcome.
 * The cell's state is loading, a value or an error, and a reload still carries the earlier value.
 * Where a catalog is read ahead of the container, the order of that read, the change to the folder
 * and the first cell read decides which catalog shows up.
 */
#include "core/bible_catalog/bible_catalog_provider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

#include "core/bible_catalog/bible_catalog_read_ahead.h"
#include "core/ormax/ormax_test_support.h"
#include "core/paths/lumenar_data_paths.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/base/manual_event_loop.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using testing::writeBytes;

// No id is written, so the edition's key falls back to the abbr; that is why "ONE" here comes back
// as the edition id "ONE". A second call for the same root adds a file beside the first, since
// create_directories accepts a folder that exists.
void writeEdition(const fs::path& root, const std::string& abbr) {
  fs::create_directories(root / "bibles");
  writeBytes(root / "bibles" / ("bible." + abbr + ".ormax"),
             "---\normax:\n  type: bible\nbible:\n  abbr: " + abbr + "\n---\n1:1:1 In the beginning.\n");
}

// The marker keeps a cell without a value apart from a catalog without editions, which gives an
// empty list.
std::vector<std::string> editionIdsOf(const AsyncValue<BibleCatalog>& value) {
  return value.hasValue() ? value.value().editionIds() : std::vector<std::string>{"(no catalog)"};
}

TEST(BibleCatalogProviderTest, LoadsTheBiblesFolderOfTheDataRoot) {
  TempFolder dir;
  writeEdition(dir / "one", "ONE");
  ManualEventLoop loop;
  Container container(loop, {overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(dir.path("one")))});

  // This first read starts the load, but nothing can settle before the loop turns.
  EXPECT_TRUE(container.read(bibleCatalogProvider).isLoading());
  loop.drain();
  const auto loaded = container.read(bibleCatalogProvider);
  EXPECT_FALSE(loaded.isLoading());
  EXPECT_EQ(editionIdsOf(loaded), std::vector<std::string>{"ONE"});
}

TEST(BibleCatalogProviderTest, ReloadsWhenTheDataRootChangesOrOnInvalidation) {
  TempFolder dir;
  writeEdition(dir / "one", "ONE");
  writeEdition(dir / "two", "TWO");
  ManualEventLoop loop;
  Container container(loop, {overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(dir.path("one")))});
  (void)container.read(bibleCatalogProvider);
  loop.drain();

  // Replacing the override after a finished load puts the cell back to loading on its next read.
  container.setOverride(lumenarDataPathProvider, LumenarDataPath::fromRoot(dir.path("two")));
  const auto reloading = container.read(bibleCatalogProvider);
  EXPECT_TRUE(reloading.isLoading());
  EXPECT_EQ(editionIdsOf(reloading), std::vector<std::string>{"ONE"});  // the old catalog meanwhile
  loop.drain();
  EXPECT_EQ(editionIdsOf(container.read(bibleCatalogProvider)), std::vector<std::string>{"TWO"});

  // A module install adds a file; the module manager then invalidates.
  writeEdition(dir / "two", "ADDED");
  container.invalidate(bibleCatalogProvider);
  // Before the drain the cell still answers with the catalog from before the install.
  EXPECT_EQ(editionIdsOf(container.read(bibleCatalogProvider)), std::vector<std::string>{"TWO"});
  loop.drain();
  // ADDED comes first because bible.ADDED.ormax sorts before bible.TWO.ormax, not because of when
  // it was written.
  EXPECT_EQ(editionIdsOf(container.read(bibleCatalogProvider)), (std::vector<std::string>{"ADDED", "TWO"}));
}

// A cell without a value also gives an empty list, so an empty result proves a clean load only
// together with a check of the editions.
std::vector<std::string> issuesOf(const AsyncValue<BibleCatalog>& value) {
  std::vector<std::string> out;
  if (value.hasValue()) {
    for (const auto& issue : value.value().loadIssues()) out.push_back(issue.message);
  }
  return out;
}

// The run's first catalog lists an edition whose body is broken until its
// bodies are checked, once wanted; every later load checks them itself.
TEST(BibleCatalogProviderTest, TheFirstCatalogDropsABrokenBodyOnceCheckedAndLaterLoadsAtOnce) {
  TempFolder dir;
  writeEdition(dir / "one", "GOOD");
  // The byte \xc3 opens a two-byte UTF-8 sequence and \x28 cannot continue it, so the body fails
  // to decode while the front matter still reads.
  writeBytes(dir / "one/bibles/bible.BAD.ormax",
             "---\normax:\n  type: bible\nbible:\n  abbr: BAD\n---\n1:1:1 ok\n1:1:2 \xc3\x28\n");
  const std::string badIssue = "Failed to load Bible at \"" + (dir / "one/bibles/bible.BAD.ormax").string() + "\"";
  ManualEventLoop loop;
  Container container(loop, {overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(dir.path("one")))});
  // Held in a named variable so that it lives through the later drains; an unnamed temporary would
  // be destroyed at the end of this line.
  const Subscription publishing = publishBibleCatalogBodyChecks(container);
  loop.drain();
  const auto first = container.read(bibleCatalogProvider);
  EXPECT_EQ(editionIdsOf(first), (std::vector<std::string>{"BAD", "GOOD"}));
  EXPECT_TRUE(issuesOf(first).empty());
  EXPECT_FALSE(first.value().byAbbr("GOOD")->bodyWasRead());

  // Setting this flag lets the check run: the next drain replaces the cell's catalog without any
  // invalidation.
  container.set(bibleCatalogBodyCheckWantedProvider, true);
  loop.drain();
  const auto checked = container.read(bibleCatalogProvider);
  EXPECT_FALSE(checked.isLoading());
  EXPECT_EQ(editionIdsOf(checked), std::vector<std::string>{"GOOD"});
  EXPECT_EQ(issuesOf(checked), std::vector<std::string>{badIssue});
  EXPECT_EQ(checked.value().byAbbr("GOOD"), first.value().byAbbr("GOOD")) << "the same edition, not read again";
  EXPECT_FALSE(checked.value().byAbbr("GOOD")->bodyIsLoaded());

  // A module install after that reads the folder again, and checks it at once.
  writeEdition(dir / "one", "ADDED");
  container.invalidate(bibleCatalogProvider);
  loop.drain();
  const auto reloaded = container.read(bibleCatalogProvider);
  EXPECT_EQ(editionIdsOf(reloaded), (std::vector<std::string>{"ADDED", "GOOD"}));
  EXPECT_EQ(issuesOf(reloaded), std::vector<std::string>{badIssue});
  EXPECT_FALSE(reloaded.value().byAbbr("ADDED")->bodyIsLoaded());
}

TEST(BibleCatalogProviderTest, TheFirstLoadTakesTheCatalogReadAheadForItsFolderOnly) {
  // The cell's root is "one" in both cases; only the folder read ahead differs. ONE in firstLoad
  // means the cell took the read ahead, NEW means it read the folder after the change.
  struct Case {
    const char* name;
    const char* readAheadRoot;
    std::vector<std::string> firstLoad;
  };
  for (const Case& c : {Case{"read ahead for the cell's folder", "one", {"ONE"}},
                        Case{"read ahead for another folder", "two", {"NEW"}}}) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    writeEdition(dir / "one", "ONE");
    writeEdition(dir / "two", "TWO");
    readBibleCatalogAhead(LumenarDataPaths::join(dir.path(c.readAheadRoot), "bibles"));
    // The read must be over before the files change, or it could pick up NEW itself and the
    // expected ONE would hang on timing.
    startupBibleCatalogReadAhead().waitUntilRead();
    // What the folder holds from now on: only a load that reads it sees NEW.
    fs::remove(dir / "one/bibles/bible.ONE.ormax");
    writeEdition(dir / "one", "NEW");

    ManualEventLoop loop;
    Container container(loop, {overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(dir.path("one")))});
    (void)container.read(bibleCatalogProvider);
    loop.drain();
    EXPECT_EQ(editionIdsOf(container.read(bibleCatalogProvider)), c.firstLoad);
    container.invalidate(bibleCatalogProvider);
    (void)container.read(bibleCatalogProvider);
    loop.drain();
    EXPECT_EQ(editionIdsOf(container.read(bibleCatalogProvider)), std::vector<std::string>{"NEW"})
        << "the read ahead serves one load";
  }
}

// The search index read ahead joins its texts with the catalog read ahead:
// that work gets a copy of the catalog, and the cell still takes the read.
TEST(BibleCatalogProviderTest, WorkAfterTheReadAheadGetsACopyAndTheCellStillTakesTheRead) {
  TempFolder dir;
  writeEdition(dir / "one", "ONE");
  // Guards seen, which the callback may write on another thread. The wait tests seen itself, so a
  // notification sent before the wait begins is not lost.
  std::mutex mutex;
  std::condition_variable given;
  std::optional<std::vector<std::string>> seen;
  readBibleCatalogAhead(LumenarDataPaths::join(dir.path("one"), "bibles"), [&](const BibleCatalog& catalog) {
    const std::lock_guard lock(mutex);
    seen = catalog.editionIds();
    given.notify_all();
  });
  {
    std::unique_lock lock(mutex);
    // The time limit turns a callback that never comes into a failed assertion instead of a hang.
    ASSERT_TRUE(given.wait_for(lock, std::chrono::seconds(10), [&] { return seen.has_value(); }));
  }
  EXPECT_EQ(*seen, std::vector<std::string>{"ONE"});
  // With its only file gone the folder would load as an empty catalog, so ONE below can come only
  // from the read ahead.
  fs::remove(dir / "one/bibles/bible.ONE.ormax");
  ManualEventLoop loop;
  Container container(loop, {overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(dir.path("one")))});
  (void)container.read(bibleCatalogProvider);
  loop.drain();
  EXPECT_EQ(editionIdsOf(container.read(bibleCatalogProvider)), std::vector<std::string>{"ONE"}) << "the read ahead";
}

TEST(BibleCatalogProviderTest, MissingDataRootIsTheCellsError) {
  ManualEventLoop loop;
  // No data path override is given, so the load fails; the error is kept in the cell and does not
  // escape from read() or drain().
  Container container(loop);
  (void)container.read(bibleCatalogProvider);
  loop.drain();
  const auto failed = container.read(bibleCatalogProvider);
  ASSERT_TRUE(failed.hasError());
  EXPECT_EQ(describeBibleCatalogLoadError(failed.error()), "lumenarDataPathProvider was not overridden at startup.");
}

TEST(BibleCatalogProviderTest, MissingBiblesFolderIsAnEmptyCatalog) {
  TempFolder dir;
  ManualEventLoop loop;
  Container container(loop, {overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(dir.path()))});
  (void)container.read(bibleCatalogProvider);
  loop.drain();
  const auto loaded = container.read(bibleCatalogProvider);
  ASSERT_TRUE(loaded.hasValue());
  EXPECT_TRUE(loaded.value().editionIds().empty());
  EXPECT_TRUE(loaded.value().loadIssues().empty());
  // Loading only looks for the folder and must not create it.
  EXPECT_FALSE(fs::exists(dir / "bibles"));
}

}  // namespace
}  // namespace lumenar
