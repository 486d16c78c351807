#pragma once

// Where the data root can be: the standard folder (under the home folder, or
// "LumenarData" beside the program folder in portable mode) or a folder named
// in the pointer file "datapath.txt". Plain file-system logic: the program
// folder and the environment are given by the caller.

#include <functional>
#include <optional>
#include <string>

namespace lumenar {

// Reads one environment variable: none when unset, a text (maybe empty) when
// set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process's own environment.
EnvironmentLookup processEnvironment();

// The folder of the running executable, links resolved. Throws
// std::filesystem::filesystem_error when the system cannot tell.
std::string resolveProgramFolder();

// Whether an entry "portable" stands in the program folder and is not a folder
// once links are followed. Its content is not read.
bool isPortableMode(const std::string& programFolder);

// HOME joined with ".local/share/lumenar". Throws DesktopDataRootException
// "HOME is not set." when HOME is unset or empty.
std::string installedDataDirectory(const EnvironmentLookup& env);

// In portable mode "LumenarData" in the parent of the program folder, else
// installedDataDirectory.
std::string standardDataDirectory(bool portableMode, const std::string& programFolder,
                                  const EnvironmentLookup& env);

// "datapath.txt" in the program folder in portable mode, else in the standard
// folder.
std::string dataPathPointerFile(bool portableMode, const std::string& programFolder,
                                const std::string& standardFolder);

// The first line that is not blank, trimmed; none when the file is missing,
// is not a regular file, or holds no such line. Lines end at LF, CR LF or CR.
// Throws FormatException when the file is not UTF-8 text or the line holds a
// NUL character, and std::filesystem::filesystem_error when it cannot be read.
std::optional<std::string> readDataPathPointerLine(const std::string& file);

// Writes the trimmed path and one line feed, creating the file's folder when
// missing; the file is replaced whole.
void writeDataPathPointer(const std::string& file, const std::string& path);

// Removes the pointer file when it exists.
void deleteDataPathPointer(const std::string& file);

// The home folder for "~": HOME when set (even empty), else USERPROFILE.
std::optional<std::string> homeDirectory(const EnvironmentLookup& env);

// Collapses "." and ".." segments and repeated separators and drops a trailing
// separator; touches nothing on disk.
std::string normalizeDataPath(const std::string& path);

// The folder that a pointer line names:
// - "~": the home folder, as it stands;
// - "~/rest": the home folder joined with rest, not normalised;
// - a relative path: portable mode joins it to the program folder and
//   normalises it; installed mode refuses it;
// - an absolute path: normalised.
// Throws DesktopDataRootException "Home directory is not set." or "Relative
// paths are only supported in portable (USB) mode.", and
// std::invalid_argument for a blank line.
std::string resolveDataPathLine(const std::string& line, bool portableMode, const std::string& programFolder,
                                const EnvironmentLookup& env);

// Whether the trimmed line is a relative path other than the "~" forms
// ("~user/x" counts as relative).
bool isRelativeDataPathLine(const std::string& line);

// The form of a chosen folder for the pointer file: its normalised absolute
// path; in portable mode the path relative to the program folder instead,
// led by "./" where it would otherwise read as a "~" form.
std::string formatDataPathForStorage(const std::string& path, bool portableMode,
                                     const std::string& programFolder);

// Whether a stored form, trimmed, is an absolute path (such a path does not
// travel with a removable drive).
bool storedPortablePathIsAbsolute(const std::string& stored);

// Whether the path lies strictly inside the program folder, compared both as
// normalised absolute paths and with links resolved, so that a link cannot
// smuggle the data into the program folder. The program folder itself is
// not inside itself.
bool isPathInsideProgramFolder(const std::string& path, const std::string& programFolder);

// Either the usable folder or the reason why it is not usable.
struct DataPathOpenResult {
  std::optional<std::string> folder;
  std::optional<std::string> reason;

  static DataPathOpenResult opened(std::string folder) { return {std::move(folder), std::nullopt}; }
  static DataPathOpenResult refused(std::string reason) { return {std::nullopt, std::move(reason)}; }
  bool operator==(const DataPathOpenResult&) const = default;
};

// Checks a custom folder and creates it when only it is missing:
// inside the program folder, a file, an existing folder, a missing parent,
// then creation, in this order.
DataPathOpenResult openDataPathDirectory(const std::string& path, const std::string& programFolder);

}  // namespace lumenar
