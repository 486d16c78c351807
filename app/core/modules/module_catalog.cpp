/*
 * Turns the catalog's JSON into checked module records. The index checks the schema, then builds
 * the modules in list order, and the first bad field throws FormatException, so a catalog is
 * accepted whole or not at all. The field helpers separate required values, which throw when
 * missing, from optional ones, which fall back to a default. When an id occurs twice, both lookups
 * let the later module win.
 */
#include "core/modules/module_catalog.h"

#include <cmath>
#include <limits>

#include "core/base/error.h"
#include "core/modules/download_path.h"
#include "core/modules/module_version.h"
#include "core/ormax/ormax_text.h"
#include "core/ormax/plain_value.h"

namespace lumenar {

namespace {

// The pointer leads into `object` and is valid only while that lives unchanged. Null means an
// absent key; a key with a JSON null gives a pointer to that null.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

bool isAbsentOrNull(const nlohmann::json* value) { return value == nullptr || value->is_null(); }

// Absent, null, blank and non-string values all fail with the same message. The result is trimmed,
// so later checks and messages see the trimmed text.
std::string requiredString(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = member(object, key);
  if (value != nullptr && value->is_string()) {
    const std::string_view trimmed = trimOrmaxText(value->get_ref<const std::string&>());
    if (!trimmed.empty()) return std::string(trimmed);
  }
  throw FormatException(std::string("Missing or empty ") + key);
}

std::int64_t requiredInt(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = member(object, key);
  if (value != nullptr) {
    // Tested first, because is_number_integer is also true for unsigned values, and a large one
    // would be converted without the range check.
    if (value->is_number_unsigned()) {
      const auto n = value->get<std::uint64_t>();
      if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(n);
      }
    } else if (value->is_number_integer()) {
      return value->get<std::int64_t>();
    } else if (value->is_number_float()) {
      // A fraction is cut toward zero, so 12.9 gives 12. The range is checked before the cast,
      // since casting a double that does not fit is undefined.
      const double truncated = std::trunc(value->get<double>());
      // 2^63 is the first value that no longer fits.
      if (std::isfinite(truncated) && truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0) {
        return static_cast<std::int64_t>(truncated);
      }
    }
  }
  throw FormatException("Missing or invalid bytes");
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A SHA-256 digest is 32 bytes, thus 64 hex digits. Upper case is refused, so the caller lowers
// the text first.
bool isLowerHexDigest(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Both separators are refused, whatever the platform, and so is a NUL, which would cut the name
// short in a C interface.
bool isBareFileName(std::string_view name) {
  return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name != "." && name != "..";
}

// Whether the bibles folder's scan would list the file as this module.
bool isVisibleInstallName(std::string_view name, const ParsedModuleId& id) {
  // A scan takes a book table's id from its file name, so the stem must equal the rest of the id,
  // or the installed file would be listed as another module. The other kinds get their id from the
  // header, and the suffix is enough.
  if (!name.ends_with(".ormax")) return false;
  if (id.kind != ModuleKind::bibleBooks) return true;
  auto stem = bibleBooksStemFromInstallName(name);
  return stem && *stem == id.rest;
}

std::vector<std::string> parseRequires(const nlohmann::json* value, const std::string& id) {
  std::vector<std::string> ids;
  // A value that is absent or no list means no requirements, whereas a bad entry inside a list
  // rejects the module.
  if (value == nullptr || !value->is_array()) return ids;
  for (const nlohmann::json& entry : *value) {
    // Checks the form of the id only, not whether the catalog lists such a module.
    if (!entry.is_string() || !parseModuleId(entry.get_ref<const std::string&>())) {
      throw FormatException("Invalid requires entry for " + id);
    }
    ids.push_back(entry.get<std::string>());
  }
  return ids;
}

// Absent and null mean false, and the exact string "embedded" means true. Anything else throws,
// even a JSON false.
bool parseEmbeddedNotes(const nlohmann::json* value, const std::string& id) {
  if (isAbsentOrNull(value)) return false;
  if (value->is_string() && value->get_ref<const std::string&>() == "embedded") return true;
  throw FormatException("Invalid notes field for " + id);
}

// A link must name an edition: a well-formed id of another kind is refused like a malformed one.
std::optional<std::string> parseLinks(const nlohmann::json* value, const std::string& id) {
  if (isAbsentOrNull(value)) return std::nullopt;
  if (!value->is_string()) throw FormatException("Invalid links for " + id);
  const std::string& links = value->get_ref<const std::string&>();
  auto parsed = parseModuleId(links);
  if (!parsed || parsed->kind != ModuleKind::bible) throw FormatException("Invalid links bible id for " + id);
  return links;
}

}  // namespace

CatalogModule CatalogModule::fromJson(const nlohmann::json& object) {
  CatalogModule module;
  // Read first, because the type check needs the parsed id and the later messages quote it.
  module.id = requiredString(object, "id");
  auto parsedId = parseModuleId(module.id);
  if (!parsedId) throw FormatException("Invalid module id: " + module.id);

  const std::string type = requiredString(object, "type");
  auto kind = moduleKindFromType(type);
  if (!kind) throw FormatException("Unknown module type: " + type);
  // The kind is stated twice, in the id and in "type", and the two must agree.
  if (*kind != parsedId->kind) throw FormatException("Module id/type mismatch for " + module.id);
  module.kind = *kind;

  module.file = requiredString(object, "file");
  if (!isSafeModuleDownloadPath(module.file)) throw FormatException("Unsafe module file path: " + module.file);

  module.sha256 = requiredString(object, "sha256");
  // Lowered before the check, so a digest written in upper case is accepted and stored in lower
  // case.
  for (char& c : module.sha256) c = asciiLower(c);
  if (!isLowerHexDigest(module.sha256)) throw FormatException("Invalid sha256 for " + module.id);

  module.requiredIds = parseRequires(member(object, "requires"), module.id);
  module.embeddedNotes = parseEmbeddedNotes(member(object, "notes"), module.id);
  module.links = parseLinks(member(object, "links"), module.id);
  module.name = requiredString(object, "name");
  // A default-constructed json is null, so a missing version reaches the parser just as an
  // explicit null does. It is static to give the reference an object that outlives the call.
  static const nlohmann::json kAbsent;
  const nlohmann::json* version = member(object, "version");
  module.version = parseCatalogModuleVersion(version != nullptr ? *version : kAbsent);
  module.minAppVersion = requiredString(object, "minAppVersion");

  module.installName = requiredString(object, "installName");
  if (!isBareFileName(module.installName)) throw FormatException("Unsafe module file path: " + module.installName);
  // Without this check a module could be installed under a name that the next scan ignores or
  // lists under another id.
  if (!isVisibleInstallName(module.installName, *parsedId)) {
    throw FormatException("Invalid installName for " + module.id);
  }

  module.bytes = requiredInt(object, "bytes");
  return module;
}

std::map<std::string, CatalogModule> ModuleCatalogIndex::byId() const {
  std::map<std::string, CatalogModule> map;
  // insert_or_assign replaces an earlier module of the same id, where insert would keep it.
  for (const CatalogModule& module : modules) map.insert_or_assign(module.id, module);
  return map;
}

const CatalogModule* ModuleCatalogIndex::find(std::string_view id) const {
  // Searches from the back, so that a repeated id gives the same module as byId() does. The
  // pointer is valid only while `modules` is not changed.
  for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
    if (it->id == id) return &*it;
  }
  return nullptr;
}

ModuleCatalogIndex ModuleCatalogIndex::fromJson(const nlohmann::json& object) {
  const nlohmann::json* schema = member(object, "schema");
  // The integer test comes before the comparison, because 2.0 would compare equal to 2; a float or
  // the string "2" is refused.
  const bool schemaIsTwo = schema != nullptr && schema->is_number_integer() && *schema == 2;
  if (!schemaIsTwo) {
    throw FormatException("Unsupported module catalog schema: " +
                          (schema != nullptr ? catalogJsonText(*schema) : std::string("null")));
  }
  const nlohmann::json* modules = member(object, "modules");
  if (modules == nullptr || !modules->is_array()) throw FormatException("modules must be a list");
  ModuleCatalogIndex index;
  for (const nlohmann::json& item : *modules) {
    if (!item.is_object()) throw FormatException("Each module must be an object");
    index.modules.push_back(CatalogModule::fromJson(item));
  }
  return index;
}

// A readable form for messages, not JSON: strings and keys carry no quotes, so {"a": [1, "x",
// null]} becomes "{a: [1, x, null]}". Lists and objects recurse.
std::string catalogJsonText(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
      return formatShortestReal(value.get<double>());
    case nlohmann::json::value_t::string:
      return value.get<std::string>();
    case nlohmann::json::value_t::array: {
      std::string text = "[";
      for (std::size_t i = 0; i < value.size(); ++i) {
        // The separator goes before each item but the first, so an empty list gives "[]".
        if (i > 0) text += ", ";
        text += catalogJsonText(value[i]);
      }
      return text + "]";
    }
    case nlohmann::json::value_t::object: {
      std::string text = "{";
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) text += ", ";
        first = false;
        text += key + ": " + catalogJsonText(item);
      }
      return text + "}";
    }
    // Left for the kinds without a case of their own, binary and discarded values.
    default:
      return value.dump();
  }
}

std::string downloadUriForModule(const CatalogModule& module, std::string_view baseUri) {
  return moduleDownloadUri(baseUri, module.file);
}

}  // namespace lumenar
