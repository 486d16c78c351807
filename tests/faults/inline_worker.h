#pragma once

// A worker for the search-index service that runs each job at once, on the
// calling thread; completions still come on a later turn of the loop.

#include <functional>
#include <utility>

#include "core/base/manual_event_loop.h"
#include "core/search/background_worker.h"

namespace lumenar::faults {

class InlineWorker final : public BackgroundWorker {
 public:
  explicit InlineWorker(ManualEventLoop& loop) : loop_(loop) {}
  void submit(std::function<void()> work, std::function<void()> done) override {
    work();
    loop_.post(std::move(done));
  }

 private:
  ManualEventLoop& loop_;
};

}  // namespace lumenar::faults
