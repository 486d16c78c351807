#pragma once

#include <string>

namespace lumenar {

// Errors whose on-screen form differs from what() derive from this as well;
// describeError() prefers it. Header-only, so that error types of any area
// can take it on without depending on the state container.
class DisplayableError {
 public:
  virtual ~DisplayableError() = default;
  virtual std::string displayText() const = 0;
};

}  // namespace lumenar
