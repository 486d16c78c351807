// The module manager and the update check against a real HTTPS server: a
// Python server on 127.0.0.1 with a certificate authority made by openssl
// for this run, reached through libcurl with verification on, as the
// program reaches the download server.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/modules/https/https_client_provider.h"
#include "core/modules/module_download_verify.h"
#include "core/modules/module_plans.h"
#include "core/modules/module_test_support.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/search/cache/index_cache_file.h"
#include "features/app_update/providers/app_update_providers.h"
#include "features/app_update/repositories/latest_release_client.h"
#include "features/modules/providers/modules_provider.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/local_https_server.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using test::bibleDocument;
using test::booksDocument;
using test::gzipBytes;
using test::settleOffLoop;

// Shared by the whole suite and kept at file scope because the free function endlessBytesSent
// reads it too. It is null outside the suite's run.
LocalServer* server = nullptr;

// Gives each test its own data folder, loop and catalog, while the server stays up across tests.
// Files put there and requests logged there outlive the test that caused them, which is why tests
// compare request counts with one taken beforehand.
class ModulesEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new LocalServer();
    server->start();
  }
  static void TearDownTestSuite() {
    server->stop();
    delete server;
    server = nullptr;
  }

  // A fatal failure here keeps the test body from running, so a server without a port gives one
  // plain error and not a string of failed transfers.
  void SetUp() override {
    ASSERT_GT(server->port, 0);
    // This edition counts as already installed: the tests expect it in folder lists, edition ids
    // and rows beside whatever they install.
    data.write("bibles/bible.en.kjv.ormax", bibleDocument("en.kjv", "en", "1"));
    // A default json value is null, so the array must be set for an empty catalog to read
    // "modules": []. Publishing it at once replaces the index that the previous test left on the
    // server.
    modules = nlohmann::json::array();
    publishCatalog();
  }

  // Puts a module on the server and into the catalog.
  void offer(const std::string& id, const std::string& installName, const std::string& text,
             const std::string& version, std::vector<std::string> required = {}) {
    const std::string packed = gzipBytes(text);
    const std::string file = installName + ".gz";
    // The file goes up before the catalog names it. Its packed bytes are also what the entry is
    // built from, so entry and download agree unless a test alters one of them.
    server->put("modules/" + file, packed);
    listModule(test::catalogEntryJson(id, installName, file, packed, version, std::move(required)));
  }
  // Keeps one entry per id: offering bible:fr.abc at version 1 and then at version 2 leaves the
  // second in the first one's place. Both paths publish, so the server's index matches the list on
  // return.
  void listModule(nlohmann::json entry) {
    for (auto& existing : modules) {
      if (existing["id"] == entry["id"]) {
        existing = std::move(entry);
        publishCatalog();
        return;
      }
    }
    modules.push_back(std::move(entry));
    publishCatalog();
  }
  // Rewrites the whole index. An open container does not learn of it by itself: the test has to
  // call refreshCatalog.
  void publishCatalog() {
    server->put("modules/index.json", nlohmann::json{{"schema", 2}, {"modules", modules}}.dump());
  }

  // Builds the program's providers over the test folder and the local server. The closures capture
  // this fixture and the loop is one of its members, so a container must be gone before the
  // fixture is. The default argument is evaluated at each call, when the server already exists.
  std::unique_ptr<Container> open(const std::string& caFile = server->work("ca.pem")) {
    auto http = std::make_shared<CurlHttpsClient>(loop, HttpsClientOptions{caFile});
    ModuleInstallLimits limits;
    // Fewer than 1 byte per second for 2 seconds counts as a stall, which keeps the stall test
    // short.
    limits.stall = HttpStallLimit{1, std::chrono::seconds(2)};
    // Reads the same file at every call, so a second container finds what the first one saved. The
    // member then refers to the newest store.
    prefs = JsonPrefsStore::open(data.path("conf/settings.json"));
    return std::make_unique<Container>(
        loop, std::vector<Override>{
                  overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(data.path())),
                  overrideWith(httpsClientProvider, std::shared_ptr<HttpsClient>(http)),
                  overrideWith(moduleCatalogClientProvider,
                               std::shared_ptr<ModuleCatalogClient>(std::make_shared<HttpModuleCatalogClient>(
                                   loop, http, server->url("/modules/index.json")))),
                  overrideWith(moduleInstallSettingsProvider,
                               ModuleInstallSettings{server->url("/modules/"), limits}),
                  overrideWith(moduleDebugLogProvider,
                               ModuleDebugLog([this](const std::string& line) { lines.push_back(line); })),
                  overrideWith(updateCheckServiceProvider,
                               std::make_shared<UpdateCheckService>(std::make_shared<HttpLatestReleaseClient>(
                                   http, server->url("/latest.json")))),
                  overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(prefs)),
                  overrideWith(appUpdateClockProvider, UpdateCheckNow([this] { return now; })),
              });
  }

  // A catalog that cannot be fetched still gives a value, with catalogError set and the installed
  // rows present, so value() holds in the refusal tests too.
  ModuleManagerState load(Container& container) {
    // A real transfer: its first TLS handshake may take a while.
    return test::loadOffLoop(loop, container, moduleManagerProvider).value();
  }
  ModuleManagerState stateOf(Container& container) { return container.read(moduleManagerProvider).value(); }
  // Drives the task to its end on the loop and gives the failure as text; an empty string means
  // success.
  std::string run(Task<void> task) { return test::failureTextOf(loop, std::move(task)); }
  std::vector<std::string> editionsOf(Container& container) { return test::loadedEditionIds(container, loop); }

  // Looks for the names of temporary files and backups that an install may leave in the two
  // folders. A folder that does not exist yet is skipped rather than listed.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> found;
    for (const auto& folderName : {std::string("bibles"), std::string("cache")}) {
      if (!data.exists(folderName)) continue;
      for (const std::string& name : data.list(folderName)) {
        if (name.starts_with("module-") || name.ends_with(".replacing")) found.push_back(folderName + "/" + name);
      }
    }
    return found;
  }

  // Members are destroyed in reverse order, so the folder is still there when the store and the
  // loop go.
  TempFolder data;
  ManualEventLoop loop;
  std::shared_ptr<JsonPrefsStore> prefs;
  nlohmann::json modules;
  std::vector<std::string> lines;
  // The update check reads this member through a closure, so a test moves time by adding to it
  // instead of waiting.
  UpdateCheckMoment now{std::chrono::milliseconds(1'700'000'000'000)};
};

