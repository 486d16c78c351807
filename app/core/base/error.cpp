/*
 * Turns a stored exception into text by rethrowing it to find its type.
 */
#include "core/base/error.h"

namespace lumenar {

std::string describeError(const std::exception_ptr& error) {
  if (!error) return "Unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const Error& ours) {
    // Caught before std::exception, whose what() lacks the prefix.
    return ours.displayText();
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace lumenar
