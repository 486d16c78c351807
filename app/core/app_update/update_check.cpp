/*
 * Decides whether an update check is due and turns a fetched release into an outcome. Stored
 * preferences are first converted to a consent and a moment, which the two start-up functions
 * weigh against the current time. A check fetches the manifest, resolves it for the platform and
 * compares versions; a failed fetch becomes an UpdateCheckFailed outcome.
 */
#include "core/app_update/update_check.h"

#include <array>

#include "core/app_update/app_semver.h"

namespace lumenar {

namespace {

// The stored names are looked up through this list, so a consent left out of it would be read back
// as unset.
constexpr std::array<UpdateCheckConsent, 3> kConsents = {UpdateCheckConsent::unset, UpdateCheckConsent::enabled,
                                                         UpdateCheckConsent::disabled};

bool weekHasPassed(UpdateCheckMoment last, UpdateCheckMoment now) {
  // Exactly one interval counts as passed. A last check later than now, as after the clock was set
  // back, does not.
  return now >= last && now - last >= kWeeklyUpdateCheckInterval;
}

std::string failureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const LatestReleaseClientException& failure) {
    return failure.message();
  } catch (...) {
    return describeError(error);
  }
}

// The client and the version are taken by value, so the coroutine owns them while the fetch is
// suspended.
Task<UpdateCheckOutcome> runCheck(std::shared_ptr<LatestReleaseClient> client, std::string installed) {
  std::exception_ptr failure;
  std::optional<LatestRelease> release;
  try {
    release = co_await client->fetchLatestRelease();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) co_return UpdateCheckFailed{failureText(failure)};
  co_return updateCheckOutcomeFor(*release, installed);
}

}  // namespace

std::string_view updateCheckConsentName(UpdateCheckConsent consent) {
  switch (consent) {
    case UpdateCheckConsent::unset:
      return "unset";
    case UpdateCheckConsent::enabled:
      return "enabled";
    case UpdateCheckConsent::disabled:
      return "disabled";
  }
  return "unset";
}

UpdateCheckConsent updateCheckConsentFromPrefs(const std::optional<std::string>& stored) {
  if (!stored) return UpdateCheckConsent::unset;
  for (UpdateCheckConsent consent : kConsents) {
    if (updateCheckConsentName(consent) == *stored) return consent;
  }
  return UpdateCheckConsent::unset;
}

std::optional<UpdateCheckMoment> lastSuccessfulUpdateCheckFromPrefs(const std::optional<std::int64_t>& stored) {
  // Zero and negative values count as no check yet.
  if (!stored || *stored <= 0) return std::nullopt;
  return UpdateCheckMoment(std::chrono::duration_cast<UpdateCheckClock::duration>(std::chrono::milliseconds(*stored)));
}

std::int64_t updateCheckMomentToMs(UpdateCheckMoment moment) {
  // Rounds down, so the stored moment is never later than the real one.
  return std::chrono::floor<std::chrono::milliseconds>(moment.time_since_epoch()).count();
}

bool isWeeklyUpdateCheckDue(UpdateCheckConsent consent, const std::optional<UpdateCheckMoment>& last,
                            UpdateCheckMoment now) {
  if (consent != UpdateCheckConsent::enabled) return false;
  return !last || weekHasPassed(*last, now);
}

UnsetConsentStartup unsetConsentStartup(const std::optional<UpdateCheckMoment>& last, UpdateCheckMoment now) {
  // Without an earlier moment there is nothing to measure a week from, so the question is not
  // asked yet.
  if (!last) return UnsetConsentStartup::stampAndSkip;
  return weekHasPassed(*last, now) ? UnsetConsentStartup::ask : UnsetConsentStartup::skip;
}

UpdateCheckOutcome updateCheckOutcomeFor(const LatestRelease& release, std::string_view installedVersion) {
  const ResolvedRelease resolved = release.resolveForPlatform();
  // Both versions are parsed before comparing, because isRemoteVersionNewer answers false for an
  // unreadable one and that would pass as up to date.
  if (!parseSemVer(resolved.version)) return UpdateCheckFailed{"Invalid remote version: " + resolved.version};
  if (!parseSemVer(installedVersion)) {
    return UpdateCheckFailed{"Invalid installed version: " + std::string(installedVersion)};
  }
  if (isRemoteVersionNewer(installedVersion, resolved.version)) {
    return UpdateCheckNewerAvailable{resolved.version, resolved.url};
  }
  return UpdateCheckUpToDate{};
}

Task<UpdateCheckOutcome> UpdateCheckService::check(std::string installedVersion) const {
  return runCheck(client_, std::move(installedVersion));
}

}  // namespace lumenar