// Follows one edition through its whole life in one container, so every step starts from the state
// the previous one left.
TEST_F(ModulesEndToEnd, InstallsUpdatesAndRemovesAnEditionWithItsBookTable) {
  const std::string books = booksDocument("1", "Noms");
  const std::string first = bibleDocument("fr.abc", "fr", "1", "Bible ABC");
  offer("bible-books:fr", "bible-books.fr.ormax", books, "1");
  offer("bible:fr.abc", "bible.fr.abc.ormax", first, "1", {"bible-books:fr"});
  auto container = open();
  ModuleManagerState state = load(*container);
  ASSERT_TRUE(state.catalog) << state.catalogErrorText;

  // Names the Bible alone; the book table arrives because the catalog entry requires it.
  EXPECT_EQ(run(container->notifier(moduleManagerProvider).installOrUpdate("bible:fr.abc")), "");
  EXPECT_EQ(data.read("bibles/bible.fr.abc.ormax"), first);
  EXPECT_EQ(data.read("bibles/bible-books.fr.ormax"), books);
  // The book table is a file in the same folder but does not count as an edition.
  EXPECT_EQ(editionsOf(*container), (std::vector<std::string>{"en.kjv", "fr.abc"}));

  // A newer version on the server.
  const std::string second = bibleDocument("fr.abc", "fr", "2", "Bible ABC");
  offer("bible:fr.abc", "bible.fr.abc.ormax", second, "2", {"bible-books:fr"});
  // Until this refresh the manager still holds version 1 as the newest, and the row would not
  // offer an update.
  EXPECT_EQ(run(container->notifier(moduleManagerProvider).refreshCatalog()), "");
  state = stateOf(*container);
  // The iterator points into the local copy of the state, so it stays valid whatever the manager
  // does next.
  auto row = std::find_if(state.rows.begin(), state.rows.end(), [](const auto& r) { return r.id == "bible:fr.abc"; });
  ASSERT_NE(row, state.rows.end());
  EXPECT_EQ(row->action, ModuleRowAction::update);
  EXPECT_EQ(run(container->notifier(moduleManagerProvider).installOrUpdate("bible:fr.abc")), "");
  EXPECT_EQ(data.read("bibles/bible.fr.abc.ormax"), second);
  EXPECT_EQ(leftovers(), std::vector<std::string>{}) << "no backup, no temporary file";

  // Removing it takes the book table that no other edition needs, and its
  // search caches.
  data.write("cache/search-index/" + fs::path(searchIndexCachePath(data.path("cache/search-index"), "fr.abc"))
                                         .filename()
                                         .string(),
             "{}");
  // The id fr.abcd begins with fr.abc. Its cache must survive, so the removal has to match the
  // whole id and not a prefix.
  data.write("cache/search-index/fr.abcd.v8.json", "{}");
  EXPECT_EQ(run(container->notifier(moduleManagerProvider).uninstall("bible:fr.abc")), "");
  EXPECT_EQ(data.list("bibles"), std::vector<std::string>{"bible.en.kjv.ormax"});
  EXPECT_EQ(data.list("cache/search-index"), std::vector<std::string>{"fr.abcd.v8.json"});
  EXPECT_EQ(editionsOf(*container), std::vector<std::string>{"en.kjv"});
  // The streamed part is evaluated when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(lines.empty()) << lines.front();
}

