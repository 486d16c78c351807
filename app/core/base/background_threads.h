#pragma once

// Every thread the program starts for work of its own (a read ahead, a load
// off the loop, a warm-up) is started here, so that one owner can end them
// all before the process exits: exit-time clean-up never runs under a
// thread that still reads.
//
//   backgroundThreads().start([folder] { readCatalog(folder); });   // any thread
//   ...
//   backgroundThreads().stopAndJoin();                                // at quit
//
// At quit, stopAndJoin raises stopRequested(), which long jobs poll between
// steps to give up early, and waits for every job to end. From then on start
// runs nothing. What a job posts to the event loop afterwards stays unrun,
// since the loop no longer runs; a job touches only data of its own, so
// nothing it holds refers to objects the clean-up destroys.
//
// An object whose jobs must end with it keeps a registry of its own (the
// module downloads' WorkerThreads); the search-index worker owns its one
// thread. The process's registry, backgroundThreads(), is for the rest.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace lumenar {

class BackgroundThreads {
 public:
  BackgroundThreads() = default;
  BackgroundThreads(const BackgroundThreads&) = delete;
  BackgroundThreads& operator=(const BackgroundThreads&) = delete;
  // stopAndJoin, for a process that ends without it.
  ~BackgroundThreads();

  // Runs `job`, which must not throw, on a thread of its own; false, and nothing run, once
  // stopAndJoin has begun. Throws std::system_error when no thread can be
  // started, as std::thread does. Ended threads are joined on the way.
  bool start(std::function<void()> job);

  // Raises stopRequested() and waits for every job started to end. Idempotent.
  void stopAndJoin();

  // True from the start of stopAndJoin on; safe from any thread.
  bool stopRequested() const noexcept { return stop_.load(std::memory_order_acquire); }

 private:
  struct Slot;

  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::vector<std::shared_ptr<Slot>> slots_;
};

// The process's registry: every detached-style job goes through it, and the
// program stops it once its main loop has ended.
BackgroundThreads& backgroundThreads();

}  // namespace lumenar
