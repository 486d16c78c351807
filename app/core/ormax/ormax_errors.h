#pragma once

// The errors of every document reader. Each carries one English message; the
// display form is what screens show for a failed load.

#include <stdexcept>
#include <string>

namespace lumenar {

// A defect in the form of some input. Displayed as "FormatException: <message>".
class FormatException : public std::runtime_error {
 public:
  explicit FormatException(const std::string& message) : std::runtime_error(message) {}
  const std::string message() const { return what(); }
  virtual std::string displayText() const { return "FormatException: " + message(); }
};

// A defect of a document's fences, header version, fields or body.
class OrmaxParseException : public FormatException {
 public:
  using FormatException::FormatException;
};

// An invalid argument: the header type differs from the one a typed reader
// expects. Displayed as "Invalid argument(s): <message>".
class OrmaxTypeException : public std::invalid_argument {
 public:
  explicit OrmaxTypeException(const std::string& message) : std::invalid_argument(message) {}
  const std::string message() const { return what(); }
  std::string displayText() const { return "Invalid argument(s): " + message(); }
};

// A value of the wrong kind where a document requires another (a book row
// whose uid is text, a front matter that is a list).
class OrmaxValueTypeError : public std::runtime_error {
 public:
  explicit OrmaxValueTypeError(const std::string& message) : std::runtime_error(message) {}
  std::string displayText() const { return std::string("TypeError: ") + what(); }
};

}  // namespace lumenar
