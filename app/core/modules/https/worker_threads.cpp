/*
 * Raises the stop flag before joining, so that polling jobs can end early.
 */
#include "core/modules/https/worker_threads.h"

namespace lumenar {

WorkerThreads::~WorkerThreads() {
  stop_ = true;
  threads_.stopAndJoin();
}

void WorkerThreads::start(std::function<void()> job) { threads_.start(std::move(job)); }

}  // namespace lumenar
