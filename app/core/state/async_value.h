#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/state/state_error.h"

namespace lumenar {

// The value of an asynchronous cell: loading, data or error. While a cell
// loads again it stays loading but keeps what it held before (its data or its
// error), so screens can go on showing the last catalog during a reload.
//
// Copies are cheap: the data is shared, never copied.
template <class T>
class AsyncValue {
 public:
  // Loading, with nothing from before.
  AsyncValue() = default;

  static AsyncValue loading() { return AsyncValue(); }
  static AsyncValue withData(T value) { return withData(std::make_shared<const T>(std::move(value))); }
  static AsyncValue withData(std::shared_ptr<const T> value) {
    AsyncValue result;
    result.loading_ = false;
    result.value_ = std::move(value);
    return result;
  }
  static AsyncValue withError(std::exception_ptr error) {
    auto text = describeError(error);
    return withError(std::move(error), std::move(text));
  }
  static AsyncValue withError(std::exception_ptr error, std::string text) {
    AsyncValue result;
    result.loading_ = false;
    result.error_ = std::move(error);
    result.errorText_ = std::move(text);
    return result;
  }

  // Loading again, keeping this value's data or error.
  AsyncValue reloading() const {
    AsyncValue result = *this;
    result.loading_ = true;
    return result;
  }

  bool isLoading() const noexcept { return loading_; }
  // Loading while still holding earlier data or an earlier error.
  bool isReloading() const noexcept { return loading_ && (value_ || error_); }
  bool hasValue() const noexcept { return static_cast<bool>(value_); }
  bool hasError() const noexcept { return static_cast<bool>(error_); }

  // The data (the previous data while reloading). StateError when there is none.
  const T& value() const {
    if (!value_) throw StateError("This asynchronous value holds no data.");
    return *value_;
  }
  const T* valueOrNull() const noexcept { return value_.get(); }
  const std::shared_ptr<const T>& sharedValue() const noexcept { return value_; }

  // The data; rethrows the error, or StateError while loading without data.
  const T& requireValue() const {
    if (value_) return *value_;
    if (error_) std::rethrow_exception(error_);
    throw StateError("This asynchronous value is still loading.");
  }

  const std::exception_ptr& error() const noexcept { return error_; }
  // describeError() of the error, fixed when it was stored; empty without one.
  const std::string& errorText() const noexcept { return errorText_; }

 private:
  bool loading_ = true;
  std::shared_ptr<const T> value_;
  std::exception_ptr error_;
  std::string errorText_;
};

}  // namespace lumenar
