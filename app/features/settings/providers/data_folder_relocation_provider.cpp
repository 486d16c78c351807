/*
 * Runs data-folder moves on worker threads and brings their outcomes back to the event loop, where
 * the notifier's state changes. applyCustom and applyStandard gather the paths on the loop and
 * pass a self-contained closure to runApply, which marks the state as running, waits for
 * DataFolderJobs and stores the result or error. The running flag in that state is what keeps a
 * second apply out. Relaunching and opening a folder go through platform clients instead and need
 * no thread.
 */
#include "features/settings/providers/data_folder_relocation_provider.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/base/error.h"
#include "core/base/event_loop.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "features/settings/providers/data_root_info_providers.h"

namespace lumenar {

// One thread per apply, on plain data (paths); the outcome is handed back on
// the loop. Destroying it waits for a running copy to end, so that no copy is
// cut off half way by the container going.
class DataFolderJobs {
 public:
  explicit DataFolderJobs(EventLoop& loop) : loop_(loop) {}
  // The flag is cleared before joining, so an outcome that a thread posts during the wait is
  // dropped when the loop gets to it. The loop must outlive this object, as the threads post to it
  // until they are joined.
  ~DataFolderJobs() {
    *alive_ = false;
    for (std::thread& t : threads_) {
      if (t.joinable()) t.join();
    }
  }

  template <class F>
  Task<DataFolderApplyResult> run(F fn) {
    Promise<DataFolderApplyResult> promise;
    Task<DataFolderApplyResult> task = promise.task();
    EventLoop* loop = &loop_;
    std::shared_ptr<std::atomic<bool>> alive = alive_;
    // The closure holds the loop and the shared flag but not this object, because the callback it
    // posts may run after the object is gone.
    threads_.emplace_back([loop, alive, promise = std::move(promise), fn = std::move(fn)]() mutable {
      std::optional<DataFolderApplyResult> value;
      std::exception_ptr error;
      // An exception leaving a thread's function would end the process, so it is carried to the
      // loop as a pointer.
      try {
        value = fn();
      } catch (...) {
        error = std::current_exception();
      }
      loop->post([alive, promise = std::move(promise), value = std::move(value), error]() mutable {
        // Checked on the loop, just before delivery: the runApply waiting for this outcome works
        // on a notifier that owns, and goes together with, the jobs object.
        if (!*alive) return;
        if (error) {
          promise.reject(error);
        } else {
          promise.resolve(std::move(*value));
        }
      });
    });
    return task;
  }

 private:
  EventLoop& loop_;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  std::vector<std::thread> threads_;
};

namespace {

std::string programFolderOf(Ref& ref) {
  if (const std::optional<DataFolderPointerInfo> info = ref.read(dataFolderPointerInfoProvider)) {
    return info->programFolderPath;
  }
  return resolveProgramFolder();
}

}  // namespace

std::string fileUrlOfPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~' || byte == '/';
    if (unreserved) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0x0F];
    }
  }
  return url;
}

void openFolderInSystemFileManager(UrlLauncherClient& launcher, const std::string& folder, Reply<bool> done) {
  launcher.launch(fileUrlOfPath(folder), [done = std::move(done)](CallOutcome<bool> outcome) {
    if (done) done(std::move(outcome));
  });
}

// Defined here, where DataFolderJobs is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
DataFolderRelocationNotifier::DataFolderRelocationNotifier() = default;
DataFolderRelocationNotifier::~DataFolderRelocationNotifier() = default;

DataFolderRelocationState DataFolderRelocationNotifier::build() { return {}; }

template <class Work>
Task<DataFolderApplyResult> DataFolderRelocationNotifier::runApply(Work work) {
  // Nothing suspends between this test and the setState below, so two calls on the loop cannot
  // both pass.
  if (state().running) throw LogicError("A data folder move is already running.");
  if (!jobs_) jobs_ = std::make_unique<DataFolderJobs>(ref().loop());
  // Also clears the result and error of the previous apply.
  setState(DataFolderRelocationState{true, std::nullopt, std::nullopt});
  try {
    DataFolderApplyResult result = co_await jobs_->run(std::move(work));
    setState(DataFolderRelocationState{false, result, std::nullopt});
    co_return result;
  } catch (...) {
    // Reached too when the thread cannot be started, so running does not stay true. The error goes
    // both into the state and to the caller.
    setState(DataFolderRelocationState{false, std::nullopt, describeError(std::current_exception())});
    throw;
  }
}

Task<DataFolderApplyResult> DataFolderRelocationNotifier::applyCustom(std::string chosenPath, bool move) {
  // Both paths are read here on the loop and copied into the closure, so the worker never touches
  // ref().
  const std::string current = ref().read(lumenarDataPathProvider).root;
  const std::string programFolder = programFolderOf(ref());
  return runApply([chosenPath = std::move(chosenPath), current, move, programFolder] {
    return applyCustomDataPath(chosenPath, current, move, programFolder);
  });
}

Task<DataFolderApplyResult> DataFolderRelocationNotifier::applyStandard(bool move) {
  const std::string current = ref().read(lumenarDataPathProvider).root;
  const std::string programFolder = programFolderOf(ref());
  return runApply([current, move, programFolder] { return applyStandardDataPath(current, move, programFolder); });
}

Task<void> DataFolderRelocationNotifier::relaunchLumenar() {
  Promise<void> promise;
  Task<void> task = promise.task();
  ref().read(appLifecycleClientProvider)->relaunch([this, promise](CallOutcome<Done> outcome) mutable {
    if (outcome.ok()) {
      promise.resolve();
      return;
    }
    // Starts from the current state so that only the error changes and the last apply's result is
    // kept.
    DataFolderRelocationState next = state();
    next.error = describeError(outcome.failure());
    setState(std::move(next));
    promise.reject(outcome.failure());
  });
  return task;
}

}  // namespace lumenar
