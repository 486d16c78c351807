#pragma once

// The online module catalog, "/modules/index.json" on the download server:
//   { "schema": 2, "modules": [ { "id": "bible:fr.abc", "type": "bible", ... } ] }
// Every module is checked as it is read, in a fixed order; the first failed
// check rejects the whole catalog with a FormatException whose message names
// the check (see CatalogModule::fromJson).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/modules/module_id.h"

namespace lumenar {

struct CatalogModule {
  std::string id;
  ModuleKind kind = ModuleKind::bible;
  std::string name;
  std::string version;
  // The lowest application version that may install the module.
  std::string minAppVersion;
  // Relative download path under the module base URL.
  std::string file;
  // The file name in the bibles folder.
  std::string installName;
  std::int64_t bytes = 0;
  // 64 lower-case hexadecimal digits: the digest of the downloaded file.
  std::string sha256;
  // "requires": module ids to install first, in catalog order, as written
  // (the field cannot carry the key's name, a keyword).
  std::vector<std::string> requiredIds;
  // For a notes module, the "bible:" id of the edition it annotates.
  std::optional<std::string> links;
  // The edition carries its notes in its own text ("notes": "embedded").
  bool embeddedNotes = false;

  bool operator==(const CatalogModule&) const = default;

  // The checks, in this order, each with its FormatException message:
  //   id            "Missing or empty id", "Invalid module id: <id>"
  //   type          "Missing or empty type", "Unknown module type: <type>",
  //                 "Module id/type mismatch for <id>"
  //   file          "Missing or empty file", "Unsafe module file path: <file>"
  //   sha256        "Missing or empty sha256", "Invalid sha256 for <id>"
  //   requires      "Invalid requires entry for <id>" (a value that is no list means none)
  //   notes         "Invalid notes field for <id>"
  //   links         "Invalid links for <id>", "Invalid links bible id for <id>"
  //   name          "Missing or empty name"
  //   version       "Missing or invalid version"
  //   minAppVersion "Missing or empty minAppVersion"
  //   installName   "Missing or empty installName", "Unsafe module file path: <name>",
  //                 "Invalid installName for <id>"
  //   bytes         "Missing or invalid bytes"
  // An install name must be a bare file name ending in ".ormax", and a book
  // table's must be "bible-books.<the id's stem>.ormax": the bibles folder
  // only ever lists such files, so a module stored under another name would
  // be installed and then never seen again.
  static CatalogModule fromJson(const nlohmann::json& object);
};

struct ModuleCatalogIndex {
  std::vector<CatalogModule> modules;

  bool operator==(const ModuleCatalogIndex&) const = default;

  // Built on each call: of two modules with one id, the later one is kept.
  std::map<std::string, CatalogModule> byId() const;
  // The last module of that id, or nullptr.
  const CatalogModule* find(std::string_view id) const;

  // "Unsupported module catalog schema: <value>" unless "schema" is the
  // integer 2 ("null" when absent), "modules must be a list", "Each module
  // must be an object", or the first failing module's message.
  static ModuleCatalogIndex fromJson(const nlohmann::json& object);
};

// moduleDownloadUri of the base and the module's file.
std::string downloadUriForModule(const CatalogModule& module, std::string_view baseUri);

// A JSON value as the catalog's messages show it: null, true, 2, 2.0, the
// text itself, [a, b], {k: v}.
std::string catalogJsonText(const nlohmann::json& value);

}  // namespace lumenar
