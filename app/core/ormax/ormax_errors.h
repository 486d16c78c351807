#pragma once

// The errors of every document reader. Each carries one English message; the
// display form is what screens show for a failed load.

#include <stdexcept>
#include <string>

#include "core/state/displayable_error.h"

namespace lumenar {

// A defect in the form of some input. Displayed as "FormatException: <message>".
class FormatException : public std::runtime_error, public DisplayableError {
 public:
  explicit FormatException(const std::string& message) : std::runtime_error(message) {}
  const std::string message() const { return what(); }
  std::string displayText() const override { return "FormatException: " + message(); }
};

// A defect of a document's fences, header version, fields or body.
class OrmaxParseException : public FormatException {
 public:
  using FormatException::FormatException;
};

// An invalid argument: the header type differs from the one a typed reader
// expects. Displayed as "Invalid argument(s): <message>".
class OrmaxTypeException : public std::invalid_argument, public DisplayableError {
 public:
  explicit OrmaxTypeException(const std::string& message) : std::invalid_argument(message) {}
  const std::string message() const { return what(); }
  std::string displayText() const override { return "Invalid argument(s): " + message(); }
};

// A value of the wrong kind where a document requires another (a book row
// whose uid is text, a front matter that is a list).
class OrmaxValueTypeError : public std::runtime_error, public DisplayableError {
 public:
  explicit OrmaxValueTypeError(const std::string& message) : std::runtime_error(message) {}
  std::string displayText() const override { return std::string("TypeError: ") + what(); }
};

}  // namespace lumenar
