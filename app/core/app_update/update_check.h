#pragma once

// Whether a newer release exists, and when to ask: at start-up at most once a
// week, and only with the user's consent. Nothing is downloaded or installed;
// a newer version is only reported with the page it comes from.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/app_update/latest_release.h"
#include "core/state/task.h"

namespace lumenar {

struct UpdateCheckUpToDate {
  bool operator==(const UpdateCheckUpToDate&) const = default;
};
struct UpdateCheckNewerAvailable {
  std::string version;
  std::optional<std::string> url;
  bool operator==(const UpdateCheckNewerAvailable&) const = default;
};
struct UpdateCheckFailed {
  // English.
  std::string message;
  bool operator==(const UpdateCheckFailed&) const = default;
};
using UpdateCheckOutcome = std::variant<UpdateCheckUpToDate, UpdateCheckNewerAvailable, UpdateCheckFailed>;

enum class UpdateCheckConsent { unset, enabled, disabled };

// What start-up does while the consent is unset.
enum class UnsetConsentStartup {
  stampAndSkip,  // no check has ever been recorded: record now, ask nothing
  skip,          // the last one is less than a week old
  ask,           // ask for consent
};

using UpdateCheckClock = std::chrono::system_clock;
using UpdateCheckMoment = UpdateCheckClock::time_point;

struct AppUpdateSettings {
  UpdateCheckConsent consent = UpdateCheckConsent::unset;
  std::optional<UpdateCheckMoment> lastSuccessfulCheck;

  bool operator==(const AppUpdateSettings&) const = default;
};

inline constexpr std::chrono::microseconds kWeeklyUpdateCheckInterval{604'800'000'000};

// The stored name: "unset", "enabled", "disabled".
std::string_view updateCheckConsentName(UpdateCheckConsent consent);
// The consent of exactly that name; unset for none and any other text.
UpdateCheckConsent updateCheckConsentFromPrefs(const std::optional<std::string>& stored);
// The moment of a stored count of milliseconds since 1970-01-01 UTC; none
// when absent or not above 0.
std::optional<UpdateCheckMoment> lastSuccessfulUpdateCheckFromPrefs(const std::optional<std::int64_t>& stored);
// Whole milliseconds since the epoch, rounded down.
std::int64_t updateCheckMomentToMs(UpdateCheckMoment moment);

// Only with consent: when no check succeeded yet, or a week has passed since
// the last one (a last check in the future is not due).
bool isWeeklyUpdateCheckDue(UpdateCheckConsent consent, const std::optional<UpdateCheckMoment>& last,
                            UpdateCheckMoment now);

UnsetConsentStartup unsetConsentStartup(const std::optional<UpdateCheckMoment>& last, UpdateCheckMoment now);

// One check against the release manifest.
class UpdateCheckService {
 public:
  explicit UpdateCheckService(std::shared_ptr<LatestReleaseClient> client) : client_(std::move(client)) {}

  // Never fails: every failure becomes UpdateCheckFailed with the client's
  // message, "Invalid remote version: <v>", "Invalid installed version: <v>"
  // or the text of any other error.
  Task<UpdateCheckOutcome> check(std::string installedVersion) const;

 private:
  std::shared_ptr<LatestReleaseClient> client_;
};

// The decision of check() once the manifest is in.
UpdateCheckOutcome updateCheckOutcomeFor(const LatestRelease& release, std::string_view installedVersion);

}  // namespace lumenar
