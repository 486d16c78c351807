/*
 * Checks that applying an app icon id copies that id's PNG from an asset folder into the data
 * root's cache folder and sends the copy's path over the window icon channel. Real temporary
 * folders stand on the file side and a fake messenger on the channel side, so each test starts an
 * apply, looks at the files and the pending call, then answers it by hand. The last applied id
 * outlives a single apply and decides whether the next one is skipped, so the fixture resets it
 * around each test. The second half drives the same path from theme changes through a container,
 * with an event loop that must be drained before listeners have run.
 */
#include "features/app_shell/providers/apply_app_icon_hue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/theme/model/app_icon_hue.h"
#include "features/app_shell/providers/app_icon_hue_binding.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/providers/theme_preference_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"
#include "platform/channel_names.h"
#include "platform/fake_messenger.h"
#include "core/base/manual_event_loop.h"

namespace lumenar {
namespace {

using testing::FakeMessenger;

// The checks use rfind(prefix, 0), which can match at position 0 alone, so a result of 0 means the
// output starts with this text.
constexpr const char* kDebugPrefix = "applyAppIconHue desktop PNG: ";

// The bytes of a test image: distinct per id, with bytes that text handling
// would mangle.
std::string imageBytes(const std::string& id) { return std::string("\x89PNG\r\n\x1a\n\0", 9) + id + "\xff\x00\n"; }

// Holds one asset folder, one data folder and the fake channel. The member order matters:
// windowIcon_ is built from messenger_ and dataPath_ from data_, so both sources must be declared
// first.
class ApplyAppIconHueTest : public ::testing::Test {
 protected:
  // The reset is needed because the last applied id is not part of the fixture: an id left by an
  // earlier test in the same process would make an apply of that id send nothing.
  ApplyAppIconHueTest() : windowIcon_(messenger_), dataPath_(LumenarDataPath::fromRoot(data_.path("data"))) {
    resetLastAppliedAppIconHueId();
  }
  ~ApplyAppIconHueTest() override { resetLastAppliedAppIconHueId(); }

  void addAsset(const std::string& id) { assets_.write(appIconPngAsset(id), imageBytes(id)); }
  void addAllAssets() {
    for (std::string_view id : kAppIconIds) addAsset(std::string(id));
  }

  // Starts an apply; the icon calls wait for replyToIcon().
  void apply(const std::string& id) {
    // The callback captures this and may run during a later reply, so the fixture must outlive the
    // apply. A failure sets failed_ for the rest of the test, while settled_ counts every outcome.
    applyAppIconHue(windowIcon_, assets_.path(), dataPath_, id).onSettled([this](TaskResult<void> result) {
      ++settled_;
      if (result.hasError()) failed_ = true;
    });
  }

  // The paths of the setIcon calls sent and not answered yet.
  std::vector<std::string> pendingIconPaths() const {
    // A sent call leaves the messenger's list once it is answered, so this is what still waits.
    // Wrong channels or methods are reported here without stopping the test, and a non-string
    // argument becomes a placeholder that no expected path equals.
    std::vector<std::string> paths;
    for (const auto& sent : messenger_.sent) {
      EXPECT_EQ(sent.channel, kWindowIconChannel);
      const MethodCall call = sent.call();
      EXPECT_EQ(call.method, "setIcon");
      const std::string* path = call.argument.stringValue();
      paths.push_back(path ? *path : "<not a string>");
    }
    return paths;
  }
  void replyToIcon() { messenger_.reply(MethodResponse::success()); }

  // Relative to data_, whose "data" subfolder is the root given to dataPath_; wrap it in
  // data_.path() to compare with a sent path.
  std::string cacheFile(const std::string& id) const { return "data/cache/app-icon-" + id + ".png"; }

