#pragma once

// The root of every error Lumenar throws. what() is the message exactly as
// given; displayText() is what a person is shown, which some errors prefix
// with their kind ("FormatException: ..."). describeError() gives that same
// text for any exception, so a screen shows one error the same way wherever
// it caught it.
//
// The concrete bases keep the standard hierarchy, so that code catching
// std::exception, std::logic_error or std::runtime_error still sees them:
//   LogicError            a caller broke a rule (a cell read before it was set)
//   InvalidArgumentError  an argument that is not acceptable (a std::logic_error)
//   RuntimeError          the world did not cooperate (a file, a format, a peer)

#include <exception>
#include <stdexcept>
#include <string>

namespace lumenar {

class Error {
 public:
  virtual ~Error() = default;
  virtual const char* what() const noexcept = 0;
  virtual std::string displayText() const { return what(); }
};

class LogicError : public std::logic_error, public Error {
 public:
  explicit LogicError(const std::string& message) : std::logic_error(message) {}
  const char* what() const noexcept override { return std::logic_error::what(); }
};

class InvalidArgumentError : public std::invalid_argument, public Error {
 public:
  explicit InvalidArgumentError(const std::string& message) : std::invalid_argument(message) {}
  const char* what() const noexcept override { return std::invalid_argument::what(); }
};

class RuntimeError : public std::runtime_error, public Error {
 public:
  explicit RuntimeError(const std::string& message) : std::runtime_error(message) {}
  const char* what() const noexcept override { return std::runtime_error::what(); }
};

// A defect in the form of some input: a document, a cache file, malformed
// UTF-8. Displayed as "FormatException: <message>".
class FormatException : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
  std::string message() const { return what(); }
  std::string displayText() const override { return "FormatException: " + message(); }
};

// The text a screen shows for an error: Error::displayText() for our own
// errors, what() of any other std::exception, else "Unknown error".
std::string describeError(const std::exception_ptr& error);

}  // namespace lumenar
