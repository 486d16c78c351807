/*
 * Turns the pointer file and the standard location into one usable data root, then prepares that
 * root for the session. resolveLumenarDataPath runs the start-up sequence: it chooses the root,
 * settles an interrupted move, creates the layout folders, clears leftovers and copies factory
 * content into a root without editions. The choice itself sits in resolveDesktopDataRoot, which
 * reports an unusable pointer folder as its own exception so that the caller can start again with
 * forceStandard. existingDesktopDataRootWithEditions and loadDataFolderPointerInfo walk the same
 * pointer lookup without changing anything on disk.
 */
#include "features/settings/repositories/desktop_data_root.h"

#include <filesystem>
#include <system_error>

#include "core/modules/module_temp_files.h"
#include "core/ormax/temporary_files.h"
#include "features/settings/repositories/atomic_file.h"
#include "platform/bundle_layout.h"

namespace lumenar {

namespace fs = std::filesystem;

namespace {

// Portable mode also tries to create the folder, so this text appears after that attempt has
// failed.
constexpr const char* kPortableRootMissing =
    "Portable mode requires a LumenarData folder next to the Lumenar program folder. Create LumenarData "
    "beside Lumenar (or beside Lumenar.app on macOS) and try again.";
constexpr const char* kStandardRootNotCreated = "Lumenar could not create the data folder: ";
constexpr const char* kUnknownReason = "Unknown error.";

// Every file-system failure ends in ready being false, so callers see one exception type whether
// creation was refused or a plain file stands in the way.
void ensureStandardDataRoot(const std::string& folder, bool portableMode) {
  bool ready = false;
  try {
    std::error_code ec;
    ready = fs::is_directory(folder, ec);
    if (!ready) {
      fs::create_directories(folder);
      // Asked again after creation, because success is judged by what stands on disk.
      ready = fs::is_directory(folder);
    }
  } catch (const fs::filesystem_error&) {
    ready = false;
  }
  if (!ready) {
    throw DesktopDataRootException(portableMode ? std::string(kPortableRootMissing)
                                                : kStandardRootNotCreated + folder);
  }
}

// A link to a folder passes the check and stays as it is. Errors from the creation are not caught
// here.
void ensureFolder(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) fs::create_directories(folder);
}

// Regular files directly in the folder, links not followed, named "*.ormax"
// in lower case.
bool biblesFolderHasAnyOrmax(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  // Throws when the folder cannot be listed; start-up lets that pass, while
  // existingDesktopDataRootWithEditions turns it into none.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // is_regular_file follows links, so linked files need the second test to be left out.
    if (entry.is_regular_file() && !entry.is_symlink() && entry.path().string().ends_with(".ormax")) return true;
  }
  return false;
}

// The numbers 7 and 5 are the lengths of "bibles/" and "conf/". Thus "conf/db.copyprofile.ormax"
// becomes path.conf() + "/db.copyprofile.ormax"; a name with neither prefix goes directly under
// the root.
std::string livePathForFactoryRelative(const LumenarDataPath& path, std::string_view relative) {
  if (relative.starts_with("bibles/")) return path.bibles() + "/" + std::string(relative.substr(7));
  if (relative.starts_with("conf/")) return path.conf() + "/" + std::string(relative.substr(5));
  return path.root + "/" + std::string(relative);
}

void seedFactoryContent(const std::string& programFolder, const LumenarDataPath& path) {
  const std::string factoryRoot = programResourceFolder(programFolder) + "/content";
  std::error_code ec;
  // A program folder without factory content is no error: the start goes on with nothing copied.
  if (!fs::is_directory(factoryRoot, ec)) return;
  for (std::string_view relative : kFactoryContentFiles) {
    const std::string source = factoryRoot + "/" + std::string(relative);
    if (!fs::is_regular_file(source, ec)) continue;
    // Skips whatever already stands at the live path, so a user's file is
    // never overwritten; the copy lands whole or not at all.
    copyFileIfAbsent(source, livePathForFactoryRelative(path, relative));
  }
}

