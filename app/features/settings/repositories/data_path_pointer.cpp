/*
 * Turns the one-line pointer file into a data folder path and back, and decides whether a chosen
 * folder may hold the data. Portable mode, detected by a marker entry in the program folder,
 * decides where the pointer file and the standard folder lie and whether relative lines are
 * accepted. On reading, the first non-blank line is extracted and then resolved against the home
 * or program folder; on writing, a path is first put into its stored form and then written
 * atomically. Nothing is cached: the environment and program folder are passed in by the caller.
 */
#include "features/settings/repositories/data_path_pointer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/base/error.h"
#include "core/ormax/ormax_errors.h"
#include "features/settings/repositories/atomic_file.h"
#include "features/settings/repositories/data_root_errors.h"

namespace lumenar {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPortableMarker = "portable";
constexpr const char* kPortableFolder = "LumenarData";
constexpr const char* kPointerFileName = "datapath.txt";

constexpr const char* kReasonInsideProgramFolder = "The data folder cannot be inside the Lumenar program folder.";
constexpr const char* kReasonIsFile = "The path points to a file, not a folder.";
constexpr const char* kReasonParentMissing =
    "The parent folder does not exist (drive or cloud folder may be offline).";
constexpr const char* kReasonCannotCreate = "Lumenar could not create or open that folder.";

// Byte length of the white-space character that starts at text[i] (the
// Unicode white space, byte order mark included), 0 when there is none.
std::size_t whiteSpaceAt(std::string_view text, std::size_t i) {
  // Bytes past the end read as 0, which fits none of the sequences below, so a multi-byte
  // character cut short by the end of the text counts as no white space.
  auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  unsigned c = byte(i);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  unsigned d = byte(i + 1);
  unsigned e = byte(i + 2);
  if (c == 0xC2 && (d == 0x85 || d == 0xA0)) return 2;
  if (c == 0xE1 && d == 0x9A && e == 0x80) return 3;  // U+1680
  // U+2000 to U+200A, the line and paragraph separators U+2028 and U+2029, and U+202F.
  if (c == 0xE2 && d == 0x80 && ((e >= 0x80 && e <= 0x8A) || e == 0xA8 || e == 0xA9 || e == 0xAF)) return 3;
  if (c == 0xE2 && d == 0x81 && e == 0x9F) return 3;  // U+205F
  if (c == 0xE3 && d == 0x80 && e == 0x80) return 3;  // U+3000
  if (c == 0xEF && d == 0xBB && e == 0xBF) return 3;  // U+FEFF
  return 0;
}

std::string_view trim(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end) {
    std::size_t n = whiteSpaceAt(text, start);
    if (n == 0) break;
    start += n;
  }
  // Going backwards, a character's first byte has to be found before it can be tested. For "a" C2
  // A0, last starts on A0, steps back to C2, the match is 2 bytes long and ends exactly at end, so
  // only "a" remains. When last + n differs from end, stray continuation bytes follow the white
  // space and trimming stops.
  while (end > start) {
    std::size_t last = end - 1;
    while (last > start && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    std::size_t n = whiteSpaceAt(text, last);
    if (n == 0 || last + n != end) break;
    end = last;
  }
  return text.substr(start, end - start);
}

// Strict check by lead byte: C0 and C1 (overlong forms of ASCII) and F5 upwards (beyond U+10FFFF)
// are refused at once, and so is a continuation byte where a character should start.
bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned c = static_cast<unsigned char>(text[i]);
    std::size_t length;
    unsigned codePoint;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      codePoint = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      codePoint = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      codePoint = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      unsigned next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Refuses what the lead byte alone cannot rule out: overlong forms (E0 80 80 decodes to 0,
    // below 0x800), values past the Unicode range (F4 90 80 80 gives 0x110000) and surrogates (ED
    // A0 80 gives 0xD800).
    if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / name).string();
}

std::string absoluteNormal(const std::string& path) {
  return normalizeDataPath(fs::absolute(path.empty() ? fs::path(".") : fs::path(path)).string());
}

// Compares text only, so both paths must already be absolute and normalized, without a trailing
// slash. The separator test keeps siblings apart: "/opt/app2" starts with "/opt/app" but has "2"
// where a slash must be. The root needs its own case because it already ends in the slash. Equal
// paths are not inside each other.
bool strictlyInside(const std::string& inner, const std::string& outer) {
  if (outer == "/") return inner.size() > 1 && inner.front() == '/';
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
         inner[outer.size()] == '/';
}

