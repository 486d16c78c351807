#pragma once

// An invalid argument that names the argument, says what is wrong and shows
// the offending value. Its text reads
//   Invalid argument (bookUid): Unknown book uid: 99
// with text values in double quotes.

#include <string>

#include "core/base/error.h"

namespace lumenar {

class ArgumentError : public InvalidArgumentError {
 public:
  // `valueText` is the value as shown, already quoted when it is a text.
  ArgumentError(std::string name, std::string message, std::string valueText);

  const std::string& name() const { return name_; }
  const std::string& message() const { return message_; }
  const std::string& valueText() const { return valueText_; }

  // A text value in double quotes, with backslashes and quotes escaped.
  static std::string quoted(const std::string& text);

 private:
  std::string name_;
  std::string message_;
  std::string valueText_;
};

}  // namespace lumenar
