/*
 * Sorts the error behind a failed write into a WriteFailureCause, or gives its message. Both
 * functions taking an exception_ptr go through systemCodeOf, and a code found there is judged by
 * the errno switch.
 */
#include "core/base/write_failure.h"

#include <cerrno>

namespace lumenar {

namespace {

// The code of a std::system_error; none for any other exception.
std::optional<std::error_code> systemCodeOf(const std::exception_ptr& error) {
  // Rethrowing a null exception_ptr is undefined, so an empty one is turned away first.
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const std::system_error& system) {
    return system.code();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

WriteFailureCause writeFailureCauseOf(const std::error_code& code) {
  // Only in these two categories are the numbers read as errno values; another category may use
  // the same number for something else.
  if (code.category() != std::generic_category() && code.category() != std::system_category()) {
    return WriteFailureCause::other;
  }
  switch (code.value()) {
    case ENOSPC:
    case EDQUOT:
      return WriteFailureCause::noSpace;
    case EROFS:
      return WriteFailureCause::readOnly;
    case EACCES:
    case EPERM:
      return WriteFailureCause::permissionDenied;
    case ENOENT:
    case ENOTDIR:
      return WriteFailureCause::missingFolder;
    default:
      return WriteFailureCause::other;
  }
}

WriteFailureCause writeFailureCauseOf(const std::exception_ptr& error) {
  const std::optional<std::error_code> code = systemCodeOf(error);
  return code ? writeFailureCauseOf(*code) : WriteFailureCause::other;
}

std::optional<std::string> systemReasonOf(const std::exception_ptr& error) {
  const std::optional<std::error_code> code = systemCodeOf(error);
  if (!code) return std::nullopt;
  return code->message();
}

}  // namespace lumenar