// The folder the pointer file names now: its line resolved, or the standard
// folder without one; none when the line cannot be read or resolved.
std::optional<std::string> folderThePointerNames(const std::string& pointerFile, bool portableMode,
                                                 const std::string& programFolder, const std::string& standardFolder,
                                                 const EnvironmentLookup& env) {
  // Start-up may run on the standard folder because the pointer line is unusable, so a failure
  // here must not stop it.
  try {
    const std::optional<std::string> line = readDataPathPointerLine(pointerFile);
    if (!line) return standardFolder;
    return resolveDataPathLine(*line, portableMode, programFolder, env);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

DesktopDataRootResolution resolveDesktopDataRoot(bool forceStandard, const std::string& programFolder,
                                                 const EnvironmentLookup& env) {
  const bool portableMode = isPortableMode(programFolder);
  const std::string standardFolder = standardDataDirectory(portableMode, programFolder, env);
  // Read even with forceStandard, since the result has to report the line that was passed over.
  // Read errors go to the caller unchanged.
  const std::optional<std::string> pointerLine =
      readDataPathPointerLine(dataPathPointerFile(portableMode, programFolder, standardFolder));

  if (pointerLine && !forceStandard) {
    std::string resolved;
    try {
      resolved = resolveDataPathLine(*pointerLine, portableMode, programFolder, env);
    } catch (const DesktopDataRootException& error) {
      // Resolution failed, so the raw line stands in for the resolved path. The change of type
      // matters: DesktopDataRootException would mean that no start is possible, whereas here the
      // standard folder can still be offered.
      throw DesktopDataPathUnavailableException(*pointerLine, *pointerLine, error.message());
    }
    DataPathOpenResult opened = openDataPathDirectory(resolved, programFolder);
    if (!opened.folder) {
      throw DesktopDataPathUnavailableException(*pointerLine, resolved, opened.reason.value_or(kUnknownReason));
    }
    return DesktopDataRootResolution{*opened.folder, false, std::nullopt};
  }

  ensureStandardDataRoot(standardFolder, portableMode);
  // With forceStandard and the line "/mnt/usb" the result is the standard folder, true and
  // "/mnt/usb". With forceStandard but no pointer line it is false and none, because the standard
  // folder is then the regular choice.
  return DesktopDataRootResolution{standardFolder, forceStandard && pointerLine.has_value(),
                                   forceStandard ? pointerLine : std::nullopt};
}

std::optional<std::string> existingDesktopDataRootWithEditions(const std::string& programFolder,
                                                               const EnvironmentLookup& env) {
  try {
    const bool portableMode = isPortableMode(programFolder);
    const std::string standardFolder = standardDataDirectory(portableMode, programFolder, env);
    const std::optional<std::string> pointerLine =
        readDataPathPointerLine(dataPathPointerFile(portableMode, programFolder, standardFolder));
    const std::string root =
        pointerLine ? resolveDataPathLine(*pointerLine, portableMode, programFolder, env) : standardFolder;
    // Matches the refusal in openDataPathDirectory. The standard folder is not put to this test,
    // just as resolveDesktopDataRoot does not test it.
    if (pointerLine && isPathInsideProgramFolder(root, programFolder)) return std::nullopt;
    if (!biblesFolderHasAnyOrmax(LumenarDataPath::fromRoot(root).bibles())) return std::nullopt;
    return root;
  } catch (...) {
    return std::nullopt;
  }
}

LumenarDataPathResolution resolveLumenarDataPath(bool forceStandard, const std::string& programFolder,
                                                 const EnvironmentLookup& env) {
  DesktopDataRootResolution root = resolveDesktopDataRoot(forceStandard, programFolder, env);
  const bool portableMode = isPortableMode(programFolder);
  const std::string standardFolder = standardDataDirectory(portableMode, programFolder, env);
  const std::string pointerFile = dataPathPointerFile(portableMode, programFolder, standardFolder);
  // Receives both the folder the pointer names and the root in use, as they differ under
  // forceStandard: the pointer may name "/mnt/usb" while the session runs on the standard folder.
  // This runs before any layout folder is created in the root.
  std::optional<InterruptedDataFolderMove> interruptedMove = finishInterruptedDataFolderMove(
      dataFolderMoveMarkerFile(pointerFile),
      folderThePointerNames(pointerFile, portableMode, programFolder, standardFolder, env), root.folder);
  LumenarDataPath path = LumenarDataPath::fromRoot(root.folder);
  // Creating the search index folder also creates the cache folder above it.
  for (const std::string& folder : {path.bibles(), path.conf(), path.trackers(), path.searchIndexDir()}) {
    ensureFolder(folder);
  }
  removeLeftoverTemporaryFilesOfDataRoot(path);
  // The pointer file may stand elsewhere: beside the program, or in the
  // standard folder while the data lives in another one.
  removeLeftoverTemporaryFiles(fs::path(pointerFile).parent_path());
  // The bibles folder alone decides. While it holds one ormax document, a deleted conf document is
  // not copied back; once it holds none, missing conf documents are restored along with the
  // bibles.
  if (!biblesFolderHasAnyOrmax(path.bibles())) seedFactoryContent(programFolder, path);
  return LumenarDataPathResolution{path, root.usedSessionFallback, root.unavailablePointerLine,
                                   std::move(interruptedMove)};
}

void removeLeftoverTemporaryFilesOfDataRoot(const LumenarDataPath& path) {
  for (const std::string& folder :
       {path.root, path.bibles(), path.conf(), path.trackers(), path.cache(), path.searchIndexDir()}) {
    removeLeftoverTemporaryFiles(folder);
  }
  removeLeftoverModuleTempFiles(path.cache());
}

DataFolderPointerInfo loadDataFolderPointerInfo(const std::string& programFolder, const EnvironmentLookup& env) {
  const bool portableMode = isPortableMode(programFolder);
  const std::string standardFolder = standardDataDirectory(portableMode, programFolder, env);
  // The line is handed over unresolved, so one whose folder is unusable still reaches the
  // settings.
  std::optional<std::string> pointerLine =
      readDataPathPointerLine(dataPathPointerFile(portableMode, programFolder, standardFolder));
  return DataFolderPointerInfo{standardFolder, programFolder, portableMode, std::move(pointerLine)};
}

}  // namespace lumenar
