// Every writer of the program over a data root on a small file system of its
// own. With the disk full, out of inodes or mounted read-only, a change fails
// with the file system's reason as the program reports it, leaves every file
// of the data root byte for byte as it was and no temporary file behind; once
// the fault is lifted the next change is written and reads back. A deletion
// needs no space, so on a full disk it simply works.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/formatting/typographic_profile/typographic_profile_store.h"
#include "core/modules/https/https_client.h"
#include "core/modules/module_test_support.h"
#include "core/ormax/ormax_reader.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/search/cache/index_cache_file.h"
#include "core/search/lumenar_service.h"
#include "core/theme/model/app_icon_hue.h"
#include "faults/data_root_layout.h"
#include "faults/inline_worker.h"
#include "faults/scratch_mount.h"
#include "features/app_shell/fake_window.h"
#include "features/app_shell/providers/apply_app_icon_hue.h"
#include "features/app_shell/providers/window_frame_persistence.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/modules/repositories/module_install_repository.h"
#include "features/settings/cell_test_support.h"
#include "features/settings/repositories/data_path_pointer.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/tracker/providers/tracker_providers.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "platform/window_icon_client.h"
#include "support/local_https_server.h"
#include "support/temp_folder.h"

namespace lumenar::faults {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;

std::string generationText(int generation) { return std::to_string(generation); }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the shared atomic writer throws when the temporary file beside `path`
// cannot be made or filled.
std::string atomicWriteError(Fault fault, const std::string& path) {
  switch (fault) {
    case Fault::fullDisk:
      return "filesystem error: Cannot write file: No space left on device [" + path + "]";
    case Fault::noInodes:
      return "filesystem error: Cannot create file: No space left on device [" + path + "]";
    case Fault::readOnly:
      return "filesystem error: Cannot create file: Read-only file system [" + path + "]";
  }
  return "";
}

// A deletion refused by a read-only file system; on a full disk it works.
std::optional<std::string> deletionError(Fault fault, const std::string& path) {
  if (fault != Fault::readOnly) return std::nullopt;
  return "filesystem error: cannot remove: Read-only file system [" + path + "]";
}

// What follows `prefix` on the line the program printed to stderr; empty when
// it printed nothing.
std::string reportedAfter(const std::string& printed, const std::string& prefix) {
  if (printed.empty()) return "";
  if (!printed.starts_with(prefix)) return "unexpected output: " + printed;
  std::string rest = printed.substr(prefix.size());
  if (!rest.empty() && rest.back() == '\n') rest.pop_back();
  return rest;
}

// One writer of the program, driven as the program drives it.
class Writer {
 public:
  virtual ~Writer() = default;
  // Brings the data root (its layout folders made) to a state with the
  // writer's file in place, written by the writer itself.
  virtual void start(const LumenarDataPath& data) = 0;
  // Change number `generation` (2 and up): "" when it was stored, else the
  // error as the program reports it (an operation's error, a line on stderr).
  virtual std::string change(int generation) = 0;
  // Reads the files back as a next start would and checks that change
  // `generation` is what they hold.
  virtual void expectStored(int generation) = 0;
  // The start of the error of a change under the fault; none when the change
  // needs nothing that the fault takes.
  virtual std::optional<std::string> expectedError(Fault fault) = 0;
};

// A writer of the settings file, through the store that one run opens.
class SettingsFileWriter : public Writer {
 public:
  void start(const LumenarDataPath& data) override {
    file_ = data.settingsFile();
    store_ = JsonPrefsStore::open(file_);
    ASSERT_EQ(change(1), "");
  }
  std::optional<std::string> expectedError(Fault fault) override { return atomicWriteError(fault, file_); }

