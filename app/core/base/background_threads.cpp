/*
 * Each job gets a thread and a slot whose flag it raises last. start joins the flagged slots under
 * the mutex; stopAndJoin takes over the rest and waits for them.
 */
#include "core/base/background_threads.h"

#include <thread>
#include <utility>

namespace lumenar {

struct BackgroundThreads::Slot {
  std::thread thread;
  std::atomic<bool> finished = false;
};

BackgroundThreads::~BackgroundThreads() { stopAndJoin(); }

bool BackgroundThreads::start(std::function<void()> job) {
  const std::lock_guard lock(mutex_);
  if (stopRequested()) return false;
  std::erase_if(slots_, [](const std::shared_ptr<Slot>& slot) {
    // Only the thread's exit is left once the flag is up, so joining under the mutex is brief.
    if (!slot->finished.load(std::memory_order_acquire)) return false;
    slot->thread.join();
    return true;
  });
  auto slot = std::make_shared<Slot>();
  Slot* raw = slot.get();
  // The raw pointer stays valid because a slot is joined before it is dropped.
  slot->thread = std::thread([raw, job = std::move(job)]() mutable {
    job();
    // What the job captured goes before the thread counts as ended.
    job = nullptr;
    raw->finished.store(true, std::memory_order_release);
  });
  slots_.push_back(std::move(slot));
  return true;
}

void BackgroundThreads::stopAndJoin() {
  std::vector<std::shared_ptr<Slot>> slots;
  {
    const std::lock_guard lock(mutex_);
    stop_.store(true, std::memory_order_release);
    // Joining outside the mutex lets a running job that calls start get false instead of
    // deadlocking.
    slots.swap(slots_);
  }
  for (const auto& slot : slots) {
    if (slot->thread.joinable()) slot->thread.join();
  }
}

BackgroundThreads& backgroundThreads() {
  static BackgroundThreads threads;
  return threads;
}

}  // namespace lumenar