// Both failures hit an update, where the old file is at stake, and come at different stages: the
// first after a complete download, the second before any content arrives.
TEST_F(ModulesEndToEnd, ABadDigestAndAMissingFileLeaveTheInstalledFileAsItWas) {
  const std::string installed = bibleDocument("fr.abc", "fr", "1");
  offer("bible:fr.abc", "bible.fr.abc.ormax", installed, "1");
  auto container = open();
  load(*container);
  // An ASSERT, because the rest compares against the file that this install puts in place.
  ASSERT_EQ(run(container->notifier(moduleManagerProvider).installOrUpdate("bible:fr.abc")), "");

  // Version 2 whose file does not match its digest.
  const std::string packed = gzipBytes(bibleDocument("fr.abc", "fr", "2"));
  // Put by hand rather than through offer, so that the entry can be altered before it is listed.
  server->put("modules/v2.gz", packed);
  nlohmann::json tampered = test::catalogEntryJson("bible:fr.abc", "bible.fr.abc.ormax", "v2.gz", packed, "2");
  // A well-formed digest, but of other bytes: the transfer succeeds and the comparison is what
  // fails.
  tampered["sha256"] = sha256Hex("something else");
  listModule(tampered);
  ASSERT_EQ(run(container->notifier(moduleManagerProvider).refreshCatalog()), "");
  // The task's failure text is just the exception's name; the reason is found in the debug lines
  // checked below.
  EXPECT_EQ(run(container->notifier(moduleManagerProvider).installOrUpdate("bible:fr.abc")), "ModuleInstallException");
  EXPECT_EQ(data.read("bibles/bible.fr.abc.ormax"), installed);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.front().starts_with("Module verify failed for bible:fr.abc: Checksum mismatch")) << lines.front();

  // Version 2 listed, but gone from the server.
  listModule(test::catalogEntryJson("bible:fr.abc", "bible.fr.abc.ormax", "v2.gz", packed, "2"));
  // The entry now has the right digest, so the missing file is the one thing left to fail.
  server->remove("modules/v2.gz");
  ASSERT_EQ(run(container->notifier(moduleManagerProvider).refreshCatalog()), "");
  // Drops the checksum line, so that front() below belongs to this attempt.
  lines.clear();
  EXPECT_EQ(run(container->notifier(moduleManagerProvider).installOrUpdate("bible:fr.abc")), "ModuleInstallException");
  EXPECT_EQ(data.read("bibles/bible.fr.abc.ormax"), installed);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Module download failed (404) for bible:fr.abc from " + server->url("/modules/v2.gz"));
  // A failed action must clear the busy mark as a successful one does, or the manager would go on
  // showing it at work.
  EXPECT_FALSE(stateOf(*container).busyModuleId);
}

