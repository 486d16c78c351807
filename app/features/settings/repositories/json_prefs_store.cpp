/*
 * Keeps preferences as one JSON object in memory and mirrors it to a settings file. The getters
 * answer from memory alone, while each setter and remove changes the map and then rewrites the
 * whole file through persist. A file that exists but cannot be used yields an empty map and is
 * renamed rather than overwritten, either in open or, if that fails, before the first write. peek
 * decodes the same way but leaves the file where it is.
 */
#include "features/settings/repositories/json_prefs_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "core/base/error.h"
#include "features/settings/repositories/atomic_file.h"

namespace lumenar {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Deeper nesting than this in a foreign value would only serve to exhaust the
// stack when the value is written back; such a file counts as broken.
constexpr int kMaxNesting = 256;

// Scans the raw text before parsing. The 257th bracket open at once gives true; siblings do not
// add up, so "[[],[]]" reaches depth 2. Broken syntax is left to the parser.
bool nestsTooDeep(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character; otherwise the quote in "a\"[" would seem to end the string
        // and the bracket after it would count.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Appends to text, which may hold a partial read when the result is false.
bool readWhole(const std::string& file, std::string& text) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came; this is not a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
}

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The width is a minimum: 7 with width 2 gives "07", and a longer number is kept whole. An int
// needs at most 11 characters, so the conversion cannot run out of room.
void appendPadded(std::string& out, int value, int width) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  for (int pad = width - static_cast<int>(end - digits); pad > 0; --pad) out += '0';
  out.append(digits, end);
}

// "<file>.broken-YYYYMMDDTHHMMSSZ"
std::string keptAsideBaseName(const std::string& file, std::chrono::system_clock::time_point now) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::string name = file + ".broken-";
  // tm_year counts from 1900 and tm_mon from 0, so January 2024 arrives as 124 and 0 and is
  // written "202401".
  appendPadded(name, utc.tm_year + 1900, 4);
  appendPadded(name, utc.tm_mon + 1, 2);
  appendPadded(name, utc.tm_mday, 2);
  name += 'T';
  appendPadded(name, utc.tm_hour, 2);
  appendPadded(name, utc.tm_min, 2);
  appendPadded(name, utc.tm_sec, 2);
  name += 'Z';
  return name;
}

// Moves the broken file to the first free name; an older kept file is never
// replaced.
void keepAside(const std::string& file, const std::string& baseName) {
  // Tries the base name, then "-2", "-3" and so on, which separates files set aside within the
  // same second. Errors other than a taken name must leave as exceptions to end the loop.
  for (int n = 1;; ++n) {
    std::string name = n == 1 ? baseName : baseName + "-" + std::to_string(n);
    if (renameIfAbsent(file, name)) return;
  }
}

}  // namespace

JsonPrefsStore::JsonPrefsStore(std::string file, Json map, std::string pendingKeepAside)
    : file_(std::move(file)), map_(std::move(map)), pendingKeepAside_(std::move(pendingKeepAside)) {}

namespace {

// The object a settings file holds, or an empty one; `broken` tells whether
// the file exists but could not be read or holds no JSON object.
Json decodeSettingsFile(const std::string& file, bool& broken) {
  broken = false;
  std::error_code ec;
  // A missing file is a normal first start, not a broken one.
  if (!fs::is_regular_file(file, ec)) return Json::object();
  std::string text;
  broken = !readWhole(file, text);
  // A blank file counts as empty settings and is not set aside.
  if (broken || isBlank(text)) return Json::object();
  // Too deep a text is given the same discarded value that the parser returns for bad syntax, so
  // both fail the object test below. Valid JSON of another kind, such as "[1]", fails it too.
  Json decoded =
      nestsTooDeep(text) ? Json(Json::value_t::discarded) : Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (decoded.is_object()) return decoded;
  broken = true;
  return Json::object();
}

}  // namespace

