#pragma once

// The application's version and semantic-version precedence. A release
// manifest's version counts only as major.minor.patch with optional
// pre-release identifiers; build metadata after "+" is dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar {

// The version built into this application.
inline constexpr std::string_view kInstalledAppVersion = "1.1.2";

struct AppSemVer {
  std::int64_t major = 0;
  std::int64_t minor = 0;
  std::int64_t patch = 0;
  // Empty for a release.
  std::vector<std::string> preRelease;

  bool isPreRelease() const { return !preRelease.empty(); }
  bool operator==(const AppSemVer&) const = default;
};

// The first version relative to the second.
enum class SemVerComparison { older, equal, newer };

// Trimmed; cut at the first "+"; an optional pre-release after the first "-"
// (non-empty identifiers of [0-9A-Za-z-]); a core of exactly three integers of
// at least 0 (blanks around each and leading zeros accepted). None otherwise.
std::optional<AppSemVer> parseSemVer(std::string_view text);

// SemVer precedence: core numbers, then a pre-release below its release,
// then the identifiers one by one (numbers by value, below any other text;
// other texts by character codes; a shorter list first when all agree).
SemVerComparison compareAppSemVer(const AppSemVer& a, const AppSemVer& b);

// True when both parse, the remote version is a release, and the installed
// version is older: a pre-release is never offered, however high.
bool isRemoteVersionNewer(std::string_view installed, std::string_view remote);

struct SemVerCore {
  std::int64_t major = 0;
  std::int64_t minor = 0;
  std::int64_t patch = 0;

  bool operator==(const SemVerCore&) const = default;
};

// Trimmed, cut at the first "+" and then at the first "-": three integers of
// at least 0 separated by "."; none otherwise.
std::optional<SemVerCore> parseSemVerCore(std::string_view text);

// This application's version compared with `text` by their cores (older:
// the application is older); none when `text` does not parse.
std::optional<SemVerComparison> compareSemVerCore(std::string_view text);

}  // namespace lumenar
