/*
 * Runs the module manager provider inside a real container and checks the state it publishes after
 * loads, installs, removals and failures. A temporary folder stands in for the data root, a fake
 * client answers requests, and a manual event loop decides when pending work runs. Catalog answers
 * go in before loaded(), which starts the provider by reading it and drains the loop; errorOf then
 * runs a manager task to its end. Folder, client and log belong to the fixture, so a test can
 * check what reached the disk, which requests were sent and what was logged. The last test needs
 * no container and checks the version rule alone.
 */
#include "features/modules/providers/modules_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/modules/https/https_client_provider.h"
#include "core/modules/module_download_verify.h"
#include "core/modules/module_test_support.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "features/modules/models/module_screen_model.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using test::bibleDocument;
using test::booksDocument;
using test::drainOffLoop;
using test::FakeHttpsClient;
using test::gzipBytes;
using test::settleOffLoop;

const std::string kIndex = "https://download.lumenar.org/modules/index.json";
// Catalog entries carry bare file names, and the expected download address is this prefix plus
// that name.
const std::string kBase = "https://download.lumenar.org/modules/";

class ModuleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One edition is installed from the start, so a fixture test begins with one row on disk, and
    // removing that edition alone hits the last-edition rule.
    folder.write("bibles/bible.en.kjv.ormax", bibleDocument("en.kjv", "en", "1"));
  }

  // Serves a module and lists it in the catalog.
  void offer(const std::string& id, const std::string& installName, const std::string& text,
             const std::string& version, std::vector<std::string> required = {}) {
    // The same packed bytes go into the response and into the catalog entry, so the two describe
    // one download.
    const std::string packed = gzipBytes(text);
    http->respond(kBase + installName + ".gz", 200, packed);
    modules.push_back(test::catalogEntryJson(id, installName, installName + ".gz", packed, version, std::move(required)));
    // The index body is turned into a string here, so a later change to modules is not served
    // until publishCatalog runs again.
    publishCatalog();
  }
  void publishCatalog() {
    http->respond(kIndex, 200, nlohmann::json{{"schema", 2}, {"modules", modules}}.dump(), "application/json");
  }

  // The log callback captures the fixture, so a container must not outlive the test. The client is
  // shared with the fixture, which reads its request list afterwards.
  std::unique_ptr<Container> open() {
    return std::make_unique<Container>(
        loop, std::vector<Override>{
                  overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder.path())),
                  overrideWith(httpsClientProvider, std::shared_ptr<HttpsClient>(http)),
                  overrideWith(moduleDebugLogProvider, ModuleDebugLog([this](const std::string& line) {
                                 lines.push_back(line);
                               })),
              });
  }

  // A container whose manager has loaded.
  std::unique_ptr<Container> loaded() {
    auto container = open();
    // The first read only starts the load, so its result is dropped. The second read, after the
    // loop is drained, must hold a value; that is true even after a failed catalog fetch, because
    // that error travels inside the state.
    container->read(moduleManagerProvider);
    drainOffLoop(loop);
    EXPECT_TRUE(container->read(moduleManagerProvider).hasValue());
    return container;
  }

  // Returns a copy, so a test has to call it again after an action to see the change.
  ModuleManagerState stateOf(Container& container) { return container.read(moduleManagerProvider).value(); }
  ModuleManagerNotifier& manager(Container& container) { return container.notifier(moduleManagerProvider); }

  // Runs the task to its end on the loop and returns its failure text; an empty string means it
  // succeeded.
  std::string errorOf(Task<void> task) { return test::failureTextOf(loop, std::move(task)); }
  std::vector<std::string> editionsOf(Container& container) { return test::loadedEditionIds(container, loop); }

  TempFolder folder;
  // Declared before http, whose initializer uses it; members are built in declaration order.
  ManualEventLoop loop;
  std::shared_ptr<FakeHttpsClient> http = std::make_shared<FakeHttpsClient>(loop);
  nlohmann::json modules = nlohmann::json::array();
  std::vector<std::string> lines;
};

TEST_F(ModuleManagerTest, LoadsTheCatalogAndTheInstalledModules) {
  offer("bible:fr.abc", "bible.fr.abc.ormax", bibleDocument("fr.abc", "fr", "1"), "1");
  auto container = loaded();
  const ModuleManagerState state = stateOf(*container);
  ASSERT_TRUE(state.catalog);
  EXPECT_FALSE(state.catalogError);
  // Rows join disk and catalog: en.kjv is on disk but not listed, so it can only be removed, while
  // fr.abc is listed but not on disk, so it can be installed.
  ASSERT_EQ(state.rows.size(), 2u);
  EXPECT_EQ(state.rows[0].id, "bible:en.kjv");
  EXPECT_EQ(state.rows[0].action, ModuleRowAction::removeLocalOnly);
  EXPECT_EQ(state.rows[1].action, ModuleRowAction::install);
  EXPECT_FALSE(state.busyModuleId);
}

