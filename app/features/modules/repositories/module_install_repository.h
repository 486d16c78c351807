#pragma once

// Carries out the module plans on disk. An install downloads the module from
// the download server into a temporary file in cache/ (streamed, with a size
// cap and a stall limit), checks its SHA-256 digest against the catalog,
// unpacks it (gzip, UTF-8, capped), checks that it is a document of the
// module's type, and moves it into bibles/ through a backup, so that an
// installed module is never left half-written. An uninstall deletes the
// plan's files and purges the search-index caches of removed editions.
//
// Temporary files get unique names, stay locked while their install runs
// and are always deleted; before a download, those that installs of a
// program ended in their middle left are swept (module_temp_files.h). All
// file and network work runs off the loop; results come back on it. Only one
// replacement or deletion touches the bibles folder at a time, and a scan
// never sees one half done.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/modules/https/https_client.h"
#include "core/modules/https/worker_threads.h"
#include "core/modules/local_inventory.h"
#include "core/modules/module_catalog.h"
#include "core/modules/module_plans.h"
#include "core/paths/lumenar_data_path.h"
#include "core/state/task.h"

namespace lumenar {

// An install or uninstall failure; the reason went to the debug output
// first. Its text is "ModuleInstallException".
class ModuleInstallException : public RuntimeError {
 public:
  ModuleInstallException() : RuntimeError("ModuleInstallException") {}
};

// An uninstall that its plan forbids, with the plan's code
// (kUninstallBlockedLastBible, ...), so that a screen can say why.
class ModuleUninstallBlockedException : public ModuleInstallException {
 public:
  explicit ModuleUninstallBlockedException(std::string reason) : reason_(std::move(reason)) {}
  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string reason_;
};

struct ModuleInstallLimits {
  // The most bytes downloaded, and the most unpacked, for one module: the
  // catalog's size times `sizeFactor`, plus `headroomBytes`.
  std::int64_t sizeFactor = 4;
  std::int64_t headroomBytes = std::int64_t{64} << 20;
  // A download that moves more slowly than this ends with an error.
  HttpStallLimit stall{};

  std::int64_t capFor(std::int64_t catalogBytes) const;
  bool operator==(const ModuleInstallLimits&) const = default;
};

struct ModuleInstallSettings {
  // The module base URL; the catalog's "file" paths are relative to it.
  std::string baseUri;
  ModuleInstallLimits limits{};

  bool operator==(const ModuleInstallSettings&) const = default;
};

// Where debug lines go: standard error unless a test listens. Loop thread only.
using ModuleDebugLog = std::function<void(const std::string& line)>;
void writeModuleDebugLine(const std::string& line);

class ModuleInstallRepository : public std::enable_shared_from_this<ModuleInstallRepository> {
 public:
  ModuleInstallRepository(EventLoop& loop, LumenarDataPath dataPath, std::shared_ptr<HttpsClient> httpClient,
                          ModuleInstallSettings settings, ModuleDebugLog debugLog = writeModuleDebugLine);
  ModuleInstallRepository(const ModuleInstallRepository&) = delete;
  ModuleInstallRepository& operator=(const ModuleInstallRepository&) = delete;

  const LumenarDataPath& dataPath() const { return dataPath_; }
  const ModuleInstallSettings& settings() const { return settings_; }

  // The inventory of bibles/, after putting right what an interrupted
  // replacement left there. Synchronous; safe on any thread.
  LocalModuleInventory scanLocal() const;
  // The same, off the loop.
  Task<LocalModuleInventory> scanLocalAsync();

  // Installs the ids one after another; the first failure ends the loop and
  // the modules installed before it stay. An id the catalog lacks writes
  // "Module install: unknown module <id>" and fails with
  // ModuleInstallException.
  Task<void> installModules(ModuleCatalogIndex catalog, std::vector<std::string> ids);

  // One module. Writes "Module download failed (<status>) for <id> from
  // <uri>", "Module verify failed for <id>: <mismatch>" or "Module ormax type
  // mismatch for <id>: expected <type>, got <type>" and fails with
  // ModuleInstallException; download, unpacking and parse errors pass
  // unchanged. The previously installed file stays on every failure.
  Task<void> installOne(CatalogModule module);

  // A blocked plan writes "Module uninstall blocked: <reason>" and fails with
  // ModuleUninstallBlockedException. Otherwise deletes each id's file (found
  // by a fresh scan), then purges the caches; a file that cannot be deleted
  // ends it with the file system's error.
  Task<void> uninstallModules(ModuleUninstallPlan plan);

  Task<void> deleteSearchIndexCacheForAbbr(std::string editionKey);
  Task<void> replaceInstalledFile(std::string staged, std::string target);

 private:
  friend struct ModuleInstallSteps;

  LumenarDataPath dataPath_;
  std::shared_ptr<HttpsClient> httpClient_;
  ModuleInstallSettings settings_;
  ModuleDebugLog debugLog_;
  // Held while the bibles folder changes or is scanned.
  std::shared_ptr<std::mutex> biblesMutex_ = std::make_shared<std::mutex>();
  WorkerThreads workers_;
};

}  // namespace lumenar
