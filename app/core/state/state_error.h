#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "core/state/displayable_error.h"

namespace lumenar {

// A cell or task used in a way its state does not allow: an override-only
// cell read before it was set, a dependency cycle, a value asked of a loading
// cell. what() is the message exactly as given.
class StateError : public std::logic_error {
 public:
  explicit StateError(const std::string& message) : std::logic_error(message) {}
};

// The text a screen shows for an error: DisplayableError::displayText() when
// the error has one, else what() of a std::exception, else "Unknown error".
std::string describeError(const std::exception_ptr& error);

}  // namespace lumenar