TEST_F(ModuleManagerTest, AFailedFetchKeepsTheInstalledModulesAndItsError) {
  http->respond(kIndex, 503, "");
  auto container = loaded();
  ModuleManagerState state = stateOf(*container);
  EXPECT_FALSE(state.catalog);
  EXPECT_EQ(state.catalogErrorText, "Module catalog fetch failed (503)");
  EXPECT_EQ(state.rows.size(), 1u);

  folder.write("bibles/bible.de.x.ormax", bibleDocument("de.x", "de"));
  // Scans the disk again without fetching the catalog, which is why the request count below is
  // still one.
  EXPECT_EQ(errorOf(manager(*container).refreshLocalInventory()), "");
  state = stateOf(*container);
  EXPECT_EQ(state.rows.size(), 2u) << "files added outside the program appear";
  EXPECT_EQ(state.catalogErrorText, "Module catalog fetch failed (503)") << "the error stays";

  EXPECT_EQ(errorOf(manager(*container).installOrUpdate("bible:fr.abc")), "") << "nothing to do without a catalog";
  EXPECT_EQ(http->requests.size(), 1u);
}

TEST_F(ModuleManagerTest, AFailedRefreshEndsWithItsErrorInsteadOfLoadingForEver) {
  auto container = loaded();
  std::filesystem::remove_all(folder.path("bibles"));
  // With a regular file in place of the directory, listing it fails.
  folder.write("bibles", "a file where the folder was");
  const std::string error = errorOf(manager(*container).refreshCatalog());
  EXPECT_FALSE(error.empty());
  // Unlike a failed fetch, this failure becomes the provider's own value, with the same text that
  // the task reports.
  const auto value = container->read(moduleManagerProvider);
  EXPECT_FALSE(value.isLoading());
  EXPECT_TRUE(value.hasError());
  EXPECT_EQ(value.errorText(), error);
}

TEST_F(ModuleManagerTest, InstallingReloadsTheBibleCatalog) {
  offer("bible-books:fr", "bible-books.fr.ormax", booksDocument(), "1");
  offer("bible:fr.abc", "bible.fr.abc.ormax", bibleDocument("fr.abc", "fr", "1"), "1", {"bible-books:fr"});
  auto container = loaded();
  // Reading the editions before the install makes the later check meaningful: the list is already
  // loaded, so fr.abc can appear only if the catalog is loaded again.
  EXPECT_EQ(editionsOf(*container), std::vector<std::string>{"en.kjv"});

  auto task = manager(*container).installOrUpdate("bible:fr.abc");
  // The module is marked busy during the call itself, before the loop has run anything.
  EXPECT_EQ(stateOf(*container).busyModuleId, "bible:fr.abc");
  EXPECT_EQ(errorOf(std::move(task)), "");
  const ModuleManagerState state = stateOf(*container);
  EXPECT_FALSE(state.busyModuleId);
  EXPECT_TRUE(state.inventory.find("bible:fr.abc"));
  EXPECT_TRUE(state.inventory.find("bible-books:fr")) << "its requirement came first";
  EXPECT_EQ(editionsOf(*container), (std::vector<std::string>{"en.kjv", "fr.abc"}));
  // Three ids: en.kjv, fr.abc and the book names. The last is a module but not an edition, so the
  // edition list above has only two.
  EXPECT_EQ(container->read(localModuleInventoryProvider).ids.size(), 3u);

  // Installed and current: the plan is empty, nothing is downloaded.
  const std::size_t requests = http->requests.size();
  EXPECT_EQ(errorOf(manager(*container).installOrUpdate("bible:fr.abc")), "");
  EXPECT_EQ(http->requests.size(), requests) << "no catalog fetch, no download";
  EXPECT_FALSE(stateOf(*container).busyModuleId);
}

TEST_F(ModuleManagerTest, ActionsRunOneAtATime) {
  offer("bible:fr.abc", "bible.fr.abc.ormax", bibleDocument("fr.abc", "fr", "1"), "1");
  offer("bible:de.xyz", "bible.de.xyz.ormax", bibleDocument("de.xyz", "de", "1"), "1");
  auto container = loaded();
  // All three calls are made before the loop runs, so the first becomes busy, the second queues
  // and the third meets a module that is already waiting.
  auto first = manager(*container).installOrUpdate("bible:fr.abc");
  auto second = manager(*container).installOrUpdate("bible:de.xyz");
  auto again = manager(*container).installOrUpdate("bible:de.xyz");
  ModuleManagerState state = stateOf(*container);
  EXPECT_EQ(state.busyModuleId, "bible:fr.abc");
  EXPECT_EQ(state.queuedModuleIds, std::vector<std::string>{"bible:de.xyz"}) << "the second one waits";
  const auto waiting = moduleRowActionButton(state, state.rows[1]);
  ASSERT_TRUE(waiting);
  EXPECT_FALSE(waiting->enabled);

  EXPECT_EQ(errorOf(std::move(again)), "") << "asking again for a waiting module does nothing";
  EXPECT_EQ(errorOf(std::move(first)), "");
  EXPECT_EQ(errorOf(std::move(second)), "");
  state = stateOf(*container);
  EXPECT_TRUE(state.queuedModuleIds.empty());
  EXPECT_FALSE(state.busyModuleId);
  EXPECT_TRUE(state.inventory.find("bible:de.xyz"));
  std::vector<std::string> downloads;
  // The request list also holds the catalog fetch; only downloads have a body file. Two entries in
  // call order show that the repeated request did not download de.xyz twice.
  for (const HttpRequest& request : http->requests) {
    if (request.bodyFile) downloads.push_back(request.url);
  }
  EXPECT_EQ(downloads, (std::vector<std::string>{kBase + "bible.fr.abc.ormax.gz", kBase + "bible.de.xyz.ormax.gz"}));
}

