// A writer in a child process writes one document after another and is
// killed (SIGKILL) at a random moment; then the file holds the last
// document the child finished or the one it was writing, whole, byte for byte
// as an undisturbed write makes it, and the program loads it (after what the
// next start puts right, which also removes the temporary file that the
// killed write left). Many rounds, each in a new child.

#include "faults/crash_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/modules/installed_file_replace.h"
#include "core/modules/local_inventory.h"
#include "core/ormax/ormax_reader.h"
#include "core/ormax/temporary_files.h"
#include "core/paths/lumenar_data_path.h"
#include "core/search/cache/index_cache_file.h"
#include "core/search/lumenar_service.h"
#include "core/tracker/ormax_tracker.h"
#include "faults/child_process.h"
#include "faults/data_root_layout.h"
#include "faults/inline_worker.h"
#include "features/settings/cell_test_support.h"
#include "features/settings/repositories/desktop_data_root.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/tracker/repositories/tracker_repository.h"
#include "support/temp_folder.h"

namespace lumenar::faults {
namespace {

namespace fs = std::filesystem;

std::string take(int generation) { return "take " + std::to_string(generation); }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One writer: what it writes for a generation, and whether a folder holds
// that generation's document, whole, as the program loads it.
struct CrashCase {
  const char* name;
  // Writes document `generation` into the folder (a data root), as the
  // program does.
  std::function<void(const LumenarDataPath& data, int generation)> write;
  // Whether the data root holds document `generation` and it loads.
  std::function<bool(const LumenarDataPath& data, int generation)> holds;
  // The files that make up the document, relative to the data root.
  std::vector<std::string> files;
};

// Settings with one large value, as a store of one run writes them.
void writeSettings(const LumenarDataPath& data, int generation) {
  std::string text = take(generation) + ":";
  while (text.size() < (std::size_t{2} << 20)) text += " and the words of the settings go on";
  JsonPrefsStore::open(data.settingsFile())->setString("faults.document", text);
}

bool holdsSettings(const LumenarDataPath& data, int generation) {
  if (!fs::is_regular_file(data.settingsFile())) return false;
  const auto value = JsonPrefsStore::open(data.settingsFile())->getString("faults.document");
  return value && value->starts_with(take(generation) + ":");
}

// A copy-profile list of some thousands of rows.
std::vector<CopyProfile> copyProfilesOf(int generation) {
  std::vector<CopyProfile> profiles{builtinDefaultCopyProfile()};
  for (int i = 0; i < 3000; ++i) {
    profiles.push_back(builtinDefaultCopyProfile().copyWith({.id = "p" + std::to_string(i),
                                                             .name = take(generation) + " #" + std::to_string(i),
                                                             .isDefault = false,
                                                             .shortcut1 = CopyShortcutChord{}}));
  }
  return profiles;
}

void writeCopyProfiles(const LumenarDataPath& data, int generation) {
  saveProfileListFile<CopyProfileCodec>(data.copyProfilesFile(), copyProfilesOf(generation));
}

bool holdsCopyProfiles(const LumenarDataPath& data, int generation) {
  try {
    return OrmaxCopyProfiles::fromFile(data.copyProfilesFile()).profiles() == copyProfilesOf(generation);
  } catch (const std::exception&) {
    return false;
  }
}

ReadingTracker trackerOf(const LumenarDataPath& data, int generation) {
  ReadingTracker tracker;
  tracker.guid = "0123456789abcdef";
  tracker.name = take(generation);
  tracker.filePath = data.trackers() + "/" + trackerOrmaxFileName(tracker.guid);
  return tracker;
}

void writeTracker(const LumenarDataPath& data, int generation) {
  TrackerRepository(data).save(trackerOf(data, generation));
}

bool holdsTracker(const LumenarDataPath& data, int generation) {
  try {
    const TrackerLoadResult loaded = TrackerRepository(data).loadAll();
    return loaded.issues.empty() && loaded.trackers.size() == 1 && loaded.trackers[0].name == take(generation);
  } catch (const std::exception&) {
    return false;
  }
}

OrmaxBible editionOf(int generation) {
  std::string text = "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: faults\n  version: \"1\"\n---\n";
  for (int verse = 1; verse <= 3000; ++verse) {
    text += "1:" + std::to_string(1 + verse / 50) + ":" + std::to_string(1 + verse % 50) + " In " + take(generation) +
            " the word number " + std::to_string(verse) + " stood written\n";
  }
  return OrmaxBible::fromReader(OrmaxReader::parse(std::string_view(text)));
}

std::string indexCacheFile(const LumenarDataPath& data) { return searchIndexCachePath(data.searchIndexDir(), "faults"); }

// A later start on an edition corrected in place: its first search rebuilds
// the stale cache file.
void writeSearchIndexCache(const LumenarDataPath& data, int generation) {
  const OrmaxBible bible = editionOf(generation);
  ManualEventLoop loop;
  LumenarService service(data.searchIndexDir(), std::make_shared<InlineWorker>(loop));
  testing::settle(loop, service.ensureIndex(bible)).get();
}

bool holdsSearchIndexCache(const LumenarDataPath& data, int generation) {
  const OrmaxBible bible = editionOf(generation);
  return tryLoadIndexCache("faults", "1", indexCacheFile(data),
                           static_cast<std::int64_t>(verseInputsFromBible(bible).size()),
                           verseTextFingerprint(bible))
      .has_value();
}

std::string moduleDocument(int generation) {
  std::string text = "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: faults\n  version: \"" +
                     std::to_string(generation) + "\"\n---\n";
  while (text.size() < (std::size_t{2} << 20)) text += "1:1:1 " + take(generation) + " of an installed module.\n";
  return text;
}

// An installed module replaced by a newer one: staged whole in cache/ as the
// install unpacks it, then moved into bibles/.
void writeModule(const LumenarDataPath& data, int generation) {
  const std::string staged = data.cache() + "/module-install-" + std::to_string(generation) + ".ormax";
  std::ofstream(staged, std::ios::binary | std::ios::trunc) << moduleDocument(generation);
  replaceInstalledFile(staged, data.bibles() + "/bible.faults.ormax");
}

bool holdsModule(const LumenarDataPath& data, int generation) {
  // What the next scan of the bibles folder puts right first.
  recoverInterruptedReplacements(data.bibles());
  const LocalModuleInventory inventory = LocalModuleInventory::scanDirectory(data.bibles());
  const LocalModuleEntry* entry = inventory.find("bible:faults");
  return entry != nullptr && entry->version == std::to_string(generation) &&
         readFile(entry->path) == moduleDocument(generation);
}

const std::vector<CrashCase>& crashCases() {
  static const std::vector<CrashCase> cases = {
      {"settings", writeSettings, holdsSettings, {"conf/settings.json"}},
      {"copyProfiles", writeCopyProfiles, holdsCopyProfiles, {"conf/db.copyprofile.ormax"}},
      {"tracker", writeTracker, holdsTracker, {"trackers/tracker.0123456789.ormax"}},
      {"searchIndexCache", writeSearchIndexCache, holdsSearchIndexCache, {"cache/search-index/faults.v8.json"}},
      {"moduleReplacement", writeModule, holdsModule, {"bibles/bible.faults.ormax"}},
  };
  return cases;
}

const CrashCase* findCase(const std::string& name) {
  for (const CrashCase& c : crashCases()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}



// A child writing from `first` on, reporting each finished generation as a
// line on the pipe.
struct Child {
  pid_t pid = -1;
  FILE* reports = nullptr;

  Child(const std::string& caseName, const std::string& root, int first) {
    const SpawnedChild child = spawnThisExecutable({kWriteUntilKilled, caseName, root, std::to_string(first)});
    pid = child.pid;
    reports = ::fdopen(child.output, "r");
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (reports) std::fclose(reports);
  }

  // The next finished generation; none once the child is gone.
  std::optional<int> next() {
    char line[32];
    if (std::fgets(line, sizeof line, reports) == nullptr) return std::nullopt;
    return std::atoi(line);
  }

  // Kills the child and returns the last generation it reported.
  int kill(int lastSeen) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    while (auto more = next()) lastSeen = *more;
    return lastSeen;
  }
};

// The files of the data root other than the documents, relative: what a
// killed write left.
std::vector<std::string> strayFiles(const std::string& root, const std::vector<std::string>& documents) {
  std::vector<std::string> stray;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), root).string();
    if (std::find(documents.begin(), documents.end(), relative) == documents.end()) stray.push_back(relative);
  }
  return stray;
}

