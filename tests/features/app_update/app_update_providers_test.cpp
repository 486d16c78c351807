/*
 * Runs the update check against a settings file in a temporary folder, a fake HTTPS client and a
 * clock that moves only when a test advances it. Each call of open() acts as one program start: it
 * opens the same settings file again, so consent and the time of the last success carry over,
 * while the request log and the clock stay in the fixture. A typical test serves a manifest, moves
 * the clock, opens a container, takes the start-up step and then compares requests and stored
 * values. The last two tests do without a container and call the manifest client and the dialog
 * and address helpers directly.
 */
#include "features/app_update/providers/app_update_providers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modules/https/https_client_provider.h"
#include "core/modules/module_test_support.h"
#include "features/app_update/models/update_dialog_model.h"
#include "features/app_update/repositories/latest_release_client.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using test::FakeHttpsClient;
using test::settleOffLoop;

const std::string kManifest = "https://download.lumenar.org/latest.json";
constexpr std::int64_t kFirstStartMs = 1'700'000'000'000;

// Members are built in the order of their declaration, so the loop has to stand before the fake
// client that takes it.
class AppUpdateTest : public ::testing::Test {
 protected:
  // The clock override captures the fixture and reads `now` when it is called, so advance() also
  // reaches a container that is already open.
  std::unique_ptr<Container> open() {
    // The member is replaced on each call. After open(), `store` is the object the newest
    // container writes to, and what earlier containers saved has to come back from the file.
    store = JsonPrefsStore::open(folder.path("conf/settings.json"));
    return std::make_unique<Container>(
        loop, std::vector<Override>{
                  overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(store)),
                  overrideWith(httpsClientProvider, std::shared_ptr<HttpsClient>(http)),
                  overrideWith(appUpdateClockProvider, UpdateCheckNow([this] { return now; })),
              });
  }

  void advance(std::chrono::milliseconds by) { now += by; }
  // The version is pasted into the JSON without escaping, so it must hold no quotes or
  // backslashes. A later answer for the same URL takes the place of this one.
  void serveManifest(const std::string& version) {
    http->respond(kManifest, 200, "{\"version\": \"" + version + "\", \"url\": \"https://lumenar.test/get\"}",
                  "application/json");
  }

  // The step is a task that needs the loop, so settleOffLoop brings it to its end before the
  // result is taken.
  AppUpdateStartupStep startupStep(Container& container) {
    return settleOffLoop(loop, container.read(appUpdateCheckProvider)->startupStep()).get();
  }
  // Holds no value after a no, because no check ran; after a yes it holds the outcome of the check
  // that followed.
  std::optional<UpdateCheckOutcome> answer(Container& container, bool yes) {
    return settleOffLoop(loop, container.read(appUpdateCheckProvider)->answerConsent(yes)).get();
  }
  UpdateCheckOutcome checkNow(Container& container) {
    return settleOffLoop(loop, container.read(appUpdateCheckProvider)->checkNow()).get();
  }

  TempFolder folder;
  ManualEventLoop loop;
  std::shared_ptr<FakeHttpsClient> http = std::make_shared<FakeHttpsClient>(loop);
  std::shared_ptr<JsonPrefsStore> store;
  UpdateCheckMoment now{milliseconds(kFirstStartMs)};
};

// Without a stored consent the first start saves the current time as if a check had succeeded, and
// the week counts from there. After 7 * 24 - 1 = 167 hours the step is still quiet; one hour more
// makes 168, exactly seven days, and the question is due, so the limit itself counts as reached.
TEST_F(AppUpdateTest, WithEmptyPreferencesNothingIsSentAndTheQuestionComesAWeekLater) {
  // A newer version is on offer the whole time, so an empty request list shows that nobody asked
  // rather than that nothing was found.
  serveManifest("9.0.0");
  {
    // The inner scope ends this container before the clock moves, which makes the next open() a
    // restart.
    auto container = open();
    EXPECT_EQ(startupStep(*container), AppUpdateStartupStep(AppUpdateStartupQuiet{}));
    EXPECT_TRUE(http->requests.empty());
    EXPECT_EQ(store->getInt("appUpdate.lastCheckSuccessMs"), kFirstStartMs);
    EXPECT_EQ(store->getString("appUpdate.checkConsent"), std::nullopt);
  }
  advance(hours(24 * 7 - 1));
  {
    auto container = open();
    EXPECT_EQ(startupStep(*container), AppUpdateStartupStep(AppUpdateStartupQuiet{}));
  }
  advance(hours(1));
  auto container = open();
  EXPECT_EQ(startupStep(*container), AppUpdateStartupStep(AppUpdateStartupAskConsent{}));
  EXPECT_TRUE(http->requests.empty()) << "asking sends nothing";
}

