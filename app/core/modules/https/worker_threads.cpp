#include "core/modules/https/worker_threads.h"

namespace lumenar {

WorkerThreads::~WorkerThreads() {
  stop_ = true;
  std::vector<std::shared_ptr<Slot>> slots;
  {
    std::lock_guard lock(mutex_);
    slots.swap(slots_);
  }
  for (auto& slot : slots) {
    if (slot->thread.joinable()) slot->thread.join();
  }
}

void WorkerThreads::start(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  std::erase_if(slots_, [](const std::shared_ptr<Slot>& slot) {
    if (!slot->finished) return false;
    slot->thread.join();
    return true;
  });
  auto slot = std::make_shared<Slot>();
  Slot* raw = slot.get();
  slot->thread = std::thread([raw, job = std::move(job)]() mutable {
    job();
    job = nullptr;
    raw->finished = true;
  });
  slots_.push_back(std::move(slot));
}

}  // namespace lumenar
