/*
 * Runs queued jobs one by one on a thread that the first submit starts, and posts each job's
 * completion to the loop. The mutex guards the queue and the stop flag.
 */
#include "core/search/background_worker.h"

namespace lumenar {

ThreadBackgroundWorker::~ThreadBackgroundWorker() {
  // Declared outside the lock so that the dropped jobs' captures are destroyed without the mutex
  // held.
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(jobs_);
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ThreadBackgroundWorker::submit(std::function<void()> work, std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back({std::move(work), std::move(done)});
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void ThreadBackgroundWorker::run() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Tested before the queue, so stopping wins over waiting jobs.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job.work();
    // The inputs are freed here, off the loop; the loop gets only `done`.
    job.work = nullptr;
    loop_.postCompletion(std::move(job.done));
  }
}

}  // namespace lumenar
