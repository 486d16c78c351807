#pragma once

// The data-folder move as the settings page uses it: the apply operations run
// off the loop (they copy and check files), one at a time, and their outcome
// is the cell's state; the relaunch asks the program to start again on the
// new folder.

#include <memory>
#include <optional>
#include <string>

#include "core/state/container.h"
#include "features/settings/repositories/data_folder_relocation.h"
#include "features/settings/providers/platform_clients_provider.h"

namespace lumenar {

struct DataFolderRelocationState {
  // An apply is copying or checking files.
  bool running = false;
  // The outcome of the last apply.
  std::optional<DataFolderApplyResult> result;
  // The error that ended the last apply or relaunch (a file-system error, or
  // a new process that could not be started).
  std::optional<std::string> error;

  bool operator==(const DataFolderRelocationState&) const = default;
};

// Opens a folder in the desktop's file manager (a file address of a folder),
// without waiting for the file manager; `done` tells whether anything could
// be started.
void openFolderInSystemFileManager(UrlLauncherClient& launcher, const std::string& folder,
                                   Reply<bool> done = {});

// The file address of an absolute path, every byte but the unreserved ones
// and "/" percent-encoded.
std::string fileUrlOfPath(const std::string& path);

class DataFolderJobs;

class DataFolderRelocationNotifier : public Notifier<DataFolderRelocationState> {
 public:
  DataFolderRelocationNotifier();
  ~DataFolderRelocationNotifier() override;

  DataFolderRelocationState build() override;

  // From the current data root (lumenarDataPathProvider) to the chosen
  // folder or to the standard folder, with the program folder that start-up
  // found. An apply asked for while one runs fails with a LogicError and
  // changes nothing.
  Task<DataFolderApplyResult> applyCustom(std::string chosenPath, bool move);
  Task<DataFolderApplyResult> applyStandard(bool move);
  // Ends this process once the new one has started; a failure is kept in the
  // state and passed on, and this process goes on.
  Task<void> relaunchLumenar();

 private:
  template <class Work>
  Task<DataFolderApplyResult> runApply(Work work);

  std::unique_ptr<DataFolderJobs> jobs_;
};

inline constexpr auto dataFolderRelocationProvider =
    makeNotifierProvider<DataFolderRelocationNotifier>("dataFolderRelocationProvider");

}  // namespace lumenar