 protected:
  std::string file_;
  std::shared_ptr<JsonPrefsStore> store_;
};

class SettingsWriter final : public SettingsFileWriter {
 public:
  std::string change(int generation) override {
    try {
      store_->setInt("faults.generation", generation);
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  void expectStored(int generation) override {
    EXPECT_EQ(JsonPrefsStore::open(file_)->getInt("faults.generation"), generation);
  }
};

// The frame saved when the window closes, by the persistence of one session.
class WindowFrameWriter final : public SettingsFileWriter {
 public:
  std::string change(int generation) override {
    window_.bounds = frameOf(generation);
    WindowFramePersistence persistence(loop_, store_, window_.windowManager);
    window_.answerAll();
    ::testing::internal::CaptureStderr();
    window_.raise("close");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    return reportedAfter(printed, "lumenar: the window frame was not saved: ");
  }
  void expectStored(int generation) override {
    const Rect b = frameOf(generation);
    EXPECT_EQ(WindowFrameStore(*JsonPrefsStore::open(file_)).read(),
              (WindowFrameState{b.x, b.y, b.width, b.height, false}));
  }

 private:
  static Rect frameOf(int generation) { return Rect{10.0 * generation, 20, 800, 600}; }

  ManualEventLoop loop_;
  testing::FakeWindow window_;
};

// A profile cell's upsert, as a screen calls it.
template <class Provider, class Profile>
std::string upsertOutcome(ManualEventLoop& loop, Container& container, const Provider& provider, Profile profile) {
  auto result = testing::settle(loop, container.notifier(provider).upsert(std::move(profile)));
  if (result.hasError()) return testing::errorOf(std::move(result));
  return result.get().value_or("");
}

// What differs between the profile lists that the program writes.
struct CopyProfileList {
  static const auto& provider() { return copyProfilesProvider; }
  static std::string file(const LumenarDataPath& data) { return data.copyProfilesFile(); }
  static std::vector<CopyProfile> seeds() { return {builtinDefaultCopyProfile()}; }
  static std::vector<CopyProfile> stored(const std::string& file) { return OrmaxCopyProfiles::fromFile(file).profiles(); }
  static CopyProfile added(int generation) {
    return builtinDefaultCopyProfile().copyWith({.id = "faults", .name = "Faults " + generationText(generation),
                                                 .isDefault = false, .shortcut1 = CopyShortcutChord{}});
  }
};

struct TypographicProfileList {
  static const auto& provider() { return typographicProfilesProvider; }
  static std::string file(const LumenarDataPath& data) { return data.typographicProfilesFile(); }
  static std::vector<TypographicProfile> seeds() { return seedTypographicProfiles(); }
  static std::vector<TypographicProfile> stored(const std::string& file) {
    return OrmaxTypographicProfiles::fromFile(file).profiles();
  }
  static TypographicProfile added(int generation) {
    return seedTypographicProfiles()[0].copyWith(
        {.id = "faults", .name = "Faults " + generationText(generation), .isDefaultForLanguage = false});
  }
};

// A profile list's cell, changed as a screen changes it: one profile added
// to the seeds and then renamed.
template <class List>
class ProfileListWriter final : public Writer {
 public:
  void start(const LumenarDataPath& data) override {
    file_ = List::file(data);
    container_ = std::make_unique<Container>(loop_, std::vector<Override>{overrideWith(lumenarDataPathProvider, data)});
    container_->read(List::provider());
    loop_.drain();
    ASSERT_EQ(change(1), "");
  }
  std::string change(int generation) override {
    return upsertOutcome(loop_, *container_, List::provider(), List::added(generation));
  }
  void expectStored(int generation) override {
    auto expected = List::seeds();
    expected.push_back(List::added(generation));
    EXPECT_EQ(List::stored(file_), expected);
  }
  std::optional<std::string> expectedError(Fault fault) override { return atomicWriteError(fault, file_); }

 private:
  std::string file_;
  ManualEventLoop loop_;
  std::unique_ptr<Container> container_;
};

const TrackerDate kDay{std::chrono::year(2025), std::chrono::month(3), std::chrono::day(9)};

// The trackers cell over the data root, with one tracker made through it.
class TrackerCell {
 protected:
  void open(const LumenarDataPath& data) {
    data_ = data;
    container_ = std::make_unique<Container>(loop_, std::vector<Override>{overrideWith(lumenarDataPathProvider, data)});
    container_->read(trackersProvider);
    loop_.drain();
    auto made = testing::settle(loop_, trackers().upsert(newTrackerDraft(kDay).copyWith({.name = "Plan 1"})));
    ASSERT_FALSE(made.hasError()) << testing::errorOf(std::move(made));
    ASSERT_EQ(list().size(), 1u);
    tracker_ = list()[0];
  }
  TrackersNotifier& trackers() { return container_->notifier(trackersProvider); }
  std::vector<ReadingTracker> list() { return container_->read(trackersProvider).value(); }
  TrackerLoadResult loadedAgain() const { return TrackerRepository(data_).loadAll(); }

  LumenarDataPath data_;
  ManualEventLoop loop_;
  std::unique_ptr<Container> container_;
  ReadingTracker tracker_;
};

class TrackerWriter final : public Writer, TrackerCell {
 public:
  void start(const LumenarDataPath& data) override { open(data); }
  std::string change(int generation) override {
    auto result = testing::settle(loop_, trackers().upsert(tracker_.copyWith({.name = "Plan " + generationText(generation)})));
    if (result.hasError()) return testing::errorOf(std::move(result));
    return result.get().value_or("");
  }
  void expectStored(int generation) override {
    const TrackerLoadResult loaded = loadedAgain();
    EXPECT_TRUE(loaded.issues.empty());
    ASSERT_EQ(loaded.trackers.size(), 1u);
    EXPECT_EQ(loaded.trackers[0].name, "Plan " + generationText(generation));
    EXPECT_EQ(list(), loaded.trackers);
  }
  std::optional<std::string> expectedError(Fault fault) override {
    return atomicWriteError(fault, *tracker_.filePath);
  }
};

class TrackerDeletion final : public Writer, TrackerCell {
 public:
  void start(const LumenarDataPath& data) override { open(data); }
  std::string change(int) override {
    auto result = testing::settle(loop_, trackers().deleteTracker(tracker_.guid));
    if (result.hasError()) return testing::errorOf(std::move(result));
    return result.get().value_or("");
  }
  void expectStored(int) override {
    EXPECT_EQ(loadedAgain(), TrackerLoadResult{});
    EXPECT_TRUE(list().empty());
  }
  std::optional<std::string> expectedError(Fault fault) override {
    return deletionError(fault, *tracker_.filePath);
  }
};

// An edition whose text, and so the fingerprint of its index, changes with
// each generation, under one key, version and verse count.
OrmaxBible indexedEdition(int generation) {
  const std::string text = "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: faults\n  version: \"1\"\n"
                           "---\n1:1:1 In the beginning, take " + generationText(generation) + ".\n"
                           "1:1:2 And the earth was without form.\n";
  return OrmaxBible::fromReader(OrmaxReader::parse(std::string_view(text)));
}

bool holdsIndexCacheOf(const std::string& file, const OrmaxBible& bible) {
  return tryLoadIndexCache("faults", "1", file, static_cast<std::int64_t>(verseInputsFromBible(bible).size()),
                           verseTextFingerprint(bible))
      .has_value();
}

// Each change is a later start on an edition corrected in place, whose
// stale cache file the first search rebuilds.
class SearchIndexCacheWriter final : public Writer {
 public:
  void start(const LumenarDataPath& data) override {
    root_ = data.searchIndexDir();
    ASSERT_EQ(change(1), "");
  }
  std::string change(int generation) override {
    const OrmaxBible& bible = edition(generation);
    LumenarService service(root_, worker_);
    ::testing::internal::CaptureStderr();
    auto index = testing::settle(loop_, service.ensureIndex(bible));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // Whatever happens to the file, the index serves the search.
    if (index.hasError()) return "the build failed: " + testing::errorOf(std::move(index));
    if (!service.isReady("faults")) return "the index is not ready";
    return reportedAfter(printed, "lumenar: the search index cache was not written: ");
  }
  void expectStored(int generation) override {
    EXPECT_TRUE(holdsIndexCacheOf(file(), edition(generation)));
  }
  std::optional<std::string> expectedError(Fault fault) override { return atomicWriteError(fault, file()); }

 private:
  std::string file() const { return searchIndexCachePath(root_, "faults"); }
  const OrmaxBible& edition(int generation) {
    editions_.push_back(indexedEdition(generation));
    return editions_.back();
  }

  std::string root_;
  ManualEventLoop loop_;
  std::shared_ptr<InlineWorker> worker_ = std::make_shared<InlineWorker>(loop_);
  // The service reads the editions it is given for as long as it lives.
  std::deque<OrmaxBible> editions_;
};

// The cache file writer itself, called as the service calls it: its contract
// is to throw the file system's error, nothing else.
class SearchIndexCacheFileWriter final : public Writer {
 public:
  void start(const LumenarDataPath& data) override {
    file_ = searchIndexCachePath(data.searchIndexDir(), "faults");
    ASSERT_EQ(change(1), "");
  }
  std::string change(int generation) override {
    const OrmaxBible bible = indexedEdition(generation);
    const EditionIndex index =
        EditionIndex::build(bible.meta().editionKey(), bible.meta().version, verseInputsFromBible(bible));
    try {
      writeIndexCache(file_, index, verseTextFingerprint(bible));
      return "";
    } catch (const fs::filesystem_error& e) {
      return e.what();
    } catch (const std::exception& e) {
      return std::string("not a file system error: ") + e.what();
    }
  }
  void expectStored(int generation) override { EXPECT_TRUE(holdsIndexCacheOf(file_, indexedEdition(generation))); }
  std::optional<std::string> expectedError(Fault fault) override { return atomicWriteError(fault, file_); }

 private:
  std::string file_;
};

// Modules come from a local HTTPS server through the program's own client,
// so that a download streams into cache/ as it does for a person.
class ModuleServer {
 protected:
  void startServer(const LumenarDataPath& data) {
    data_ = data;
    server_.start();
    http_ = std::make_shared<CurlHttpsClient>(loop_, HttpsClientOptions{server_.work("ca.pem")});
    repository_ = std::make_shared<ModuleInstallRepository>(
        loop_, data, http_, ModuleInstallSettings{server_.url("/modules/"), {}},
        [this](const std::string& line) { lines_.push_back(line); });
  }

  // Serves generation `generation` of the edition and returns its catalog entry.
  CatalogModule offer(int generation) {
    const std::string packed = test::gzipBytes(document(generation));
    server_.put("modules/bible.faults.ormax.gz", packed);
    CatalogModule module;
    module.id = "bible:faults";
    module.kind = ModuleKind::bible;
    module.name = "faults";
    module.version = generationText(generation);
    module.minAppVersion = "1.0.0";
    module.file = "bible.faults.ormax.gz";
    module.installName = "bible.faults.ormax";
    module.bytes = static_cast<std::int64_t>(packed.size());
    module.sha256 = sha256Hex(packed);
    return module;
  }
  // Large enough to need more than the space its download leaves.
  static std::string document(int generation) {
    std::string body;
    for (int verse = 1; verse <= 2000; ++verse) {
      body += "1:1:" + std::to_string(verse) + " Take " + generationText(generation) + " of verse " +
              std::to_string(verse) + ", as it was written.\n";
    }
    return test::bibleDocument("faults", "en", generationText(generation)) + body;
  }
  std::string installed() const { return data_.bibles() + "/bible.faults.ormax"; }
  std::string run(Task<void> task) { return test::failureTextOf(loop_, std::move(task)); }

  LumenarDataPath data_;
  LocalServer server_;
  ManualEventLoop loop_;
  std::shared_ptr<HttpsClient> http_;
  std::shared_ptr<ModuleInstallRepository> repository_;
  std::vector<std::string> lines_;
};

class ModuleInstallWriter final : public Writer, ModuleServer {
 public:
  void start(const LumenarDataPath& data) override {
    ASSERT_NO_FATAL_FAILURE(startServer(data));
    ASSERT_EQ(change(1), "");
  }
  std::string change(int generation) override { return run(repository_->installOne(offer(generation))); }
  void expectStored(int generation) override {
    EXPECT_EQ(readFile(installed()), document(generation));
    const LocalModuleInventory inventory = repository_->scanLocal();
    ASSERT_NE(inventory.find("bible:faults"), nullptr);
    EXPECT_TRUE(lines_.empty()) << lines_[0];
  }
  std::optional<std::string> expectedError(Fault fault) override {
    const std::string download = data_.cache() + "/module-download-";
    switch (fault) {
      case Fault::fullDisk:
        return "filesystem error: cannot write the download file: No space left on device [" + download;
      case Fault::noInodes:
        return "filesystem error: cannot create a temporary module file: No space left on device [" + download;
      case Fault::readOnly:
        return "filesystem error: cannot create a temporary module file: Read-only file system [" + download;
    }
    return std::nullopt;
  }
};

class ModuleUninstall final : public Writer, ModuleServer {
 public:
  void start(const LumenarDataPath& data) override {
    ASSERT_NO_FATAL_FAILURE(startServer(data));
    ASSERT_EQ(run(repository_->installOne(offer(1))), "");
  }
  std::string change(int) override {
    return run(repository_->uninstallModules(ModuleUninstallPlan{{"bible:faults"}, {"faults"}, std::nullopt}));
  }
  void expectStored(int) override {
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_EQ(repository_->scanLocal().find("bible:faults"), nullptr);
  }
  std::optional<std::string> expectedError(Fault fault) override { return deletionError(fault, installed()); }
};

// The window icon's copy in cache/, made again for each change from an image
// that changed in the bundle.
class AppIconCacheWriter final : public Writer {
 public:
  AppIconCacheWriter() : windowIcon_(messenger_) { resetLastAppliedAppIconHueId(); }
  ~AppIconCacheWriter() override { resetLastAppliedAppIconHueId(); }

  void start(const LumenarDataPath& data) override {
    data_ = data;
    ASSERT_EQ(change(1), "");
  }
  std::string change(int generation) override {
    assets_.write(appIconPngAsset(kId), image(generation));
    resetLastAppliedAppIconHueId();
    ::testing::internal::CaptureStderr();
    applyAppIconHue(windowIcon_, assets_.path(), data_, kId).detach();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    const bool asked = !messenger_.sent.empty();
    while (!messenger_.sent.empty()) messenger_.reply(MethodResponse::success());
    const std::string error = reportedAfter(printed, "applyAppIconHue desktop PNG: ");
    if (error.empty() && !asked) return "the icon was never handed to the window";
    if (!error.empty() && asked) return "a copy that failed was handed to the window";
    return error;
  }
  void expectStored(int generation) override {
    EXPECT_EQ(readFile(appIconCachePath(data_, kId)), image(generation));
    EXPECT_EQ(lastAppliedAppIconHueId(), kId);
  }
  std::optional<std::string> expectedError(Fault fault) override {
    return atomicWriteError(fault, appIconCachePath(data_, kId));
  }

 private:
  static constexpr const char* kId = "h120";
  static std::string image(int generation) {
    return std::string("\x89PNG\r\n\x1a\n\0", 9) + "take " + generationText(generation);
  }

  LumenarDataPath data_;
  TempFolder assets_;
  testing::FakeMessenger messenger_;
  WindowIconClient windowIcon_;
};

// The pointer file that names another data folder; in the standard folder.
class DataPathPointerWriter final : public Writer {
 public:
  void start(const LumenarDataPath& data) override {
    file_ = data.root + "/datapath.txt";
    ASSERT_EQ(change(1), "");
  }
  std::string change(int generation) override {
    try {
      writeDataPathPointer(file_, folderOf(generation));
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  void expectStored(int generation) override {
    EXPECT_EQ(readDataPathPointerLine(file_), folderOf(generation));
  }
  std::optional<std::string> expectedError(Fault fault) override { return atomicWriteError(fault, file_); }

 private:
  static std::string folderOf(int generation) { return "/srv/bibles/take-" + generationText(generation); }
  std::string file_;
};

struct WriterCase {
  const char* name;
  std::function<std::unique_ptr<Writer>()> make;
};

void PrintTo(const WriterCase& writer, std::ostream* out) { *out << writer.name; }

template <class W>
WriterCase writerCase(const char* name) {
  return {name, [] { return std::unique_ptr<Writer>(std::make_unique<W>()); }};
}

const WriterCase kWriters[] = {
    writerCase<SettingsWriter>("settings"),
    writerCase<WindowFrameWriter>("windowFrame"),
    writerCase<ProfileListWriter<CopyProfileList>>("copyProfiles"),
    writerCase<ProfileListWriter<TypographicProfileList>>("typographicProfiles"),
    writerCase<TrackerWriter>("tracker"),
    writerCase<TrackerDeletion>("trackerDeletion"),
    writerCase<SearchIndexCacheWriter>("searchIndexCache"),
    writerCase<SearchIndexCacheFileWriter>("searchIndexCacheFile"),
    writerCase<ModuleInstallWriter>("moduleInstall"),
    writerCase<ModuleUninstall>("moduleUninstall"),
    writerCase<AppIconCacheWriter>("appIconCache"),
    writerCase<DataPathPointerWriter>("dataPathPointer"),
};

class WriterUnderFault : public ::testing::TestWithParam<std::tuple<WriterCase, Fault>> {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_MOUNTS();
    disk_ = std::make_unique<ScratchMount>();
    data_ = makeDataRootLayout(disk_->path("data"));
  }

  std::unique_ptr<ScratchMount> disk_;
  LumenarDataPath data_;
};

// What stands in `after` and did not in `before`.
std::vector<std::string> addedNames(const FolderSnapshot& before, const FolderSnapshot& after) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : after) {
    if (!before.contains(name)) names.push_back(name);
  }
  return names;
}

TEST_P(WriterUnderFault, FailsWithTheReasonKeepsEveryFileAndWritesOnceLifted) {
  const auto& [writerCase, fault] = GetParam();
  const std::unique_ptr<Writer> writer = writerCase.make();
  ASSERT_NO_FATAL_FAILURE(writer->start(data_));
  const FolderSnapshot before = snapshotOf(data_.root);

  disk_->apply(fault);
  const std::string error = writer->change(2);
  const std::optional<std::string> expected = writer->expectedError(fault);
  if (!expected) {
    EXPECT_EQ(error, "");
    writer->expectStored(2);
    return;
  }
  EXPECT_THAT(error, StartsWith(*expected));
  const FolderSnapshot during = snapshotOf(data_.root);
  EXPECT_TRUE(during == before) << "the data root changed:\n" << describeDifference(before, during);

  disk_->lift(fault);
  EXPECT_EQ(writer->change(3), "");
  writer->expectStored(3);
  EXPECT_EQ(addedNames(before, snapshotOf(data_.root)), std::vector<std::string>{}) << "left behind";
}

INSTANTIATE_TEST_SUITE_P(, WriterUnderFault,
                         ::testing::Combine(::testing::ValuesIn(kWriters),
                                            ::testing::Values(Fault::fullDisk, Fault::noInodes, Fault::readOnly)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + faultName(std::get<1>(info.param));
                         });

// A disk with room for a module's download but not for the unpacked
// document: the install stops at the unpacking, and the installed edition
// and the cache folder stay as they were.
class UnpackedModuleUnderFault : public ::testing::Test, protected ModuleServer {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_MOUNTS();
    disk_ = std::make_unique<ScratchMount>();
    const LumenarDataPath data = LumenarDataPath::fromRoot(disk_->path("data"));
    for (const std::string& folder : {data.bibles(), data.cache()}) fs::create_directories(folder);
    ASSERT_NO_FATAL_FAILURE(startServer(data));
  }

