#pragma once

// The one place where the search engine leaves the loop thread: building an
// index and loading an index cache run on a worker, fed plain data (verse
// inputs, paths, keys) and handing plain data back (the index). The worker
// touches no state of the loop; its results come back through
// EventLoop::postCompletion, which is safe from any thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "core/base/event_loop.h"

namespace lumenar {

class BackgroundWorker {
 public:
  virtual ~BackgroundWorker() = default;

  // Runs `work` away from the loop thread, jobs one at a time in the order
  // submitted, then hands `done` to the loop. `work` must not throw and must
  // capture only plain data; `done` runs on the loop thread. A job still
  // queued when the worker is destroyed is dropped with its `done`.
  virtual void submit(std::function<void()> work, std::function<void()> done) = 0;
};

// The worker of the program: one thread of its own, started on the first job.
class ThreadBackgroundWorker final : public BackgroundWorker {
 public:
  explicit ThreadBackgroundWorker(EventLoop& loop) : loop_(loop) {}
  ThreadBackgroundWorker(const ThreadBackgroundWorker&) = delete;
  ThreadBackgroundWorker& operator=(const ThreadBackgroundWorker&) = delete;
  // Lets the running job finish and drops the queued ones.
  ~ThreadBackgroundWorker() override;

  void submit(std::function<void()> work, std::function<void()> done) override;

 private:
  struct Job {
    std::function<void()> work;
    std::function<void()> done;
  };

  void run();

  EventLoop& loop_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace lumenar
