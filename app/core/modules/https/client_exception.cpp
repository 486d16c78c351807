/*
 * Joins a download failure's message with the description of its cause.
 */
#include "core/modules/https/client_exception.h"

namespace lumenar {

std::string ClientException::displayText() const {
  if (!cause_) return message();
  return message() + " (" + describeError(cause_) + ")";
}

}  // namespace lumenar
