#pragma once

// The names that the module manager shows for modules and the editions that a
// notes module belongs to.

#include <string>
#include <string_view>
#include <vector>

#include "core/modules/module_id.h"

namespace lumenar {

struct CatalogModule;
struct LocalModuleEntry;

// The first of these that is not blank, trimmed: the catalog module's name,
// the installed entry's display name, its file name; else the id.
std::string moduleManagerDisplayName(std::string_view id, const LocalModuleEntry* entry,
                                     const CatalogModule* catalog = nullptr);

// For a notes row, the "bible:" id of its edition: the catalog's "links",
// else the installed notes' edition; empty for other kinds.
std::vector<std::string> linkedBibleIdsForNotesRow(ModuleKind kind, const LocalModuleEntry* entry,
                                                   const CatalogModule* catalog = nullptr);

// The text in lower case (root locale), as UTF-16 code units: the key by
// which names sort and match ignoring case.
std::u16string lowerCaseUtf16(std::string_view text);

}  // namespace lumenar
