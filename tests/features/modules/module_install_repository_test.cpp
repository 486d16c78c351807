/*
 * Takes modules through install, uninstall and scan in a temporary folder, with a fake HTTPS
 * client for the downloads. An install fetches the packed file into the cache folder, checks its
 * digest, unpacks it, checks the type of the document and only then puts it among the bibles. The
 * tests look at both folders, the request log and the log lines that the fixture collects. Catalog
 * entries are built from the packed bytes, so they are right unless a test spoils one field to
 * reach a certain step.
 */
#include "features/modules/repositories/module_install_repository.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/modules/module_download_verify.h"
#include "core/modules/module_temp_files.h"
#include "core/modules/module_test_support.h"
#include "core/search/cache/index_cache_file.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using test::bibleDocument;
using test::booksDocument;
using test::FakeHttpsClient;
using test::gzipBytes;
using test::settleOffLoop;

const std::string kBase = "https://modules.test/modules/";

// Size and digest describe the packed file as it is downloaded, not the document inside it. The id
// must be well formed, because the parsed result is used without a test.
CatalogModule moduleFor(const std::string& id, const std::string& packed, const std::string& installName) {
  CatalogModule module;
  module.id = id;
  module.kind = parseModuleId(id)->kind;
  module.name = id;
  module.version = "2";
  module.minAppVersion = "1.0.0";
  module.file = installName + ".gz";
  module.installName = installName;
  module.bytes = static_cast<std::int64_t>(packed.size());
  module.sha256 = sha256Hex(packed);
  return module;
}

class InstallRepositoryTest : public ::testing::Test {
 protected:
  std::shared_ptr<ModuleInstallRepository> repository(ModuleInstallLimits limits = {}) {
    return std::make_shared<ModuleInstallRepository>(
        loop, LumenarDataPath::fromRoot(folder.path()), http, ModuleInstallSettings{kBase, limits},
        [this](const std::string& line) { lines.push_back(line); });
  }

  // A module served by the fake server as `file`, packed from `text`.
  CatalogModule serve(const std::string& id, const std::string& text, const std::string& installName,
                      const std::string& file = "") {
    const std::string packed = gzipBytes(text);
    CatalogModule module = moduleFor(id, packed, installName);
    // A separate file name lets several entries for the same module exist side by side; with equal
    // names a later answer would replace the earlier one on the fake server.
    if (!file.empty()) module.file = file;
    http->respond(kBase + module.file, 200, packed);
    return module;
  }

  // An empty string means that the task succeeded.
  std::string errorOf(Task<void> task) { return test::failureTextOf(loop, std::move(task)); }

  // The cache folder holds no temporary file of a module.
  void expectNoTemporaryFiles() {
    // A missing cache folder also counts as clean. Otherwise names beginning with "module-" are
    // refused, which covers both the downloads and the unpacked files, while other cache content
    // may stay.
    if (!folder.exists("cache")) return;
    for (const std::string& name : folder.list("cache")) {
      EXPECT_FALSE(name.starts_with("module-")) << name;
    }
  }

  TempFolder folder;
  ManualEventLoop loop;
  std::shared_ptr<FakeHttpsClient> http = std::make_shared<FakeHttpsClient>(loop);
  std::vector<std::string> lines;
};

TEST_F(InstallRepositoryTest, InstallsThroughTheCacheAndLeavesNothingBehind) {
  const std::string text = bibleDocument("fr.abc", "fr", "2");
  const CatalogModule module = serve("bible:fr.abc", text, "bible.fr.abc.ormax");
  auto repo = repository();
  EXPECT_EQ(errorOf(repo->installOne(module)), "");
  EXPECT_EQ(folder.read("bibles/bible.fr.abc.ormax"), text);
  struct stat info {};
  ASSERT_EQ(::stat(folder.path("bibles/bible.fr.abc.ormax").c_str(), &info), 0);
  // The mask keeps the permission bits, since st_mode also holds the file type.
  EXPECT_EQ(info.st_mode & 0777, 0644u) << "an installed module is readable like other documents";
  EXPECT_EQ(folder.list("bibles"), std::vector<std::string>{"bible.fr.abc.ormax"});
  expectNoTemporaryFiles();

  ASSERT_EQ(http->requests.size(), 1u);
  const HttpRequest& request = http->requests[0];
  EXPECT_EQ(request.url, kBase + "bible.fr.abc.ormax.gz");
  // The file is gzip already and its digest covers those bytes, so the server is asked not to
  // encode the transfer once more.
  EXPECT_EQ(request.headers, (std::vector<HttpHeader>{{"Accept-Encoding", "identity"}}));
  EXPECT_FALSE(request.timeout) << "a download has no time-out, only a stall limit";
  EXPECT_EQ(request.stall, (HttpStallLimit{1, std::chrono::seconds(60)}));
  // The cap is the catalog size times a factor plus a fixed reserve. By default a module of 1000
  // bytes may take 4000 + 67108864 = 67112864 bytes.
  EXPECT_EQ(request.maxBodyBytes, module.bytes * 4 + (std::int64_t{64} << 20));
  ASSERT_TRUE(request.bodyFile);
  EXPECT_TRUE(request.bodyFile->starts_with(folder.path("cache/module-download-")));
  EXPECT_TRUE(lines.empty());
}

