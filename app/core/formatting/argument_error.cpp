/*
 * Builds the message of an argument error and keeps its three parts readable on their own.
 */
#include "core/formatting/argument_error.h"

namespace lumenar {

// The base class text is put together first, before the members move the strings away.
ArgumentError::ArgumentError(std::string name, std::string message, std::string valueText)
    : InvalidArgumentError("Invalid argument (" + name + "): " + message + ": " + valueText),
      name_(std::move(name)),
      message_(std::move(message)),
      valueText_(std::move(valueText)) {}

std::string ArgumentError::quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace lumenar
