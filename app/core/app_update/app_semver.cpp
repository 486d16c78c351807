/*
 * Parses version texts into numbers and ranks them by precedence. Two parsers share parseCore:
 * parseSemVer keeps and checks the pre-release identifiers, while parseSemVerCore discards
 * whatever follows the core. A text that does not parse gives an empty optional, which the two
 * functions taking raw texts turn into false or none. No state is kept between calls.
 */
#include "core/app_update/app_semver.h"

#include <charconv>

#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

// Without the mark, find gives npos and substr then returns the whole text.
std::string_view cutAt(std::string_view text, char mark) { return text.substr(0, text.find(mark)); }

// Empty parts are kept, so "1..2" gives "1", "" and "2", and an empty text gives one empty part.
// The callers rely on this to reject doubled or trailing dots. The parts are views into the text
// and must not outlive it.
std::vector<std::string_view> splitAt(std::string_view text, char mark) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(mark, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An integer of at least 0, blanks around it allowed.
std::optional<std::int64_t> parseNonNegative(std::string_view part) {
  std::string_view digits = trimOrmaxText(part);
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  // A minus sign is refused here; from_chars alone would accept it.
  for (char c : digits) {
    if (!isDigit(c)) return std::nullopt;
  }
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large for 64 bits is reported as an error by from_chars, so the whole version
  // fails to parse instead of wrapping.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<SemVerCore> parseCore(std::string_view text) {
  const auto parts = splitAt(text, '.');
  if (parts.size() != 3) return std::nullopt;
  auto major = parseNonNegative(parts[0]);
  auto minor = parseNonNegative(parts[1]);
  auto patch = parseNonNegative(parts[2]);
  if (!major || !minor || !patch) return std::nullopt;
  return SemVerCore{*major, *minor, *patch};
}

bool isIdentifier(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!(isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
  }
  return true;
}

bool isNumeric(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

template <class T>
SemVerComparison order(const T& a, const T& b) {
  if (a < b) return SemVerComparison::older;
  if (b < a) return SemVerComparison::newer;
  return SemVerComparison::equal;
}

// Numbers by value however long: without leading zeros, the longer is larger.
SemVerComparison compareNumbers(std::string_view a, std::string_view b) {
  // For a text of zeros the search gives npos, and min turns that into the full length, so "0" and
  // "00" both become empty and equal. "007" against "10" becomes "7" against "10", and the shorter
  // one is older.
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size()) return order(a.size(), b.size());
  // At equal length, character order of digits is also numeric order, so no conversion that could
  // overflow is needed.
  return order(a, b);
}

SemVerComparison compareIdentifier(std::string_view a, std::string_view b) {
  const bool numericA = isNumeric(a);
  const bool numericB = isNumeric(b);
  if (numericA && numericB) return compareNumbers(a, b);
  if (numericA) return SemVerComparison::older;
  if (numericB) return SemVerComparison::newer;
  return order(a, b);
}

SemVerComparison comparePreRelease(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::size_t shared = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < shared; ++i) {
    const SemVerComparison step = compareIdentifier(a[i], b[i]);
    if (step != SemVerComparison::equal) return step;
  }
  // With all shared identifiers equal, the list lengths decide: "rc" is older than "rc.1".
  return order(a.size(), b.size());
}

}  // namespace

std::optional<AppSemVer> parseSemVer(std::string_view text) {
  const std::string_view trimmed = trimOrmaxText(text);
  if (trimmed.empty()) return std::nullopt;
  // The build part goes before the dash is looked for, otherwise the dash in "1.2.3+a-b" would
  // start a pre-release.
  const std::string_view withoutBuild = cutAt(trimmed, '+');
  // Only the first dash separates; later ones belong to the identifiers, so "1.2.3-rc-1" has the
  // single identifier "rc-1".
  const std::size_t dash = withoutBuild.find('-');
  AppSemVer version;
  if (dash != std::string_view::npos) {
    const std::string_view preRelease = withoutBuild.substr(dash + 1);
    if (preRelease.empty()) return std::nullopt;
    for (std::string_view identifier : splitAt(preRelease, '.')) {
      if (!isIdentifier(identifier)) return std::nullopt;
      version.preRelease.emplace_back(identifier);
    }
  }
  auto core = parseCore(withoutBuild.substr(0, dash));
  if (!core) return std::nullopt;
  version.major = core->major;
  version.minor = core->minor;
  version.patch = core->patch;
  return version;
}

SemVerComparison compareAppSemVer(const AppSemVer& a, const AppSemVer& b) {
  if (a.major != b.major) return order(a.major, b.major);
  if (a.minor != b.minor) return order(a.minor, b.minor);
  if (a.patch != b.patch) return order(a.patch, b.patch);
  // From here the cores are equal, so if just one side is a pre-release, that side is older.
  if (a.isPreRelease() != b.isPreRelease()) {
    return a.isPreRelease() ? SemVerComparison::older : SemVerComparison::newer;
  }
  if (!a.isPreRelease()) return SemVerComparison::equal;
  return comparePreRelease(a.preRelease, b.preRelease);
}

// An installed "1.2.0-rc.1" is older than a remote "1.2.0", so the result is true. A text that
// does not parse also gives false, so callers that must tell this from being up to date have to
// parse first.
bool isRemoteVersionNewer(std::string_view installed, std::string_view remote) {
  auto installedVersion = parseSemVer(installed);
  auto remoteVersion = parseSemVer(remote);
  if (!installedVersion || !remoteVersion || remoteVersion->isPreRelease()) return false;
  return compareAppSemVer(*installedVersion, *remoteVersion) == SemVerComparison::older;
}

std::optional<SemVerCore> parseSemVerCore(std::string_view text) {
  const std::string_view trimmed = trimOrmaxText(text);
  if (trimmed.empty()) return std::nullopt;
  return parseCore(cutAt(cutAt(trimmed, '+'), '-'));
}

std::optional<SemVerComparison> compareSemVerCore(std::string_view text) {
  auto app = parseSemVerCore(kInstalledAppVersion);
  auto other = parseSemVerCore(text);
  if (!app || !other) return std::nullopt;
  if (app->major != other->major) return order(app->major, other->major);
  if (app->minor != other->minor) return order(app->minor, other->minor);
  return order(app->patch, other->patch);
}

}  // namespace lumenar