// A program ended in the middle of an install left its files; another
// install of this one still runs and keeps its own.
TEST_F(InstallRepositoryTest, ADownloadSweepsWhatEndedInstallsLeft) {
  folder.write("cache/module-download-1734000000000000-a1B2c3.gz", "half");
  folder.write("cache/module-install-1734000000000000-a1B2c3.ormax", "half");
  // Held in a local variable to the end of the test, so the file still has a living owner while
  // the sweep runs. The two files above have none and are removed.
  const auto running = createModuleTempFile(folder.path("cache"), "module-download-", 1, ".gz", 0600);
  const CatalogModule module = serve("bible:fr.abc", bibleDocument("fr.abc", "fr", "2"), "bible.fr.abc.ormax");
  EXPECT_EQ(errorOf(repository()->installOne(module)), "");
  EXPECT_EQ(folder.list("cache"), std::vector<std::string>{fs::path(running->path()).filename().string()});
}

// An older edition is installed first, and each case then breaks the install at another step.
// Whatever the step, the old file must stay byte for byte and no temporary file may remain.
TEST_F(InstallRepositoryTest, FailuresKeepTheInstalledFileAndRemoveTheTemporaryOnes) {
  const std::string installed = bibleDocument("K", "en", "1");
  folder.write("bibles/bible.k.ormax", installed);
  CatalogModule missing = moduleFor("bible:K", gzipBytes(bibleDocument("K", "en", "2")), "bible.k.ormax");
  // Nothing was registered under this name, so the fake server answers with 404.
  missing.file = "gone.gz";

  CatalogModule badDigest = serve("bible:K", bibleDocument("K", "en", "2"), "bible.k.ormax", "digest.gz");
  // Has the form of a digest but the wrong value, so the comparison fails and not the parsing.
  badDigest.sha256 = std::string(64, 'a');

  // Size and digest are right and the file unpacks, so the type of the document is the first thing
  // to fail.
  CatalogModule wrongType = serve("bible:K", booksDocument(), "bible.k.ormax", "type.gz");

  // The digest is taken from the text "plain" itself, so the check passes and the failure comes
  // from unpacking.
  CatalogModule notGzip = moduleFor("bible:K", "plain", "bible.k.ormax");
  notGzip.file = "plain.gz";
  http->respond(kBase + "plain.gz", 200, "plain");

  CatalogModule tooBig =
      serve("bible:K", bibleDocument("K", "en", "2") + std::string(100000, 'x'), "bible.k.ormax", "big.gz");
  // The entry claims 10 bytes, and the size caps are computed from that claim. The repeated
  // letters pack well, so the file can pass a download cap that its content exceeds.
  tooBig.bytes = 10;

  struct Case {
    const char* label;
    CatalogModule module;
    ModuleInstallLimits limits;
    std::string error;
    // The line expected in the log, or empty when nothing may be logged.
    std::string line;
  };
  // Two kinds of failure appear. The first three give the caller a general text and put the
  // details into the log; the others carry their own text and log nothing. With limits {1, 5000}
  // the cap is 10 * 1 + 5000 = 5010 bytes, which the download meets and the unpacked text of over
  // 100000 bytes does not. With {1, 0} it is 10 bytes, and the download itself is stopped.
  const std::vector<Case> cases = {
      {"404", missing, {}, "ModuleInstallException",
       "Module download failed (404) for bible:K from " + kBase + "gone.gz"},
      {"digest", badDigest, {}, "ModuleInstallException",
       "Module verify failed for bible:K: Checksum mismatch for bible:K: expected sha256 " + std::string(64, 'a') +
           ", got " + sha256Hex(gzipBytes(bibleDocument("K", "en", "2")))},
      {"type", wrongType, {}, "ModuleInstallException",
       "Module ormax type mismatch for bible:K: expected bible, got bible-books"},
      {"not gzip", notGzip, {}, "FormatException: Invalid gzip data: incorrect header check", ""},
      {"unpacks too large", tooBig, {1, 5000, {}}, "FormatException: Unpacked module exceeds 5010 bytes", ""},
      {"downloads too large", tooBig, {1, 0, {}}, "The response is larger than the cap", ""},
  };
  for (const Case& c : cases) {
    lines.clear();
    EXPECT_EQ(errorOf(repository(c.limits)->installOne(c.module)), c.error) << c.label;
    EXPECT_EQ(lines, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << c.label;
    EXPECT_EQ(folder.read("bibles/bible.k.ormax"), installed) << c.label;
    EXPECT_EQ(folder.list("bibles"), std::vector<std::string>{"bible.k.ormax"}) << c.label;
    expectNoTemporaryFiles();
  }
}

TEST_F(InstallRepositoryTest, AnUnsafeBaseEndsBeforeAnythingIsWritten) {
  auto repo = std::make_shared<ModuleInstallRepository>(loop, LumenarDataPath::fromRoot(folder.path()), http,
                                                         ModuleInstallSettings{"http://modules.test/modules/", {}});
  const CatalogModule module = serve("bible:K", bibleDocument("K"), "bible.k.ormax");
  EXPECT_EQ(errorOf(repo->installOne(module)),
            "Module base URL must use HTTPS: http://modules.test/modules/");
  // The address is checked before the cache folder is created, so a refusal leaves no trace on
  // disk.
  EXPECT_FALSE(folder.exists("cache"));
  EXPECT_TRUE(http->requests.empty());
}

TEST_F(InstallRepositoryTest, APlanStopsAtItsFirstFailure) {
  const CatalogModule books = serve("bible-books:fr", booksDocument(), "bible-books.fr.ormax");
  const ModuleCatalogIndex catalog{{books}};
  // The ids are taken in order: the books are installed, the unknown id ends the plan, and the
  // third entry is not reached. That is why one request is expected.
  EXPECT_EQ(errorOf(repository()->installModules(catalog, {"bible-books:fr", "bible:unknown", "bible-books:fr"})),
            "ModuleInstallException");
  EXPECT_EQ(lines, std::vector<std::string>{"Module install: unknown module bible:unknown"});
  EXPECT_TRUE(folder.exists("bibles/bible-books.fr.ormax")) << "what was installed before stays";
  EXPECT_EQ(http->requests.size(), 1u);
}

TEST_F(InstallRepositoryTest, UninstallDeletesFilesAndOnlyThatEditionsCaches) {
  folder.write("bibles/bible.kjv.ormax", bibleDocument("KJV"));
  folder.write("bibles/notes.kjv.ormax", test::notesDocument("KJV"));
  folder.write("bibles/bible.web.ormax", bibleDocument("WEB"));
  const std::string cache = folder.path("cache/search-index");
  // The name comes from the function that names the cache, so the test keeps working when the
  // version in it changes.
  const std::string current = std::filesystem::path(searchIndexCachePath(cache, "KJV")).filename().string();
  // A cache belongs to an edition when its abbreviation is followed by one version part and
  // nothing else. So the current file and KJV.v7.json go, while KJV.v2.v8.json stays because it
  // reads as version 8 of an edition called KJV.v2.
  for (const std::string& name : {current, std::string("KJV.v7.json"), std::string("KJV-old.json"),
                                  std::string("KJV.v2.v8.json"), std::string("KJVx.v8.json"),
                                  std::string("WEB.v8.json")}) {
    folder.write("cache/search-index/" + name, "{}");
  }
  auto repo = repository();
  ModuleUninstallPlan plan;
  plan.idsToDelete = {"bible-notes:KJV", "bible:KJV"};
  plan.purgeBibleAbbrs = {"KJV"};
  EXPECT_EQ(errorOf(repo->uninstallModules(plan)), "");
  EXPECT_EQ(folder.list("bibles"), std::vector<std::string>{"bible.web.ormax"});
  EXPECT_EQ(folder.list("cache/search-index"),
            (std::vector<std::string>{"KJV-old.json", "KJV.v2.v8.json", "KJVx.v8.json", "WEB.v8.json"}));

  ModuleUninstallPlan blocked;
  // A plan with a reason is refused as a whole and the task ends in an error.
  blocked.blockedReason = "last_bible";
  auto result = settleOffLoop(loop, repo->uninstallModules(blocked));
  ASSERT_TRUE(result.hasError());
  try {
    // Rethrown to reach the type and its reason; an exception of another type would leave the test
    // body and fail the test.
    std::rethrow_exception(result.error());
  } catch (const ModuleUninstallBlockedException& error) {
    EXPECT_EQ(error.reason(), "last_bible");
    EXPECT_EQ(std::string(error.what()), "ModuleInstallException");
  }
  // The successful uninstall before it logged nothing, so this is the single line.
  EXPECT_EQ(lines, std::vector<std::string>{"Module uninstall blocked: last_bible"});
}

TEST_F(InstallRepositoryTest, ScanningPutsBackAFileThatACrashLeftAside) {
  // The name a file has while a new one takes its place. There is no bible.k.ormax beside it, so
  // the scan gives it its usual name back before listing. The id found has a capital K although
  // the file name has a small one, so it comes from the document.
  folder.write("bibles/bible.k.ormax.replacing", bibleDocument("K"));
  const LocalModuleInventory inventory = repository()->scanLocal();
  EXPECT_EQ(inventory.ids, std::vector<std::string>{"bible:K"});
  EXPECT_EQ(folder.list("bibles"), std::vector<std::string>{"bible.k.ormax"});
}

}  // namespace
}  // namespace lumenar
