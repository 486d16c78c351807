/*
 * Turns version values from catalog JSON and from document sections into text, and orders such
 * texts. Both comparisons trim first and take "0" for a blank side, then split each side at its
 * dots into 64-bit numbers. When both sides split cleanly the numbers decide, otherwise the whole
 * texts do. No state is shared, so the functions may be called in any order.
 */
#include "core/modules/module_version.h"

#include <charconv>

#include "core/base/error.h"
#include "core/base/utf16.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

// The trimmed text, or "0" when it is blank.
std::string_view versionOrZero(std::string_view version) {
  const std::string_view trimmed = trimOrmaxText(version);
  return trimmed.empty() ? std::string_view("0") : trimmed;
}

// The digit check runs before from_chars, so the error left for it to find is a number too large
// for 64 bits. The minus sign is parsed together with the digits, which lets
// "-9223372036854775808" through. "+5" gives 5; "-" alone gives none.
std::optional<std::int64_t> parseWholeNumber(std::string_view part) {
  if (part.empty()) return std::nullopt;
  std::string_view digits = part;
  bool negative = false;
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // A leading "+" is not something from_chars takes.
  const std::string text = negative ? "-" + std::string(digits) : std::string(digits);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// By UTF-16 code units, as the rows and ids sort elsewhere.
int compareAsText(std::string_view a, std::string_view b) {
  try {
    const int order = utf8ToUtf16(a).compare(utf8ToUtf16(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  } catch (const FormatException&) {
    // Text that cannot be converted still gets an order, by its bytes.
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  }
}

}  // namespace

std::string parseCatalogModuleVersion(const nlohmann::json& value) {
  if (value.is_string()) {
    const std::string_view trimmed = trimOrmaxText(value.get_ref<const std::string&>());
    // A blank string falls through to the throw below; it does not become "0" as in a document's
    // field.
    if (!trimmed.empty()) return std::string(trimmed);
  } else if (value.is_number_integer()) {
    // Values above 9223372036854775807 are held unsigned and would change if read as signed.
    return value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                      : std::to_string(value.get<std::int64_t>());
  } else if (value.is_number_float()) {
    return formatShortestReal(value.get<double>());
  }
  throw FormatException("Missing or invalid version");
}

std::string moduleVersionFromOrmaxHeaderField(const PlainValue* value) {
  if (value == nullptr) return "0";
  if (value->isText()) {
    const std::string_view trimmed = trimOrmaxText(value->asText());
    return trimmed.empty() ? "0" : std::string(trimmed);
  }
  if (value->isNumber()) return plainToText(*value);
  return "0";
}

// "1.2." gives none: after the last dot `from` equals the text's length, where substr still
// returns an empty part. Empty text fails the same way, so a returned list has at least one
// number.
std::optional<std::vector<std::int64_t>> tryParseDottedNumericTuple(std::string_view text) {
  std::vector<std::int64_t> numbers;
  std::size_t from = 0;
  while (true) {
    const std::size_t dot = text.find('.', from);
    const std::string_view part = text.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
    auto number = parseWholeNumber(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    if (dot == std::string_view::npos) return numbers;
    from = dot + 1;
  }
}

// "1.10" is above "1.9" because 10 > 9, and "1.2" equals "1.2.0".
int compareNumericTuples(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
  const std::size_t length = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    const std::int64_t x = i < a.size() ? a[i] : 0;
    const std::int64_t y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

int compareModuleVersions(std::string_view a, std::string_view b) {
  const std::string_view left = versionOrZero(a);
  const std::string_view right = versionOrZero(b);
  auto leftNumbers = tryParseDottedNumericTuple(left);
  auto rightNumbers = tryParseDottedNumericTuple(right);
  if (leftNumbers && rightNumbers) return compareNumericTuples(*leftNumbers, *rightNumbers);
  return compareAsText(left, right);
}

bool isCatalogVersionNewer(std::string_view catalogVersion, std::string_view installedVersion) {
  const std::string_view catalog = versionOrZero(catalogVersion);
  const std::string_view installed = versionOrZero(installedVersion);
  if (installed == "0" && catalog != "0") return true;
  auto catalogNumbers = tryParseDottedNumericTuple(catalog);
  auto installedNumbers = tryParseDottedNumericTuple(installed);
  if (catalogNumbers && installedNumbers) return compareNumericTuples(*catalogNumbers, *installedNumbers) > 0;
  // Texts that are not both numeric have no reliable order, so going from "2b" to "2a" also counts
  // as newer.
  return catalog != installed;
}

}  // namespace lumenar
