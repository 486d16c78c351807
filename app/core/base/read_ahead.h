#pragma once

// One result read ahead on a thread of its own while the program starts, for
// one later load to take instead of reading the same thing again.
//
//   ReadAhead<Catalog> ahead;
//   ahead.start([folder] { return ReadAhead<Catalog>::Read{folder, loadCatalog(folder)}; });
//   ...
//   if (std::optional<Catalog> catalog = ahead.take(folder)) ...   // off the loop: waits
//
// What was read is named by a key (a file, a folder): only a take of that key
// gets it. The read ahead serves one take: any take or discard gives it up,
// and what it holds is freed as soon as it is not that take's.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "core/base/background_threads.h"

namespace lumenar {

template <class T>
class ReadAhead {
 public:
  // The key of what was read and the result.
  struct Read {
    std::string key;
    T value;
  };
  // Runs on the reading thread, so it must touch only files and data of its
  // own; none, or an exception, reads nothing.
  using Reader = std::function<std::optional<Read>()>;

  ReadAhead() = default;
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Given a copy of what was read, on the reading thread once the read is
  // there for a take: more work that needs it, which holds no take back.
  using AfterRead = std::function<void(const Read&)>;

  // Starts reading on a thread of its own (see background_threads.h); once
  // only. When no thread can be started, or the program is quitting, nothing
  // is read ahead.
  void start(Reader read, AfterRead afterRead = nullptr) {
    const std::lock_guard guard(mutex_);
    if (state_) return;
    auto state = std::make_shared<State>();
    try {
      const bool started = backgroundThreads().start([state, read = std::move(read), afterRead = std::move(afterRead)] {
        std::optional<Read> result;
        try {
          result = read();
        } catch (...) {
          // The load reads for itself.
          result.reset();
        }
        std::optional<Read> copy;
        if (afterRead && result) copy = result;
        {
          const std::lock_guard lock(state->mutex);
          state->result = std::move(result);
          state->done = true;
          state->finished.notify_all();
        }
        if (!copy) return;
        try {
          afterRead(*copy);
        } catch (...) {
          // It only saves time too.
        }
      });
      if (!started) return;
    } catch (const std::system_error&) {
      return;
    }
    state_ = std::move(state);
  }

  // What was read, whatever its key: waits for the read to end. None for a
  // read that gave nothing or no read started. The read is given up.
  std::optional<Read> takeRead() {
    const std::shared_ptr<State> state = current(true);
    if (!state) return std::nullopt;
    std::unique_lock lock(state->mutex);
    state->finished.wait(lock, [&] { return state->done; });
    return std::exchange(state->result, std::nullopt);
  }

  // The result when what was read is `key`: waits for the read to end. None
  // for any other key, a read that gave nothing, or no read started.
  std::optional<T> take(const std::string& key) {
    const std::shared_ptr<State> state = current(true);
    if (!state) return std::nullopt;
    std::unique_lock lock(state->mutex);
    state->finished.wait(lock, [&] { return state->done; });
    std::optional<Read> result = std::exchange(state->result, std::nullopt);
    if (!result || result->key != key) return std::nullopt;
    return std::move(result->value);
  }

  // Gives the read up unused (no load will come).
  void discard() {
    const std::shared_ptr<State> state = current(true);
    if (!state) return;
    // A read still running frees its result with the last owner.
    const std::lock_guard lock(state->mutex);
    state->result.reset();
  }

  // Waits until a read started and not yet given up has ended (tests).
  void waitUntilRead() {
    const std::shared_ptr<State> state = current(false);
    if (!state) return;
    std::unique_lock lock(state->mutex);
    state->finished.wait(lock, [&] { return state->done; });
  }

 private:
  // Shared with the reading thread, which may outlive this object (it is
  // joined at quit, see background_threads.h).
  struct State {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::optional<Read> result;
  };

  // The read under way, given up (taken out) when giveUp.
  std::shared_ptr<State> current(bool giveUp) {
    const std::lock_guard guard(mutex_);
    return giveUp ? std::exchange(state_, nullptr) : state_;
  }

  std::mutex mutex_;  // guards state_: one thread starts, another takes
  std::shared_ptr<State> state_;
};

}  // namespace lumenar
