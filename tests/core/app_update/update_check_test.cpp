/*
 * Follows an update check from the manifest to its outcome, and then the rules for when a check is
 * due. A manifest is read into a LatestRelease, resolved for the platform and compared with the
 * installed version; the service test feeds in failing clients to see that errors come out as
 * outcomes. The schedule tests work on fixed moments and stored preference values, so they need
 * neither a clock nor storage.
 */
#include "core/app_update/update_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/modules/module_test_support.h"

namespace lumenar {
namespace {

using nlohmann::json;
using std::chrono::hours;
using std::chrono::milliseconds;

// Returns the message of the FormatException, or an empty text if the manifest was accepted. An
// exception of another type escapes and fails the calling test.
std::string fromJsonFailure(const json& manifest) {
  try {
    LatestRelease::fromJson(manifest);
  } catch (const FormatException& error) {
    return error.message();
  }
  return "";
}

TEST(LatestRelease, ReadsTheManifestAndResolvesLinux) {
  const LatestRelease release = LatestRelease::fromJson(json::parse(R"({
    "version": " 1.2.0 ", "url": " https://example.org/get ",
    "platforms": {"linux": {"url": "https://example.org/linux", "version": " "},
                  "windows": {"version": "9.9.9"}, "mac": "not an object"},
    "other": 1})"));
  EXPECT_EQ(release.version, "1.2.0");
  EXPECT_EQ(release.url, "https://example.org/get");
  // "linux" and "windows" count; "mac" is not an object and is left out without failing the
  // manifest.
  EXPECT_EQ(release.platforms.size(), 2u);
  EXPECT_EQ(release.resolveForPlatform(), (ResolvedRelease{"1.2.0", "https://example.org/linux"}))
      << "a blank override falls back to the top-level version; the url is the override's";

  const LatestRelease overridden =
      LatestRelease::fromJson(json::parse(R"({"version": "1.0.0", "url": 5, "platforms": {"linux": {"version": "2.0.0"}}})"));
  // A top-level url of the wrong type is treated as absent, unlike a version of the wrong type,
  // which fails the manifest below.
  EXPECT_EQ(overridden.resolveForPlatform(), (ResolvedRelease{"2.0.0", std::nullopt}));

  const std::string message = "latest.json: missing or invalid \"version\"";
  // A platform's own version does not make up for a missing top-level one.
  EXPECT_EQ(fromJsonFailure(json::parse(R"({"platforms": {"linux": {"version": "2.0.0"}}})")), message);
  EXPECT_EQ(fromJsonFailure(json::parse(R"({"version": 2})")), message);
  EXPECT_EQ(fromJsonFailure(json::parse(R"({"version": "  "})")), message);
}

TEST(UpdateCheckOutcome, ComparesTheResolvedVersion) {
  struct Case {
    std::string manifest;
    UpdateCheckOutcome outcome;
  };
  // The installed version is 1.1.2 throughout. A version that does not parse is a failure, not "up
  // to date", and the message quotes it. A build suffix stays in the reported version, as in
  // "1.1.3+9".
  const std::vector<Case> cases = {
      {R"({"version": "1.2.0", "url": "https://x/"})", UpdateCheckNewerAvailable{"1.2.0", "https://x/"}},
      {R"({"version": "1.1.2"})", UpdateCheckUpToDate{}},
      {R"({"version": "1.1.1"})", UpdateCheckUpToDate{}},
      {R"({"version": "1.2.0-beta.1"})", UpdateCheckUpToDate{}},
      {R"({"version": "1.1.3+9"})", UpdateCheckNewerAvailable{"1.1.3+9", std::nullopt}},
      {R"({"version": "v1.2.0"})", UpdateCheckFailed{"Invalid remote version: v1.2.0"}},
      {R"({"version": "1.2"})", UpdateCheckFailed{"Invalid remote version: 1.2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(updateCheckOutcomeFor(LatestRelease::fromJson(json::parse(c.manifest)), "1.1.2"), c.outcome) << c.manifest;
  }
  // The remote version is valid here, so the failure can only come from the installed one.
  EXPECT_EQ(updateCheckOutcomeFor(LatestRelease::fromJson(json::parse(R"({"version": "1.2.0"})")), "dev"),
            UpdateCheckOutcome(UpdateCheckFailed{"Invalid installed version: dev"}));
}

// Reports its stored exception through the returned task instead of throwing from the call, and
// can do so repeatedly.
class StubReleaseClient final : public LatestReleaseClient {
 public:
  explicit StubReleaseClient(std::exception_ptr failure) : failure_(std::move(failure)) {}
  Task<LatestRelease> fetchLatestRelease() override { return failedTask<LatestRelease>(failure_); }

 private:
  std::exception_ptr failure_;
};

TEST(UpdateCheckService, EveryFailureBecomesAnOutcome) {
  struct Case {
    std::exception_ptr error;
    std::string message;
  };
  // Only the outer message reaches the outcome: the nested "Unexpected end" of the first case does
  // not appear. The last case shows that a plain standard exception is handled too.
  const std::vector<Case> cases = {
      {std::make_exception_ptr(LatestReleaseClientException(
           "Invalid update manifest JSON", std::make_exception_ptr(FormatException("Unexpected end")))),
       "Invalid update manifest JSON"},
      {std::make_exception_ptr(HttpException(HttpException::Kind::timeout, "The request timed out after 8 seconds")),
       "The request timed out after 8 seconds"},
      {std::make_exception_ptr(std::runtime_error("boom")), "boom"},
  };
  ManualEventLoop loop;
  for (const Case& c : cases) {
    UpdateCheckService service(std::make_shared<StubReleaseClient>(c.error));
    auto outcome = test::settleOffLoop(loop, service.check("1.1.2")).get();
    EXPECT_EQ(outcome, UpdateCheckOutcome(UpdateCheckFailed{c.message}));
  }
}

TEST(UpdateCheckSchedule, ConsentAndTheWeek) {
  const UpdateCheckMoment now = UpdateCheckMoment(milliseconds(1'700'000'000'000));
  // A negative duration gives a moment in the future: ago(-hours(1)) is one hour after now.
  const auto ago = [&](auto duration) { return std::optional<UpdateCheckMoment>(now - duration); };
  // The limit is inclusive: 167 hours after the last check none is due, at 168 hours one is.
  EXPECT_FALSE(isWeeklyUpdateCheckDue(UpdateCheckConsent::enabled, ago(hours(24 * 7 - 1)), now));
  EXPECT_TRUE(isWeeklyUpdateCheckDue(UpdateCheckConsent::enabled, ago(hours(24 * 7)), now));
  EXPECT_TRUE(isWeeklyUpdateCheckDue(UpdateCheckConsent::enabled, std::nullopt, now));
  EXPECT_FALSE(isWeeklyUpdateCheckDue(UpdateCheckConsent::enabled, ago(-hours(1)), now)) << "a last check in the future";
  EXPECT_FALSE(isWeeklyUpdateCheckDue(UpdateCheckConsent::disabled, std::nullopt, now));
  // Without consent no check is due, however old the last one is; unsetConsentStartup decides what
  // happens instead.
  EXPECT_FALSE(isWeeklyUpdateCheckDue(UpdateCheckConsent::unset, ago(hours(24 * 30)), now));

  // With no recorded moment the answer is to stamp and skip, and the question is due only once the
  // recorded moment is 168 hours old. A moment in the future also skips.
  EXPECT_EQ(unsetConsentStartup(std::nullopt, now), UnsetConsentStartup::stampAndSkip);
  EXPECT_EQ(unsetConsentStartup(ago(hours(24 * 7 - 1)), now), UnsetConsentStartup::skip);
  EXPECT_EQ(unsetConsentStartup(ago(-hours(1)), now), UnsetConsentStartup::skip);
  EXPECT_EQ(unsetConsentStartup(ago(hours(24 * 7)), now), UnsetConsentStartup::ask);
}

TEST(UpdateCheckSchedule, PreferenceValues) {
  EXPECT_EQ(updateCheckConsentFromPrefs(std::nullopt), UpdateCheckConsent::unset);
  EXPECT_EQ(updateCheckConsentFromPrefs("enabled"), UpdateCheckConsent::enabled);
  EXPECT_EQ(updateCheckConsentFromPrefs("disabled"), UpdateCheckConsent::disabled);
  // The match is exact, so other spellings and unknown words count as unset, neither as consent
  // nor as refusal.
  EXPECT_EQ(updateCheckConsentFromPrefs("ENABLED"), UpdateCheckConsent::unset);
  EXPECT_EQ(updateCheckConsentFromPrefs("yes"), UpdateCheckConsent::unset);

  EXPECT_EQ(lastSuccessfulUpdateCheckFromPrefs(std::nullopt), std::nullopt);
  // Zero and negative values read as no check at all, so only positive ones may be dereferenced as
  // below.
  EXPECT_EQ(lastSuccessfulUpdateCheckFromPrefs(0), std::nullopt);
  EXPECT_EQ(lastSuccessfulUpdateCheckFromPrefs(-5), std::nullopt);
  EXPECT_EQ(updateCheckMomentToMs(*lastSuccessfulUpdateCheckFromPrefs(1234)), 1234);
  // 1999 microseconds are 1.999 ms, which gives 1 and not 2.
  EXPECT_EQ(updateCheckMomentToMs(UpdateCheckMoment(std::chrono::microseconds(1999))), 1) << "rounded down";
}

}  // namespace
}  // namespace lumenar