TEST_F(ModulesEndToEnd, AServerThatTheTrustedAuthorityDidNotSignIsRefused) {
  offer("bible:fr.abc", "bible.fr.abc.ormax", bibleDocument("fr.abc"), "1");
  // Requests of earlier tests are in this list too, so the check compares with the count and not
  // with zero.
  const std::size_t before = server->requests().size();
  // The server keeps its certificate; the client is given another authority to check it against.
  auto container = open(server->work("other-ca.pem"));
  const ModuleManagerState state = load(*container);
  EXPECT_FALSE(state.catalog);
  ASSERT_TRUE(state.catalogError);
  // An exception of another type is not caught here and fails the test.
  try {
    std::rethrow_exception(state.catalogError);
  } catch (const HttpException& error) {
    EXPECT_EQ(error.kind(), HttpException::Kind::certificate) << error.what();
  }
  EXPECT_EQ(server->requests().size(), before) << "no request got through";
  // The row comes from the file on disk. The offered fr.abc is known from the catalog alone, so it
  // cannot appear.
  EXPECT_EQ(state.rows.size(), 1u) << "the installed edition still shows";
}

// One download breaks the size limit and the other the stall limit. Both run in the same
// container, so the second also shows that the first failure did not block the manager.
TEST_F(ModulesEndToEnd, OversizedAndStalledDownloadsEndTheAction) {
  // The catalog claims 10 bytes; the file is far larger than any allowance
  // for that.
  std::string noise;
  // A fixed seed gives the same text at every run. The text must resist gzip: 26 letters carry
  // about 4.7 bits each, so 300,000 of them stay near 176,000 bytes at best, far over the limit of
  // 1010. A repeated letter would shrink to almost nothing. The unsigned product wraps, which is
  // well defined.
  std::uint32_t seed = 1;
  for (int i = 0; i < 300000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    noise += static_cast<char>('a' + (seed >> 24) % 26);
  }
  const std::string packed = gzipBytes(bibleDocument("fr.big") + noise);
  server->put("modules/big.gz", packed);
  nlohmann::json big = test::catalogEntryJson("bible:fr.big", "bible.fr.big.ormax", "big.gz", packed, "1");
  // Replaces the true size. The limit is derived from this claim, not from what the server sends.
  big["bytes"] = 10;
  listModule(big);
  // No file is put for this path; the "x" just fills the entry, as the download ends before there
  // is content to compare.
  nlohmann::json stalled = test::catalogEntryJson("bible:fr.slow", "bible.fr.slow.ormax", "stall/slow.gz", "x", "1");
  listModule(stalled);

  auto container = open();
  load(*container);
  // Changes a copy of the current settings, so the address and the stall limit set in open() stay.
  // With these values the allowance is 10 * 1 + 1000 = 1010 bytes, the number in the message
  // below.
  ModuleInstallSettings tight = container->read(moduleInstallSettingsProvider);
  tight.limits.sizeFactor = 1;
  tight.limits.headroomBytes = 1000;
  container->setOverride(moduleInstallSettingsProvider, tight);
  EXPECT_EQ(run(container->notifier(moduleManagerProvider).installOrUpdate("bible:fr.big")),
            "The response is larger than 1010 bytes: " + server->url("/modules/big.gz"));
  EXPECT_EQ(run(container->notifier(moduleManagerProvider).installOrUpdate("bible:fr.slow")),
            "The connection stalled: fewer than 1 bytes per second for 2 seconds: " +
                server->url("/modules/stall/slow.gz"));
  EXPECT_FALSE(stateOf(*container).busyModuleId);
  EXPECT_EQ(data.list("bibles"), std::vector<std::string>{"bible.en.kjv.ormax"});
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// A catalog in which bible:m<i> requires bible:m<i + 1>, `length` deep.
std::string chainedCatalog(std::size_t length) {
  // The last module requires nothing, so the chain ends instead of naming an id that is not
  // listed. For a length of 3, m0 requires m1, m1 requires m2, and m2 has an empty list.
  std::string text = R"({"schema": 2, "modules": [)";
  for (std::size_t i = 0; i < length; ++i) {
    const std::string n = std::to_string(i);
    if (i > 0) text += ',';
    text += R"({"id": "bible:m)" + n + R"(", "type": "bible", "file": "m)" + n + R"(.gz", "sha256": ")" +
            std::string(64, '0') + R"(", "requires": [)" +
            (i + 1 < length ? R"("bible:m)" + std::to_string(i + 1) + '"' : std::string()) + R"(], "name": "m)" + n +
            R"(", "version": "1", "minAppVersion": "1.0.0", "installName": "m)" + n + R"(.ormax", "bytes": 1})";
  }
  return text + "]}";
}