TEST_F(ModuleManagerTest, AFailureHalfWayThroughAPlanShowsWhatIsOnDisk) {
  offer("bible:de.xyz", "bible.de.xyz.ormax", bibleDocument("de.xyz", "de", "1"), "1");
  offer("bible:fr.abc", "bible.fr.abc.ormax", bibleDocument("fr.abc", "fr", "1"), "1", {"bible:de.xyz"});
  // Registered after offer, so it replaces the good answer for the same address while the catalog
  // still lists the module. The requirement de.xyz installs first, then this download fails.
  http->respond(kBase + "bible.fr.abc.ormax.gz", 404, "");
  auto container = loaded();
  EXPECT_EQ(editionsOf(*container), std::vector<std::string>{"en.kjv"});
  // The task's text is only the exception name; the status and address go to the log, followed by
  // a line for the module that was asked for.
  EXPECT_EQ(errorOf(manager(*container).installOrUpdate("bible:fr.abc")), "ModuleInstallException");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Module download failed (404) for bible:fr.abc from " + kBase + "bible.fr.abc.ormax.gz",
                       "Module install failed for bible:fr.abc: ModuleInstallException"}));
  const ModuleManagerState state = stateOf(*container);
  EXPECT_FALSE(state.busyModuleId);
  EXPECT_TRUE(state.inventory.find("bible:de.xyz")) << "the requirement that did install is shown";
  EXPECT_EQ(editionsOf(*container), (std::vector<std::string>{"de.xyz", "en.kjv"})) << "the Bible catalog reloaded";
}

TEST_F(ModuleManagerTest, RemovingTheLastEditionSaysWhy) {
  auto container = loaded();
  // errorOf would reduce the failure to text; the error object is needed here to read its reason.
  auto result = settleOffLoop(loop, manager(*container).uninstall("bible:en.kjv"));
  ASSERT_TRUE(result.hasError());
  EXPECT_EQ(moduleActionFailureOf(result.error()), ModuleActionFailure::lastEdition);
  EXPECT_EQ(lines, (std::vector<std::string>{"Module uninstall blocked: last_bible",
                                             "Module uninstall failed for bible:en.kjv: ModuleInstallException"}));
  EXPECT_TRUE(folder.exists("bibles/bible.en.kjv.ormax"));
  EXPECT_FALSE(stateOf(*container).busyModuleId);
}

TEST_F(ModuleManagerTest, RemovingAnEditionWorksWithoutACatalog) {
  // A second edition is needed, or the last-edition rule would refuse the removal.
  folder.write("bibles/bible.de.x.ormax", bibleDocument("de.x", "de"));
  http->respond(kIndex, 500, "");
  auto container = loaded();
  EXPECT_EQ(errorOf(manager(*container).uninstall("bible:de.x")), "");
  EXPECT_FALSE(folder.exists("bibles/bible.de.x.ormax"));
  EXPECT_EQ(editionsOf(*container), std::vector<std::string>{"en.kjv"});
  // With no catalog to list it, the removed module has no row left, so only en.kjv remains.
  EXPECT_EQ(stateOf(*container).rows.size(), 1u);
}

TEST(ModuleManagerState, InstallIsAllowedUnlessTheApplicationIsTooOld) {
  const ModuleManagerState state;
  CatalogModule module;
  // These two minimums lie above the application's version, and the next list holds ones it meets.
  // A suffix on 1.1.2 does not block the install, and neither does "latest", which is not a
  // version number.
  for (const char* minimum : {"1.2.0", "2.0.0"}) {
    module.minAppVersion = minimum;
    EXPECT_FALSE(state.isInstallAllowed(module)) << minimum;
  }
  for (const char* minimum : {"1.1.2", "1.0.9", "1.1.2-beta", "1.1.2+5", "latest"}) {
    module.minAppVersion = minimum;
    EXPECT_TRUE(state.isInstallAllowed(module)) << minimum;
  }
}

}  // namespace
}  // namespace lumenar
