#pragma once

// The failure of a download client (the module catalog, the release
// manifest): an English message and the format error behind it, if any, and
// the checks that every JSON document fetched from the download server goes
// through.

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "core/base/error.h"
#include "core/modules/https/http_body_text.h"
#include "core/modules/https/https_client.h"

namespace lumenar {

// Shown as the message, then " (", the cause's text and ")" when there is a
// cause.
class ClientException : public RuntimeError {
 public:
  explicit ClientException(const std::string& message, std::exception_ptr cause = nullptr)
      : RuntimeError(message), cause_(std::move(cause)) {}
  std::string message() const { return what(); }
  const std::exception_ptr& cause() const noexcept { return cause_; }
  std::string displayText() const override;

 private:
  std::exception_ptr cause_;
};

struct JsonResponseMessages {
  // Followed by the status and ")".
  const char* statusPrefix;
  const char* invalidJson;
  const char* notAnObject;
};

// The JSON object of a 200 response; else throws E (a ClientException) with
// the matching message, the format error as the cause of invalidJson.
template <class E>
nlohmann::json jsonObjectOfResponse(const HttpResponse& response, const JsonResponseMessages& messages) {
  if (response.status != 200) throw E(messages.statusPrefix + std::to_string(response.status) + ")");
  nlohmann::json decoded;
  try {
    decoded = parseJsonBody(response.contentType, response.body);
  } catch (const FormatException&) {
    throw E(messages.invalidJson, std::current_exception());
  }
  if (!decoded.is_object()) throw E(messages.notAnObject);
  return decoded;
}

}  // namespace lumenar