// Two limits guard against such a catalog: the size cap stops the long one before it is parsed,
// and the depth limit stops one that is short enough to read.
TEST_F(ModulesEndToEnd, RequirementsChainedTooDeepAreRefused) {
  // A hundred thousand deep: the catalog is far over its size cap already.
  server->put("modules/index.json", chainedCatalog(100000));
  auto container = open();
  ModuleManagerState state = load(*container);
  EXPECT_FALSE(state.catalog);
  EXPECT_TRUE(state.catalogErrorText.starts_with("The response is larger than 16777216 bytes: " +
                                                 server->url("/modules/index.json?_=")))
      << state.catalogErrorText;

  // Small enough to read, too deep to plan: nothing is asked of the server.
  server->put("modules/index.json", chainedCatalog(kMaxModuleRequirementDepth + 44));
  // The same container recovers from the failed load: a refresh is enough, without opening it
  // again. The chain is 256 + 44 = 300 modules long.
  ASSERT_EQ(run(container->notifier(moduleManagerProvider).refreshCatalog()), "");
  ASSERT_TRUE(stateOf(*container).catalog) << stateOf(*container).catalogErrorText;
  // Counted after the refresh, which is itself a request. An equal count later proves that
  // planning failed before any download began.
  const std::size_t before = server->requests().size();
  EXPECT_EQ(run(container->notifier(moduleManagerProvider).installOrUpdate("bible:m0")),
            "Module requirements nest deeper than 256 levels: bible:m0");
  EXPECT_EQ(server->requests().size(), before);
  EXPECT_FALSE(stateOf(*container).busyModuleId);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Module install failed for bible:m0: Module requirements nest deeper than 256 levels: bible:m0");
}

