#pragma once

// Finding the data root at start-up and making it ready: the standard folder
// or the folder of the pointer file, the layout folders, and the factory
// content copied when the bibles folder holds no ormax document.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/paths/lumenar_data_path.h"
#include "features/settings/repositories/data_folder_relocation.h"
#include "features/settings/repositories/data_path_pointer.h"
#include "features/settings/repositories/data_root_errors.h"

namespace lumenar {

struct DesktopDataRootResolution {
  std::string folder;
  bool usedSessionFallback = false;
  std::optional<std::string> unavailablePointerLine;

  bool operator==(const DesktopDataRootResolution&) const = default;
};

struct LumenarDataPathResolution {
  LumenarDataPath path;
  bool usedSessionFallback = false;
  std::optional<std::string> unavailablePointerLine;
  // A data-folder move killed in an earlier run, put right by this start.
  std::optional<InterruptedDataFolderMove> interruptedMove;

  bool operator==(const LumenarDataPathResolution&) const = default;
};

// The pointer file's state as start-up found it, for the data-folder settings.
struct DataFolderPointerInfo {
  std::string standardDataPath;
  std::string programFolderPath;
  bool portableMode = false;
  std::optional<std::string> pointerLine;

  bool operator==(const DataFolderPointerInfo&) const = default;
};

// Exists only when this session runs on the standard folder although a
// pointer names another one.
struct DataRootSessionInfo {
  std::string standardPath;
  std::optional<std::string> unavailablePointerLine;

  bool operator==(const DataRootSessionInfo&) const = default;
};

// The factory documents, relative to content/ in the program's resource
// folder (platform/bundle_layout.h), in the order in which they are copied.
inline constexpr std::array<std::string_view, 9> kFactoryContentFiles = {
    "bibles/bible.en.kjv.ormax",
    "bibles/bible.en.web.ormax",
    "bibles/bible-books.en.ormax",
    "bibles/bible-notes.en.web.ormax",
    "bibles/bible.fr.lsg.ormax",
    "bibles/bible-books.fr.ormax",
    "bibles/bible-books.pt.ormax",
    "conf/db.copyprofile.ormax",
    "conf/db.typographicprofile.ormax",
};

// Chooses the data root folder: the pointer file's folder unless forceStandard
// or there is no pointer line, else the standard folder, created when
// missing. Throws DesktopDataRootException (no standard folder) or
// DesktopDataPathUnavailableException (the pointer's folder is unusable).
DesktopDataRootResolution resolveDesktopDataRoot(bool forceStandard, const std::string& programFolder,
                                                 const EnvironmentLookup& env = processEnvironment());

// The folder that resolveDesktopDataRoot(false, ...) will choose, when it is
// there already and holds editions ("bibles" with an ormax document); none
// when the choice would fail, create a folder or copy the factory content
// first. Checks and creates nothing, and throws nothing: a guess made before
// the start-up, for reading ahead.
std::optional<std::string> existingDesktopDataRootWithEditions(const std::string& programFolder,
                                                               const EnvironmentLookup& env = processEnvironment());

// resolveDesktopDataRoot, then what a data-folder move killed in an earlier
// run left is put right (finishInterruptedDataFolderMove), the folders
// bibles, conf, trackers and cache/search-index are created when missing, the temporary files that
// writes killed in an earlier run left there are removed, and the factory
// content is copied when the bibles folder holds no ormax document; a file
// already in the data root is never replaced. Errors of those steps pass
// through as std::filesystem::filesystem_error.
LumenarDataPathResolution resolveLumenarDataPath(bool forceStandard, const std::string& programFolder,
                                                 const EnvironmentLookup& env = processEnvironment());

// Removes the leftover temporary files (temporary_files.h) of the data root
// and of its folders bibles, conf, trackers, cache and cache/search-index:
// every folder in which Lumenar writes documents; and the temporary files of
// module installs (module_temp_files.h) that no running process owns.
void removeLeftoverTemporaryFilesOfDataRoot(const LumenarDataPath& path);

// The program folder, the portable flag, the pointer line read afresh and the
// standard folder; checks and creates nothing.
DataFolderPointerInfo loadDataFolderPointerInfo(const std::string& programFolder,
                                                const EnvironmentLookup& env = processEnvironment());

}  // namespace lumenar