  TempFolder assets_;
  TempFolder data_;
  FakeMessenger messenger_;
  WindowIconClient windowIcon_;
  LumenarDataPath dataPath_;
  int settled_ = 0;
  bool failed_ = false;
};

TEST_F(ApplyAppIconHueTest, CopiesTheImageByteForByteAndSendsItsPath) {
  addAsset("h030");
  apply("h030");
  // The copy is made (with the cache folder) before the program is asked.
  EXPECT_EQ(data_.read(cacheFile("h030")), imageBytes("h030"));
  EXPECT_EQ(pendingIconPaths(), std::vector<std::string>{data_.path(cacheFile("h030"))});
  // The id is recorded on the answer, not on sending, so it is still unset while the call waits.
  EXPECT_EQ(lastAppliedAppIconHueId(), std::nullopt);

  replyToIcon();
  EXPECT_EQ(settled_, 1);
  EXPECT_FALSE(failed_);
  EXPECT_EQ(lastAppliedAppIconHueId(), "h030");
  // Listing the whole folder also shows that no temporary or partial file stays beside the copy.
  EXPECT_EQ(data_.list("data/cache"), std::vector<std::string>{"app-icon-h030.png"});
}

TEST_F(ApplyAppIconHueTest, TheSameIdTwiceAppliesOnce) {
  addAllAssets();
  apply("spring");
  replyToIcon();
  apply("spring");
  // The repeated id settles at once without a call, which is why settled_ reaches 2 with no second
  // reply.
  EXPECT_TRUE(messenger_.sent.empty());
  EXPECT_EQ(settled_, 2);

  // Another id applies, and so does the first one when it comes back; the
  // earlier copies stay.
  apply("classic");
  replyToIcon();
  apply("spring");
  // One id is remembered, not a history: classic replaced spring, so spring counts as new again
  // and is sent.
  EXPECT_EQ(pendingIconPaths(), std::vector<std::string>{data_.path(cacheFile("spring"))});
  replyToIcon();
  EXPECT_EQ(lastAppliedAppIconHueId(), "spring");
  EXPECT_EQ(data_.list("data/cache"), (std::vector<std::string>{"app-icon-classic.png", "app-icon-spring.png"}));
}

TEST_F(ApplyAppIconHueTest, AnExistingCopyIsReplaced) {
  addAsset("h090");
  // The old content is longer on purpose: writing over it without truncating would leave its tail
  // behind and the comparison would fail.
  data_.write(cacheFile("h090"), "an older, longer image than the new one");
  apply("h090");
  EXPECT_EQ(data_.read(cacheFile("h090")), imageBytes("h090"));
}

TEST_F(ApplyAppIconHueTest, AProgramThatIgnoresTheCallStillCountsAsApplied) {
  addAllAssets();
  apply("h120");
  // No handler, an error and "not implemented" each still record the id. Every step uses a new id,
  // since repeating one already recorded would send nothing to answer.
  messenger_.replyNoHandler();
  EXPECT_EQ(lastAppliedAppIconHueId(), "h120");
  apply("h150");
  messenger_.reply(MethodResponse::error("bad", "no icon"));
  EXPECT_EQ(lastAppliedAppIconHueId(), "h150");
  apply("h180");
  messenger_.reply(MethodResponse::notImplemented());
  EXPECT_EQ(lastAppliedAppIconHueId(), "h180");
  EXPECT_FALSE(failed_);
}

TEST_F(ApplyAppIconHueTest, AMissingImageWritesNothingAndPrintsOneLine) {
  // A first successful apply gives the failure something to preserve: afterwards the last id must
  // still be h000.
  addAsset("h000");
  apply("h000");
  replyToIcon();

  ::testing::internal::CaptureStderr();
  apply("h060");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.rfind(kDebugPrefix, 0), 0u) << printed;
  EXPECT_NE(printed.find("h060.png"), std::string::npos) << printed;
  // The first newline being the last character means exactly one line. Empty output would pass
  // this check, as both sides would then be npos, so the prefix check above is what rules it out.
  EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
  EXPECT_TRUE(messenger_.sent.empty());
  // The missing image settles without a reply and without an error; the printed line is the sole
  // sign of it.
  EXPECT_EQ(settled_, 2);
  EXPECT_FALSE(failed_);
  EXPECT_FALSE(data_.exists(cacheFile("h060")));
  EXPECT_EQ(lastAppliedAppIconHueId(), "h000");

  // Tried again once the image is there.
  addAsset("h060");
  // The failed attempt left h000 as the last id, so h060 is not skipped as a repeat.
  apply("h060");
  EXPECT_EQ(pendingIconPaths().size(), 1u);
  replyToIcon();
  EXPECT_EQ(lastAppliedAppIconHueId(), "h060");
}

TEST_F(ApplyAppIconHueTest, ADataRootWithoutAWritableCacheWritesNothing) {
  addAllAssets();
  // "cache" is taken by a file, so the folder cannot be made (this holds even
  // for root, whom permission bits do not stop).
  data_.write("data/cache", "not a folder");
  ::testing::internal::CaptureStderr();
  apply("h210");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.rfind(kDebugPrefix, 0), 0u) << printed;
  EXPECT_TRUE(messenger_.sent.empty());
  EXPECT_EQ(data_.read("data/cache"), "not a folder");
  EXPECT_EQ(lastAppliedAppIconHueId(), std::nullopt);