// The bytes the server sent down an endless body before the client hung up.
std::optional<std::int64_t> endlessBytesSent(const std::string& path) {
  // The server can log the total only once it notices the closed connection, which may be after
  // the client has returned. So this polls, for at most 300 * 50 ms = 15 seconds plus the time the
  // queries take.
  for (int attempt = 0; attempt < 300; ++attempt) {
    for (const std::string& line : server->requests()) {
      // The number starts after "endless " (8 characters), the path and one space, hence 9 plus
      // the path's length: for /endless/latest.json, 20 long, it starts at 29. The space in the
      // prefix keeps a longer path from matching.
      if (line.starts_with("endless " + path + " ")) return std::stoll(line.substr(9 + path.size()));
    }
    ::usleep(50'000);
  }
  // Nothing was logged in time. The caller has to test for this before using the value.
  return std::nullopt;
}

// Uses the two clients directly, without a container, to show that each stops reading by itself
// when a body has no end.
TEST_F(ModulesEndToEnd, EndlessCatalogAndManifestBodiesEndAtTheirCaps) {
  auto http = std::make_shared<CurlHttpsClient>(loop, HttpsClientOptions{server->work("ca.pem")});
  HttpModuleCatalogClient catalog(loop, http, server->url("/endless/modules/index.json"));
  const auto fetched = settleOffLoop(loop, catalog.fetchIndex());
  ASSERT_TRUE(fetched.hasError());
  const std::string text = describeError(fetched.error());
  // The catalog address gets a query whose value is not fixed, so only the start is compared. The
  // manifest address below has none and is compared whole.
  EXPECT_TRUE(text.starts_with("The response is larger than 16777216 bytes: " +
                               server->url("/endless/modules/index.json?_=")))
      << text;

  UpdateCheckService service(std::make_shared<HttpLatestReleaseClient>(http, server->url("/endless/latest.json")));
  // A failed check comes back as an outcome holding the text, not as an exception, so get() is
  // expected to return here.
  EXPECT_EQ(settleOffLoop(loop, service.check("1.1.2")).get(),
            UpdateCheckOutcome(UpdateCheckFailed{"The response is larger than 1048576 bytes: " +
                                                 server->url("/endless/latest.json")}));

  // The reads stopped at the caps: what the server got out before it saw
  // the hang-up is the cap and what the sockets' buffers hold.
  const std::int64_t slack = std::int64_t{16} << 20;
  const auto catalogSent = endlessBytesSent("/endless/modules/index.json");
  const auto manifestSent = endlessBytesSent("/endless/latest.json");
  // Both must hold a value before the lines below dereference them.
  ASSERT_TRUE(catalogSent && manifestSent) << "the server did not see the client hang up";
  EXPECT_LT(*catalogSent, HttpModuleCatalogClient::kMaxBodyBytes + slack);
  EXPECT_LT(*manifestSent, HttpLatestReleaseClient::kMaxBodyBytes + slack);
}

// Plays two starts of the program a week apart, then a refusal and an acceptance, and counts
// manifest requests throughout.
TEST_F(ModulesEndToEnd, TheUpdateCheckAsksTheServerOnlyAfterConsent) {
  server->put("latest.json", R"({"version": "1.2.0", "url": "https://lumenar.test/download"})");
  // Looks at manifest requests alone. The search also matches /endless/latest.json from another
  // test, so the count is useful only as a difference from an earlier one.
  auto countManifestRequests = [] {
    std::size_t count = 0;
    for (const std::string& line : server->requests()) {
      if (line.find("/latest.json") != std::string::npos) ++count;
    }
    return count;
  };
  const std::size_t before = countManifestRequests();
  {
    // The inner scope ends the first container before the second opens, as a restart would. What
    // the first start recorded reaches the second through the settings file.
    auto container = open();
    auto step = settleOffLoop(loop, container->read(appUpdateCheckProvider)->startupStep()).get();
    EXPECT_EQ(step, AppUpdateStartupStep(AppUpdateStartupQuiet{})) << "the first start only records the moment";
  }
  // Must come before the second startup step, which compares this time with the recorded one:
  // after seven days it asks for consent instead of staying quiet.
  now += std::chrono::hours(24 * 7);
  auto container = open();
  auto actions = container->read(appUpdateCheckProvider);
  EXPECT_EQ(settleOffLoop(loop, actions->startupStep()).get(), AppUpdateStartupStep(AppUpdateStartupAskConsent{}));
  // A refusal gives no outcome at all, which differs from a check that ran and failed.
  EXPECT_EQ(settleOffLoop(loop, actions->answerConsent(false)).get(), std::nullopt);
  EXPECT_EQ(countManifestRequests(), before) << "nothing was sent without consent";

  // Acceptance runs the check at once, without waiting for another start, and the same object
  // takes it after the earlier refusal.
  const auto outcome = settleOffLoop(loop, actions->answerConsent(true)).get();
  EXPECT_EQ(outcome, UpdateCheckOutcome(UpdateCheckNewerAvailable{"1.2.0", "https://lumenar.test/download"}));
  EXPECT_EQ(countManifestRequests(), before + 1);
  // Read from the store of the second open(), the one that received the answers; the acceptance
  // has replaced the refusal.
  EXPECT_EQ(prefs->getString("appUpdate.checkConsent"), "enabled");
}

}  // namespace
}  // namespace lumenar
