#include "core/search/cache/index_cache_prefetch.h"

#include <system_error>
#include <thread>
#include <utility>

namespace lumenar {

void IndexCachePrefetch::start(FileChoice choose) {
  const std::lock_guard guard(mutex_);
  if (state_) return;
  auto state = std::make_shared<State>();
  try {
    std::thread([state, choose = std::move(choose)] {
      std::optional<std::string> file;
      std::optional<ParsedIndexCache> parsed;
      try {
        file = choose();
        if (file) parsed = readIndexCacheFile(*file);
      } catch (...) {
        // A choice that failed reads nothing; the load reads the file itself.
        file.reset();
        parsed.reset();
      }
      const std::lock_guard lock(state->mutex);
      state->file = std::move(file);
      state->parsed = std::move(parsed);
      state->done = true;
      state->finished.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return;
  }
  state_ = std::move(state);
}

std::shared_ptr<IndexCachePrefetch::State> IndexCachePrefetch::current(bool giveUp) {
  const std::lock_guard guard(mutex_);
  return giveUp ? std::exchange(state_, nullptr) : state_;
}

std::optional<ParsedIndexCache> IndexCachePrefetch::take(const std::string& file) {
  const std::shared_ptr<State> state = current(true);
  if (!state) return std::nullopt;
  std::unique_lock lock(state->mutex);
  state->finished.wait(lock, [&] { return state->done; });
  if (state->file != file) {
    state->parsed.reset();
    return std::nullopt;
  }
  return std::exchange(state->parsed, std::nullopt);
}

void IndexCachePrefetch::discard() {
  const std::shared_ptr<State> state = current(true);
  if (!state) return;
  // A read still running frees its result with the last owner.
  const std::lock_guard lock(state->mutex);
  state->parsed.reset();
}

void IndexCachePrefetch::waitUntilRead() {
  const std::shared_ptr<State> state = current(false);
  if (!state) return;
  std::unique_lock lock(state->mutex);
  state->finished.wait(lock, [&] { return state->done; });
}

}  // namespace lumenar
