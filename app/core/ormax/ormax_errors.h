#pragma once

// The errors of every document reader. Each carries one English message; the
// display form is what screens show for a failed load.

#include <string>

#include "core/base/error.h"

namespace lumenar {

// A defect of a document's fences, header version, fields or body.
class OrmaxParseException : public FormatException {
 public:
  using FormatException::FormatException;
};

// An invalid argument: the header type differs from the one a typed reader
// expects. Displayed as "Invalid argument(s): <message>".
class OrmaxTypeException : public InvalidArgumentError {
 public:
  using InvalidArgumentError::InvalidArgumentError;
  std::string message() const { return what(); }
  std::string displayText() const override { return "Invalid argument(s): " + message(); }
};

// A value of the wrong kind where a document requires another (a book row
// whose uid is text, a front matter that is a list).
class OrmaxValueTypeError : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
  std::string displayText() const override { return std::string("TypeError: ") + what(); }
};

}  // namespace lumenar