std::string readFile(const std::string& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw fs::filesystem_error("cannot open", file, std::error_code(errno, std::generic_category()));
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before the close, which may overwrite errno.
      int error = errno;
      ::close(fd);
      throw fs::filesystem_error("cannot read", file, std::error_code(error, std::generic_category()));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace

// An unset variable gives none, while one set to nothing gives an empty string; callers that need
// a folder test for both.
EnvironmentLookup processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::string resolveProgramFolder() {
  // The kernel's link names the running executable, so the result depends neither on the working
  // directory nor on how the program was started. A link that cannot be read throws.
  return fs::read_symlink("/proc/self/exe").parent_path().string();
}

bool isPortableMode(const std::string& programFolder) {
  std::error_code ec;
  fs::file_status status = fs::status(joinPath(programFolder, kPortableMarker), ec);
  return fs::exists(status) && !fs::is_directory(status);
}

std::string installedDataDirectory(const EnvironmentLookup& env) {
  std::optional<std::string> home = env("HOME");
  // An empty HOME is refused too: joined as it is, it would give a path relative to the working
  // directory.
  if (!home || home->empty()) throw DesktopDataRootException("HOME is not set.");
  return (fs::path(*home) / ".local" / "share" / "lumenar").string();
}

std::string standardDataDirectory(bool portableMode, const std::string& programFolder,
                                  const EnvironmentLookup& env) {
  if (!portableMode) return installedDataDirectory(env);
  // A sibling of the program folder: "/media/usb/App/" gives "/media/usb/LumenarData". Normalizing
  // first matters, since parent_path of a path with a trailing slash only drops the slash and
  // would put the data inside the program folder.
  return joinPath(fs::path(normalizeDataPath(programFolder)).parent_path().string(), kPortableFolder);
}

std::string dataPathPointerFile(bool portableMode, const std::string& programFolder,
                                const std::string& standardFolder) {
  return joinPath(portableMode ? programFolder : standardFolder, kPointerFileName);
}

std::optional<std::string> readDataPathPointerLine(const std::string& file) {
  std::error_code ec;
  // Anything but a regular file (a folder, a pipe that would block) holds no
  // pointer.
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  // A regular file that cannot be opened or read throws, so it is not mistaken for a missing
  // pointer.
  const std::string text = readFile(file);
  if (!isValidUtf8(text)) throw FormatException("The data folder pointer file is not UTF-8 text: " + file);

  std::string_view rest(text);
  while (!rest.empty()) {
    std::size_t lineEnd = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, lineEnd);
    if (lineEnd == std::string_view::npos) {
      rest = {};
    } else {
      bool crlf = rest[lineEnd] == '\r' && lineEnd + 1 < rest.size() && rest[lineEnd + 1] == '\n';
      rest.remove_prefix(lineEnd + (crlf ? 2 : 1));
    }
    std::string_view trimmed = trim(line);
    if (trimmed.empty()) continue;
    // A NUL would cut the path short at every system call.
    if (trimmed.find('\0') != std::string_view::npos) {
      throw FormatException("The data folder pointer file holds a NUL character: " + file);
    }
    // Copied, because the view points into the local text.
    return std::string(trimmed);
  }
  return std::nullopt;
}

void writeDataPathPointer(const std::string& file, const std::string& path) {
  writeFileAtomically(file, std::string(trim(path)) + "\n");
}

void deleteDataPathPointer(const std::string& file) {
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link whose target is gone is still found and
  // removed. A missing file is no error, but a failed removal throws.
  if (fs::exists(fs::symlink_status(file, ec))) fs::remove(file);
}

std::optional<std::string> homeDirectory(const EnvironmentLookup& env) {
  if (std::optional<std::string> home = env("HOME")) return home;
  return env("USERPROFILE");
}

// Purely textual: links are not resolved and the path need not exist. "/data/x/../y/" becomes
// "/data/y", the root keeps its slash, and an empty path becomes ".".
std::string normalizeDataPath(const std::string& path) {
  std::string normal = fs::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal.empty() ? "." : normal;
}