TEST_F(AppUpdateTest, NoStoresDisabledAndNothingElse) {
  serveManifest("9.0.0");
  auto container = open();
  EXPECT_EQ(answer(*container, false), std::nullopt);
  EXPECT_EQ(store->getString("appUpdate.checkConsent"), "disabled");
  EXPECT_EQ(container->read(appUpdateSettingsProvider).consent, UpdateCheckConsent::disabled);
  // A year is far past the weekly limit, so the stored refusal is what keeps the step quiet, not
  // the date.
  advance(hours(24 * 365));
  EXPECT_EQ(startupStep(*container), AppUpdateStartupStep(AppUpdateStartupQuiet{}));
  EXPECT_TRUE(http->requests.empty()) << "disabled never checks at start-up";

  // Unlike a yes to the question, which checks at once, the switch only stores the consent.
  container->notifier(appUpdateSettingsProvider).setWeeklyCheckEnabled(true);
  EXPECT_EQ(store->getString("appUpdate.checkConsent"), "enabled");
  EXPECT_TRUE(http->requests.empty()) << "turning the switch on does not check";
}

TEST_F(AppUpdateTest, YesStoresEnabledAndChecksAtOnce) {
  serveManifest("1.2.0");
  auto container = open();
  const auto outcome = answer(*container, true);
  EXPECT_EQ(outcome, UpdateCheckOutcome(UpdateCheckNewerAvailable{"1.2.0", "https://lumenar.test/get"}));
  EXPECT_EQ(store->getString("appUpdate.checkConsent"), "enabled");
  ASSERT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(http->requests[0].url, kManifest);
  EXPECT_EQ(http->requests[0].timeout, milliseconds(8000));
  EXPECT_TRUE(http->requests[0].headers.empty());
  // The time is stored although a newer version was found: it marks a check that got an answer,
  // not a program that is up to date.
  EXPECT_EQ(store->getInt("appUpdate.lastCheckSuccessMs"), kFirstStartMs);
}

// The cases form one timeline, so their order matters. The last success lies one second before the
// start. After 167 hours the check is not due; one hour later 168 hours and a second have passed,
// and it runs and is recorded. Exactly 168 hours after that it runs again but gets a 404, so the
// old time stays and the check is still due one millisecond later.
TEST_F(AppUpdateTest, TheWeeklyCheckShowsOnlyANewerVersion) {
  // This store exists only to put the starting values into the file; open() replaces it with a new
  // one that reads them.
  store = JsonPrefsStore::open(folder.path("conf/settings.json"));
  store->setString("appUpdate.checkConsent", "enabled");
  store->setInt("appUpdate.lastCheckSuccessMs", kFirstStartMs - 1000);
  struct Case {
    const char* label;
    // Added to the clock on top of the earlier cases, not counted from the start.
    std::chrono::milliseconds later;
    long status;
    std::string version;
    std::size_t requests;
    AppUpdateStartupStep step;
    // True when the stored success time must move to the current clock value; otherwise it must
    // keep the value it had before the start.
    bool recorded;
  };
  const std::vector<Case> cases = {
      {"not due", hours(24 * 7 - 1), 200, "1.2.0", 0, AppUpdateStartupQuiet{}, false},
      {"due, up to date", hours(1), 200, "1.1.2", 1, AppUpdateStartupQuiet{}, true},
      {"a week later, failing", hours(24 * 7), 404, "", 1, AppUpdateStartupQuiet{}, false},
      {"the next start tries again", milliseconds(1), 200, "1.3.0", 1,
       UpdateCheckNewerAvailable{"1.3.0", "https://lumenar.test/get"}, true},
  };
  for (const Case& c : cases) {
    advance(c.later);
    if (c.status == 200) {
      serveManifest(c.version);
    } else {
      http->respond(kManifest, c.status, "");
    }
    // The fake client is shared by the cases, so the log is emptied to count the requests of this
    // start alone.
    http->requests.clear();
    // Has to be read before open() swaps the store, so that it shows what the previous start left.
    const auto before = store->getInt("appUpdate.lastCheckSuccessMs");
    auto container = open();
    EXPECT_EQ(startupStep(*container), c.step) << c.label;
    EXPECT_EQ(http->requests.size(), c.requests) << c.label;
    const auto after = store->getInt("appUpdate.lastCheckSuccessMs");
    if (c.recorded) {
      EXPECT_EQ(after, updateCheckMomentToMs(now)) << c.label;
    } else {
      EXPECT_EQ(after, before) << c.label;
    }
  }
}

// No consent is stored here, yet the check runs: a manual check does not depend on the weekly one
// being allowed.
TEST_F(AppUpdateTest, AManualCheckReportsEveryOutcome) {
  auto container = open();
  http->respond(kManifest, 404, "");
  EXPECT_EQ(checkNow(*container), UpdateCheckOutcome(UpdateCheckFailed{"Update check failed (404)"}));
  EXPECT_EQ(store->getInt("appUpdate.lastCheckSuccessMs"), std::nullopt) << "a failure records nothing";
  // The text of a transport error becomes the message of the outcome unchanged, without a prefix.
  http->fail(kManifest, std::make_exception_ptr(HttpException(HttpException::Kind::network,
                                                              "HTTPS request failed: Could not resolve host")));
  EXPECT_EQ(checkNow(*container), UpdateCheckOutcome(UpdateCheckFailed{"HTTPS request failed: Could not resolve host"}));
  // The same failure gets a dialog when the flag is true and stays silent when it is false.
  EXPECT_EQ(updateDialogForOutcome(checkNow(*container), true), UpdateDialogKind::failed);
  EXPECT_EQ(updateDialogForOutcome(checkNow(*container), false), UpdateDialogKind::none);
}

