// The module catalog as the download server sends it, read as the catalog
// client reads a 200 response: the body's charset, JSON, the catalog and
// every module's checks. A catalog that passes is then used as the modules
// page and the installer use it: its rows built and sorted by every column,
// an install planned for each module, its download addresses made and its
// versions compared.

#include <cstddef>
#include <cstdint>

#include "core/modules/download_path.h"
#include "core/modules/module_id.h"
#include "core/modules/module_plans.h"
#include "core/modules/module_version.h"
#include "download_input.h"
#include "features/modules/repositories/module_catalog_client.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  const auto response = fuzzDownloadResponse(data, size);
  if (!response) return 0;
  readExpectingOnlyOwnErrors([&] {
    const ModuleCatalogIndex catalog = parseModuleCatalogResponse(*response);
    const LocalModuleInventory nothingInstalled;
    const auto rows = buildModuleManagerRows(&catalog, nothingInstalled);
    for (auto column : {ModuleManagerSortColumn::name, ModuleManagerSortColumn::language,
                        ModuleManagerSortColumn::kind, ModuleManagerSortColumn::version,
                        ModuleManagerSortColumn::size}) {
      sortModuleManagerRows(rows, true, column);
      sortModuleManagerRows(rows, false, column);
    }
    catalog.byId();
    for (const CatalogModule& module : catalog.modules) {
      // Every module that passed the checks has a safe address.
      downloadUriForModule(module, HttpModuleCatalogClient::defaultModuleBaseUrl());
      languageTagFromModuleId(module.id);
      bibleBooksStemFromInstallName(module.installName);
      compareModuleVersions(module.version, "1.0");
      isCatalogVersionNewer(module.version, "2024.3.1");
      readExpectingOnlyOwnErrors([&] { planModuleInstall(catalog, nothingInstalled, module.id); });
      readExpectingOnlyOwnErrors([&] { planModuleUninstall(&catalog, nothingInstalled, module.id); });
    }
  });
  return 0;
}
