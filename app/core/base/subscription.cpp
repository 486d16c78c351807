/*
 * Turns a plain callback into a Subscription whose ending runs it once.
 */
#include "core/base/subscription.h"

namespace lumenar {

namespace {

class CancelOnce final : public Subscription::Control {
 public:
  explicit CancelOnce(std::function<void()> cancel) : cancel_(std::move(cancel)) {}

  void cancel() noexcept override {
    // The exchange empties cancel_ before the callback runs, so a nested cancel() finds nothing
    // and active() is already false.
    if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
  }
  bool active() const noexcept override { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

}  // namespace

Subscription Subscription::onCancel(std::function<void()> cancel) {
  return Subscription(std::make_shared<CancelOnce>(std::move(cancel)));
}

}  // namespace lumenar