std::string resolveDataPathLine(const std::string& line, bool portableMode, const std::string& programFolder,
                                const EnvironmentLookup& env) {
  const std::string trimmed(trim(line));
  if (trimmed.empty()) throw InvalidArgumentError("Invalid argument (line): must not be blank");

  if (trimmed == "~" || trimmed.starts_with("~/")) {
    std::optional<std::string> home = homeDirectory(env);
    if (!home || home->empty()) throw DesktopDataRootException("Home directory is not set.");
    if (trimmed == "~") return *home;
    // "~//etc" stays under the home folder instead of jumping to /etc.
    std::size_t restStart = trimmed.find_first_not_of('/', 1);
    // Nothing but slashes after the tilde means the home folder itself.
    if (restStart == std::string::npos) return *home;
    std::string rest = trimmed.substr(restStart);
    return home->back() == '/' ? *home + rest : *home + "/" + rest;
  }
  if (isRelativeDataPathLine(trimmed)) {
    if (!portableMode) throw DesktopDataRootException("Relative paths are only supported in portable (USB) mode.");
    // The line may climb out of the program folder: "../LumenarData" with "/media/usb/App" gives
    // "/media/usb/LumenarData".
    return normalizeDataPath(joinPath(programFolder, trimmed));
  }
  return normalizeDataPath(trimmed);
}

// Must agree with the tilde test in resolveDataPathLine. Only "~" and "~/..." mean the home
// folder; a name such as "~data" is an ordinary relative path.
bool isRelativeDataPathLine(const std::string& line) {
  std::string_view trimmed = trim(line);
  if (trimmed == "~" || trimmed.starts_with("~/")) return false;
  return !fs::path(trimmed).is_absolute();
}

std::string formatDataPathForStorage(const std::string& path, bool portableMode,
                                     const std::string& programFolder) {
  const std::string absolute = absoluteNormal(path);
  if (!portableMode) return absolute;
  // Both sides are made absolute first, as a relative form exists only between paths of the same
  // kind. "/media/usb/LumenarData" seen from "/media/usb/App" is stored as "../LumenarData", which
  // still holds when the drive is mounted elsewhere.
  fs::path relative = fs::path(absolute).lexically_relative(absoluteNormal(programFolder));
  if (relative.empty() || relative.is_absolute()) return absolute;
  const std::string stored = normalizeDataPath(relative.string());
  // A folder named "~" in the program folder: the line would read as the
  // home folder.
  return isRelativeDataPathLine(stored) ? stored : "./" + stored;
}

bool storedPortablePathIsAbsolute(const std::string& stored) {
  return fs::path(trim(stored)).is_absolute();
}

// Compares the paths as written first, then with links resolved, which catches a link elsewhere
// that leads into the program folder. weakly_canonical also accepts a path whose last parts do not
// exist yet, as with a folder still to be created.
bool isPathInsideProgramFolder(const std::string& path, const std::string& programFolder) {
  if (strictlyInside(absoluteNormal(path), absoluteNormal(programFolder))) return true;
  std::error_code pathError;
  std::error_code folderError;
  fs::path resolvedPath = fs::weakly_canonical(fs::absolute(path.empty() ? "." : path), pathError);
  fs::path resolvedFolder = fs::weakly_canonical(fs::absolute(programFolder), folderError);
  if (pathError || folderError) return false;
  return strictlyInside(normalizeDataPath(resolvedPath.string()), normalizeDataPath(resolvedFolder.string()));
}

DataPathOpenResult openDataPathDirectory(const std::string& path, const std::string& programFolder) {
  // Comes before anything is created, so a refused path leaves no new folder in the program
  // folder.
  if (isPathInsideProgramFolder(path, programFolder)) return DataPathOpenResult::refused(kReasonInsideProgramFolder);
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) return DataPathOpenResult::opened(path);
  if (fs::exists(status)) return DataPathOpenResult::refused(kReasonIsFile);
  // Without this, create_directories would build the whole missing chain, for instance on the
  // local disk under the mount point of an absent drive. The path is made absolute and normalized
  // so that "data" or a trailing slash still yields the real parent.
  if (!fs::is_directory(fs::path(absoluteNormal(path)).parent_path(), ec)) {
    return DataPathOpenResult::refused(kReasonParentMissing);
  }
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path, ec)) return DataPathOpenResult::refused(kReasonCannotCreate);
  return DataPathOpenResult::opened(path);
}

}  // namespace lumenar