  std::unique_ptr<ScratchMount> disk_;
};

TEST_F(UnpackedModuleUnderFault, StopsAtTheUnpackingAndKeepsTheInstalledEdition) {
  ASSERT_EQ(run(repository_->installOne(offer(1))), "");
  const FolderSnapshot before = snapshotOf(data_.root);
  const CatalogModule next = offer(2);
  ASSERT_LT(next.bytes, 16 << 10) << "the download must fit in the room left";
  ASSERT_GT(document(2).size(), std::size_t{64} << 10) << "the unpacked document must not";
  disk_->fill(std::size_t{48} << 10);

  EXPECT_THAT(run(repository_->installOne(next)),
              StartsWith("filesystem error: cannot write the unpacked module file: No space left on device [" +
                         data_.cache() + "/module-install-"));
  const FolderSnapshot during = snapshotOf(data_.root);
  EXPECT_TRUE(during == before) << "the data root changed:\n" << describeDifference(before, during);

  disk_->freeSpace();
  EXPECT_EQ(run(repository_->installOne(next)), "");
  EXPECT_EQ(readFile(installed()), document(2));
}

// A profile file that is missing when its cell first loads is seeded with
// the defaults; when that write fails the cell says why, and once the fault
// is lifted the first change seeds and stores.
class ProfileSeedUnderFault : public ::testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_MOUNTS();
    disk_ = std::make_unique<ScratchMount>();
    data_ = LumenarDataPath::fromRoot(disk_->path("data"));
    fs::create_directories(data_.conf());
  }

  std::unique_ptr<ScratchMount> disk_;
  LumenarDataPath data_;
};

