#pragma once

// The two failures of finding the data root at start-up. Their messages are
// English in every interface language: the start-up screens show them before
// any localisation is loaded.

#include <string>
#include <utility>

#include "core/base/error.h"

namespace lumenar {

// The application cannot start: no standard data folder can be had.
class DesktopDataRootException : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
  std::string message() const { return what(); }
};

// The folder named in the pointer file cannot be used; the user may take the
// standard folder for this session instead. what() is the reason.
class DesktopDataPathUnavailableException : public RuntimeError {
 public:
  DesktopDataPathUnavailableException(std::string pointerLine, std::string resolvedPath, const std::string& reason)
      : RuntimeError(reason), pointerLine_(std::move(pointerLine)), resolvedPath_(std::move(resolvedPath)) {}

  // The pointer line as read.
  const std::string& pointerLine() const { return pointerLine_; }
  // The line after home and relative resolution; the line itself when that
  // resolution failed.
  const std::string& resolvedPath() const { return resolvedPath_; }
  std::string reason() const { return what(); }

 private:
  std::string pointerLine_;
  std::string resolvedPath_;
};

}  // namespace lumenar
