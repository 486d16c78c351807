#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumenar {

// The body of a response as UTF-8 text, decoded by the charset that the
// content type names: UTF-8 strictly, US-ASCII strictly, any other charset
// as Latin-1. Without a charset, application/json is UTF-8 and every other
// type Latin-1. Throws FormatException for bytes the charset does not allow.
std::string httpBodyText(std::string_view contentType, std::string_view body);

// httpBodyText decoded as JSON; FormatException for text that is not JSON,
// that holds a number out of a double's range, or that nests deeper than 256
// arrays and objects.
nlohmann::json parseJsonBody(std::string_view contentType, std::string_view body);

}  // namespace lumenar