template <class List>
void expectSeededByTheFirstChange(Fault fault, ScratchMount& disk, const LumenarDataPath& data) {
  ManualEventLoop loop;
  Container container(loop, {overrideWith(lumenarDataPathProvider, data)});
  disk.apply(fault);
  container.read(List::provider());
  loop.drain();
  EXPECT_EQ(container.read(List::provider()).errorText(), atomicWriteError(fault, List::file(data)));
  EXPECT_EQ(snapshotOf(data.root), (FolderSnapshot{{"conf", "<folder>"}}));

  disk.lift(fault);
  EXPECT_EQ(upsertOutcome(loop, container, List::provider(), List::added(1)), "");
  auto expected = List::seeds();
  expected.push_back(List::added(1));
  EXPECT_EQ(List::stored(List::file(data)), expected);
  fs::remove(List::file(data));
}

TEST_P(ProfileSeedUnderFault, TheFirstChangeAfterTheFaultSeedsTheFile) {
  {
    SCOPED_TRACE("copy profiles");
    expectSeededByTheFirstChange<CopyProfileList>(GetParam(), *disk_, data_);
  }
  {
    SCOPED_TRACE("typographic profiles");
    expectSeededByTheFirstChange<TypographicProfileList>(GetParam(), *disk_, data_);
  }
}

INSTANTIATE_TEST_SUITE_P(, ProfileSeedUnderFault, ::testing::Values(Fault::fullDisk, Fault::noInodes, Fault::readOnly),
                         [](const auto& info) { return std::string(faultName(info.param)); });

}  // namespace
}  // namespace lumenar::faults
