#pragma once

// The registration of a listener, a stream, a cell watcher: anything that goes
// on until someone stops it. Destroying the Subscription stops it; so does
// cancel(). Move-only. Outliving whatever it registered with is harmless.
//
//   Subscription events = windowManager.listen([this](const WindowEvent& e) { onEvent(e); });
//   Subscription theme = container.listen(themeProvider, [this](const ThemeSpec& t) { apply(t); });
//
// Keep them in the owner's Lifetime (core/base/lifetime.h) rather than as
// members of their own.

#include <functional>
#include <memory>
#include <utility>

namespace lumenar {

class [[nodiscard]] Subscription {
 public:
  // What the source gives the subscription to end the registration.
  class Control {
   public:
    virtual ~Control() = default;
    // Called at most once.
    virtual void cancel() noexcept = 0;
    virtual bool active() const noexcept = 0;
  };

  Subscription() = default;
  explicit Subscription(std::shared_ptr<Control> control) : control_(std::move(control)) {}
  Subscription(Subscription&& other) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      cancel();
      control_ = std::move(other.control_);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  // A subscription that ends by calling `cancel` once, and counts as active
  // until then.
  static Subscription onCancel(std::function<void()> cancel);

  // Stops the registration; harmless when it has ended already.
  void cancel() noexcept {
    if (auto control = std::move(control_)) control->cancel();
  }
  // True until cancelled, or until the source ended it (a container, a client
  // that went).
  bool active() const noexcept { return control_ && control_->active(); }

 private:
  std::shared_ptr<Control> control_;
};

}  // namespace lumenar