// The files of the data root with their sizes and first line of body, for a
// failure message.
std::string describeFolder(const std::string& root) {
  std::string out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = readFile(entry.path());
    out += "  " + fs::relative(entry.path(), root).string() + ": " + std::to_string(bytes.size()) + " bytes\n";
  }
  return out;
}

class CrashMidWrite : public ::testing::TestWithParam<std::string> {};

TEST_P(CrashMidWrite, LeavesTheOldOrTheNewDocumentWhole) {
  const CrashCase& crash = *findCase(GetParam());
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  TempFolder folder;
  const LumenarDataPath data = makeDataRootLayout(folder.path("data"));

  constexpr int kRounds = 25;
  int interrupted = 0;
  int next = 1;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Child child(crash.name, data.root, next);
    // A first document, the time the second takes, then a kill within the
    // time of two more.
    ASSERT_TRUE(child.next()) << "the writer ended before its first document";
    const auto started = std::chrono::steady_clock::now();
    const std::optional<int> second = child.next();
    ASSERT_TRUE(second) << "the writer ended before its second document";
    const auto period = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    std::uniform_int_distribution<long long> wait(0, period.count() * 2);
    std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
    const int finished = child.kill(*second);

    const bool old = crash.holds(data, finished);
    const bool fresh = !old && crash.holds(data, finished + 1);
    ASSERT_TRUE(old || fresh) << "neither document " << finished << " nor " << finished + 1 << " is whole:\n"
                              << describeFolder(data.root);
    const int found = old ? finished : finished + 1;
    TempFolder reference;
    const LumenarDataPath undisturbed = makeDataRootLayout(reference.path("data"));
    crash.write(undisturbed, found);
    for (const std::string& file : crash.files) {
      EXPECT_TRUE(readFile(data.root + "/" + file) == readFile(undisturbed.root + "/" + file))
          << file << " differs from an undisturbed write of document " << found;
    }
    if (!strayFiles(data.root, crash.files).empty()) ++interrupted;
    // The next start removes the temporary file that the killed write left.
    removeLeftoverTemporaryFilesOfDataRoot(data);
    for (const std::string& stray : strayFiles(data.root, crash.files)) {
      EXPECT_FALSE(temporarySiblingOwner(fs::path(stray).filename().string())) << stray << " outlived the next start";
      // The module staged by this test itself, not by a writer of the program.
      fs::remove(data.root + "/" + stray);
    }
    next = finished + 2;
  }
  std::printf("%s: %d kills, %d of them in the middle of a write\n", crash.name, kRounds, interrupted);
}

INSTANTIATE_TEST_SUITE_P(, CrashMidWrite,
                         ::testing::Values("settings", "copyProfiles", "tracker", "searchIndexCache",
                                           "moduleReplacement"),
                         [](const auto& info) { return info.param; });

}  // namespace

int writeUntilKilled(int argc, char** argv) {
  if (argc != 5) return 2;
  const CrashCase* crash = findCase(argv[2]);
  if (crash == nullptr) return 2;
  const LumenarDataPath data = LumenarDataPath::fromRoot(argv[3]);
  for (int generation = std::atoi(argv[4]);; ++generation) {
    crash->write(data, generation);
    const std::string line = std::to_string(generation) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
}

}  // namespace lumenar::faults
