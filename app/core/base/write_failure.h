#pragma once

// Why a document could not be written or removed, in the terms a person can
// act on. The system's error decides; everything else is `other`.

#include <exception>
#include <optional>
#include <string>
#include <system_error>

namespace lumenar {

enum class WriteFailureCause {
  // The disk (or the person's quota on it) is full.
  noSpace,
  // The disk or the folder is mounted read-only.
  readOnly,
  // The system refuses this user the folder or the file.
  permissionDenied,
  // A folder on the way is gone (a drive or a network folder offline).
  missingFolder,
  other,
};

WriteFailureCause writeFailureCauseOf(const std::error_code& code);

// The cause of a std::system_error (std::filesystem::filesystem_error among
// them); `other` for any other exception.
WriteFailureCause writeFailureCauseOf(const std::exception_ptr& error);

// The system's own words for a std::system_error's code ("Input/output
// error"), without the path or the operation; none for another exception.
std::optional<std::string> systemReasonOf(const std::exception_ptr& error);

}  // namespace lumenar