std::shared_ptr<JsonPrefsStore> JsonPrefsStore::open(const std::string& file,
                                                     std::chrono::system_clock::time_point now) {
  std::string pendingKeepAside;
  bool broken = false;
  Json map = decodeSettingsFile(file, broken);
  if (broken) {
    // The name is fixed now, so a move delayed until the first write still carries the time of
    // opening.
    pendingKeepAside = keptAsideBaseName(file, now);
    try {
      keepAside(file, pendingKeepAside);
      pendingKeepAside.clear();
    } catch (const fs::filesystem_error&) {
      // Tried again before the first write.
    }
  }
  return std::shared_ptr<JsonPrefsStore>(new JsonPrefsStore(file, std::move(map), std::move(pendingKeepAside)));
}

// The result is const, which rules out the setters and remove, and a broken file simply reads as
// empty.
std::shared_ptr<const JsonPrefsStore> JsonPrefsStore::peek(const std::string& file) {
  bool broken = false;
  Json map = decodeSettingsFile(file, broken);
  return std::shared_ptr<const JsonPrefsStore>(new JsonPrefsStore(file, std::move(map), std::string()));
}

// The pointer leads into map_ and must not be kept across set or remove, which can move the
// entries.
const Json* JsonPrefsStore::find(std::string_view key) const {
  auto it = map_.find(std::string(key));
  return it == map_.end() ? nullptr : &*it;
}

// A value of another type reads as absent; nothing is converted.
std::optional<std::string> JsonPrefsStore::getString(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<bool> JsonPrefsStore::getBool(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<std::int64_t> JsonPrefsStore::getInt(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr) return std::nullopt;
  // Comes first because is_number_integer is also true for unsigned values, and those above the
  // signed maximum must give none instead of wrapping.
  if (value->is_number_unsigned()) {
    auto u = value->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value->is_number_integer()) return value->get<std::int64_t>();
  if (value->is_number_float()) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    double rounded = std::round(value->get<double>());
    // 2^63 itself does not fit; every double below it does.
    constexpr double kLimit = 9223372036854775808.0;
    // The lower test is strict because -2^63 itself fits.
    if (!std::isfinite(rounded) || rounded >= kLimit || rounded < -kLimit) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
  }
  return std::nullopt;
}

// Accepts integers as well, so a stored 3 reads as 3.0.
std::optional<double> JsonPrefsStore::getDouble(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

bool JsonPrefsStore::setString(std::string_view key, std::string value) {
  return set(key, Json(std::move(value)));
}

bool JsonPrefsStore::setBool(std::string_view key, bool value) { return set(key, Json(value)); }

bool JsonPrefsStore::setInt(std::string_view key, std::int64_t value) { return set(key, Json(value)); }

bool JsonPrefsStore::setDouble(std::string_view key, double value) {
  // JSON has no form for NaN or infinity; the library would write null, which getDouble reads as
  // absent. The check precedes any change to the map.
  if (!std::isfinite(value)) {
    throw InvalidArgumentError("Invalid argument (value): a preference must be a finite number");
  }
  return set(key, Json(value));
}

// Writes the file even when the key was absent. Failure shows as an exception, not as false.
bool JsonPrefsStore::remove(std::string_view key) {
  map_.erase(std::string(key));
  persist();
  return true;
}

bool JsonPrefsStore::set(std::string_view key, Json value) {
  // An existing key keeps its place and a new one goes to the end, so the file's order stays
  // stable. The map changes before the write: if persist throws, the new value remains in memory.
  map_[std::string(key)] = std::move(value);
  persist();
  return true;
}

std::string JsonPrefsStore::encode() const {
  // Invalid UTF-8 in a stored text must not make every later write fail.
  return map_.dump(2, ' ', false, Json::error_handler_t::replace);
}

void JsonPrefsStore::persist() {
  // The broken file must be moved before the write below replaces it. If keepAside throws, nothing
  // is written and the pending name stays for the next attempt.
  if (!pendingKeepAside_.empty()) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link is set aside too; a file that has
    // since vanished needs no move.
    if (fs::exists(fs::symlink_status(file_, ec))) keepAside(file_, pendingKeepAside_);
    pendingKeepAside_.clear();
  }
  writeFileAtomically(file_, encode());
}

}  // namespace lumenar
