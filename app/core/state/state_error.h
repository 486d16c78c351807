#pragma once

#include <string>

#include "core/base/error.h"

namespace lumenar {

// A cell or task used in a way its state does not allow: an override-only
// cell read before it was set, a dependency cycle, a value asked of a loading
// cell. what() is the message exactly as given.
class StateError : public LogicError {
 public:
  using LogicError::LogicError;
};

}  // namespace lumenar