// Odd stored values must not stop the settings from loading: an unknown consent word counts as
// unset, and a real number is taken as a time after rounding to the nearest millisecond.
TEST_F(AppUpdateTest, SettingsFromStoredValues) {
  store = JsonPrefsStore::open(folder.path("conf/settings.json"));
  store->setString("appUpdate.checkConsent", "ENABLED");
  store->setDouble("appUpdate.lastCheckSuccessMs", 1234.6);
  auto container = open();
  const AppUpdateSettings settings = container->read(appUpdateSettingsProvider);
  EXPECT_EQ(settings.consent, UpdateCheckConsent::unset) << "a consent in capitals is not one";
  ASSERT_TRUE(settings.lastSuccessfulCheck);
  EXPECT_EQ(updateCheckMomentToMs(*settings.lastSuccessfulCheck), 1235) << "a stored real is rounded";
}

// The service turns each of these failures into an outcome with a message, so callers need no
// exception handling for them.
TEST(ReleaseManifestClient, FailuresWithTheirMessages) {
  ManualEventLoop loop;
  auto http = std::make_shared<FakeHttpsClient>(loop);
  struct Case {
    long status;
    std::string body;
    std::string message;
  };
  // The number 2222E2000000000 is beyond the range of a double, and 100000 opening brackets test
  // very deep nesting. Both sit in fields other than the version, yet the whole manifest is
  // refused with the same message as broken JSON.
  const std::vector<Case> cases = {
      {500, "", "Update check failed (500)"},
      {200, "{", "Invalid update manifest JSON"},
      {200, "{\"version\": \"9.0.0\", \"size\": 2222E2000000000}", "Invalid update manifest JSON"},
      {200, "{\"version\": \"9.0.0\", \"platforms\": " + std::string(100000, '[') + "]}",
       "Invalid update manifest JSON"},
      {200, "[]", "Update manifest must be a JSON object"},
      {200, "{\"version\": 2}", "latest.json: missing or invalid \"version\""},
  };
  for (const Case& c : cases) {
    http->respond(kManifest, c.status, c.body, "application/json");
    UpdateCheckService service(std::make_shared<HttpLatestReleaseClient>(http));
    EXPECT_EQ(settleOffLoop(loop, service.check("1.1.2")).get(), UpdateCheckOutcome(UpdateCheckFailed{c.message}))
        << c.body;
  }
  // The cap is 1 << 20, that is 1048576 bytes.
  EXPECT_EQ(http->requests.back().maxBodyBytes, std::int64_t{1} << 20) << "a manifest is small";
  UpdateCheckService plain(std::make_shared<HttpLatestReleaseClient>(http, "http://download.lumenar.org/latest.json"));
  // Emptied so that the check below proves the plain http address was refused before anything was
  // sent.
  http->requests.clear();
  EXPECT_EQ(settleOffLoop(loop, plain.check("1.1.2")).get(),
            UpdateCheckOutcome(UpdateCheckFailed{"Update manifest URL must use HTTPS: http://download.lumenar.org/latest.json"}));
  EXPECT_TRUE(http->requests.empty());
  EXPECT_EQ(HttpLatestReleaseClient::defaultManifestUrl(), kManifest);
}

TEST(UpdateDialogs, OutcomesAndAddresses) {
  // A newer version is shown even with the flag false; being up to date is worth a dialog only
  // with the flag true.
  EXPECT_EQ(updateDialogForOutcome(UpdateCheckNewerAvailable{"2.0.0", std::nullopt}, false),
            UpdateDialogKind::updateAvailable);
  EXPECT_EQ(updateDialogForOutcome(UpdateCheckUpToDate{}, true), UpdateDialogKind::upToDate);
  EXPECT_EQ(updateDialogForOutcome(UpdateCheckUpToDate{}, false), UpdateDialogKind::none);

  // Surrounding blanks are dropped and scheme and host become lower case; a bare host, as in the
  // next line, gets the path "/".
  EXPECT_EQ(browsableHttpUrl(std::string(" HTTPS://Lumenar.Test/get ")), "https://lumenar.test/get");
  EXPECT_EQ(browsableHttpUrl(std::string("http://lumenar.test")), "http://lumenar.test/");
  // An address needs the scheme http or https and a host. These lack one or the other: blank text,
  // other schemes, a scheme with no host, and relative addresses.
  for (const char* refused : {"", "  ", "ftp://lumenar.test/x", "file:///etc/passwd", "javascript:alert(1)",
                              "mailto:a@b.c", "https://", "lumenar.test/get", "/get"}) {
    EXPECT_EQ(browsableHttpUrl(std::string(refused)), std::nullopt) << refused;
  }
  EXPECT_EQ(browsableHttpUrl(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace lumenar