  // The second way to block the cache relies on permission bits, so it runs just where they have
  // an effect.
  if (permissionsAreEnforced()) {
    // The blocking file has to go before the folder loses its write bit, because removing an entry
    // needs write access to the folder that holds it.
    std::filesystem::remove(data_.path("data/cache"));
    std::filesystem::permissions(data_.path("data"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
    ::testing::internal::CaptureStderr();
    apply("h210");
    // The same id is attempted again and reports again, since the first failure was not recorded.
    EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind(kDebugPrefix, 0), 0u);
    EXPECT_EQ(data_.list("data"), std::vector<std::string>{});
    EXPECT_TRUE(messenger_.sent.empty());
  }
}

TEST_F(ApplyAppIconHueTest, AReplyThatDoesNotDecodeIsAFailure) {
  addAllAssets();
  apply("h240");
  ::testing::internal::CaptureStderr();
  // Unlike an error reply, which still decodes and counts as applied, bytes that cannot be decoded
  // leave the id unset. The apply settles without an error all the same.
  messenger_.replyBytes(ByteBuffer{0xFE, 0x01});
  EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind(kDebugPrefix, 0), 0u);
  EXPECT_EQ(lastAppliedAppIconHueId(), std::nullopt);
  EXPECT_EQ(settled_, 1);
  EXPECT_FALSE(failed_);
}

TEST_F(ApplyAppIconHueTest, EveryIconIdHasItsImageInTheBundle) {
  for (std::string_view view : kAppIconIds) {
    const std::string id(view);
    const std::string asset = appIconPngAsset(id);
    // Called directly because apply() reads from the temporary assets, while this loop needs the
    // real bundle. The result is detached, so settled_ does not move.
    applyAppIconHue(windowIcon_, LUMENAR_BUNDLE_DATA_DIR, dataPath_, id).detach();
    // Stops the test here if no call is waiting, as the reply below needs one. The count stays at
    // 1 because each round answers its own call.
    ASSERT_EQ(messenger_.sent.size(), 1u) << id;
    replyToIcon();
    EXPECT_EQ(lastAppliedAppIconHueId(), id);
    const std::string copy = data_.read(cacheFile(id));
    // The 8 bytes are the standard PNG signature, so a placeholder or a text file in the bundle
    // would be noticed.
    EXPECT_EQ(copy.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << id;
    std::ifstream source(std::string(LUMENAR_SOURCE_DIR) + "/" + asset, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string sourceBytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copy, sourceBytes) << id;
  }
  // One file per distinct id, so this number has to change together with kAppIconIds.
  EXPECT_EQ(data_.list("data/cache").size(), 14u);
}

// The binder's logic: a container with the theme choice in real preferences.
class AppIconHueBindingTest : public ApplyAppIconHueTest {
 protected:
  // The container receives a plain pointer to windowIcon_, which belongs to the base class and is
  // therefore destroyed after container_. The settings file sits in conf, apart from the cache
  // folder that the tests inspect.
  AppIconHueBindingTest() {
    addAllAssets();
    std::shared_ptr<PrefsStore> store = JsonPrefsStore::open(data_.path("data/conf/settings.json"));
    container_ = std::make_unique<Container>(
        loop_, std::vector<Override>{overrideWith(prefsStoreProvider, store),
                                     overrideWith(lumenarDataPathProvider, dataPath_),
                                     overrideWith(windowIconClientProvider, &windowIcon_)});
  }
  ThemePreferenceNotifier& theme() { return container_->notifier(themePreferenceProvider); }
  // Lets the listeners run, answers the icon calls, and gives their paths'
  // ids in order.
  std::vector<std::string> settleIcons() {
    // A theme change reaches the binding through the loop, so without this first drain no call
    // would be waiting yet.
    loop_.drain();
    std::vector<std::string> ids;
    while (!messenger_.sent.empty()) {
      std::string path = pendingIconPaths().front();
      const std::string name = std::filesystem::path(path).filename().string();
      // Cuts the 9 characters of "app-icon-" and the 4 of ".png": "app-icon-h300.png" has 17
      // characters, so 4 are kept from position 9, giving "h300".
      ids.push_back(name.substr(9, name.size() - 9 - 4));  // app-icon-<id>.png
      replyToIcon();
      // Draining after each answer lets any work it set off run, so that a follow-up call is
      // picked up by the same loop.
      loop_.drain();
    }
    return ids;
  }

  // Declared before container_, which is built with it, so that the loop is destroyed last.
  ManualEventLoop loop_;
  std::unique_ptr<Container> container_;
};

TEST_F(AppIconHueBindingTest, AppliesOnceAfterTheFirstFrame) {
  theme().setPreset(ThemePresetId::lavender);
  AppIconHueBinding binding(*container_, assets_.path());
  // The preset is already chosen and the loop drained, yet nothing may be sent until the first
  // frame is reported.
  EXPECT_EQ(settleIcons(), std::vector<std::string>{});
  binding.firstFrameDrawn();
  EXPECT_EQ(settleIcons(), std::vector<std::string>{"h300"});
  EXPECT_TRUE(data_.exists(cacheFile("h300")));
}

TEST_F(AppIconHueBindingTest, AppliesOnlyWhenTheIconIdChanges) {
  AppIconHueBinding binding(*container_, assets_.path());
  binding.firstFrameDrawn();
  // No preset was set, so this is the icon of the default theme.
  EXPECT_EQ(settleIcons(), std::vector<std::string>{"spring"});

  // The appearance does not change the icon.
  theme().setAppearance(ThemeAppearance::dark);
  EXPECT_EQ(settleIcons(), std::vector<std::string>{});
  theme().setPreset(ThemePresetId::ink);
  EXPECT_EQ(settleIcons(), std::vector<std::string>{"h240"});
  // Custom accents of hues 151 and 163 share one icon.
  theme().setCustomSeed(HslColor{1.0, 151, 0.6, 0.4}.toColor(), 151);
  EXPECT_EQ(settleIcons(), std::vector<std::string>{"h150"});
  // Hue 163 lies 13 from 150 and 17 from 180, so the id stays h150 although the colour changed,
  // and nothing is sent.
  theme().setCustomSeed(HslColor{1.0, 163, 0.6, 0.4}.toColor(), 163);
  EXPECT_EQ(settleIcons(), std::vector<std::string>{});
  theme().setPreset(ThemePresetId::classic);
  EXPECT_EQ(settleIcons(), std::vector<std::string>{"classic"});
}

TEST_F(AppIconHueBindingTest, AFailedIdIsTriedAgainWhenItComesBack) {
  AppIconHueBinding binding(*container_, assets_.path());
  binding.firstFrameDrawn();
  EXPECT_EQ(settleIcons(), std::vector<std::string>{"spring"});

  // h000 is the icon of the dawn preset, so the change below finds no image to copy.
  std::filesystem::remove(assets_.path(appIconPngAsset("h000")));
  ::testing::internal::CaptureStderr();
  theme().setPreset(ThemePresetId::dawn);
  EXPECT_EQ(settleIcons(), std::vector<std::string>{});
  EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind(kDebugPrefix, 0), 0u);
  EXPECT_EQ(lastAppliedAppIconHueId(), "spring");

  addAsset("h000");
  // Restoring the image sends nothing by itself. Going to harvest and back makes dawn arrive as a
  // change of icon id again.
  theme().setPreset(ThemePresetId::harvest);
  EXPECT_EQ(settleIcons(), std::vector<std::string>{"h060"});
  theme().setPreset(ThemePresetId::dawn);
  EXPECT_EQ(settleIcons(), std::vector<std::string>{"h000"});
}

TEST_F(AppIconHueBindingTest, TheCopyGoesUnderTheCurrentDataRoot) {
  AppIconHueBinding binding(*container_, assets_.path());
  // The root changes after the binding is built but before the first frame, so a path stored at
  // construction would put the copy in the old folder.
  container_->setOverride(lumenarDataPathProvider, LumenarDataPath::fromRoot(data_.path("moved")));
  binding.firstFrameDrawn();
  EXPECT_EQ(settleIcons(), std::vector<std::string>{"spring"});
  EXPECT_TRUE(data_.exists("moved/cache/app-icon-spring.png"));
  EXPECT_FALSE(data_.exists(cacheFile("spring")));
}

}  // namespace
}  // namespace lumenar
