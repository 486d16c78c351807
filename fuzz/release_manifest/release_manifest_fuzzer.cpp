// The release manifest as the download server sends it, read as the update
// check reads a 200 response: the body's charset, JSON, the manifest and its
// Linux override; then the check's outcome against the built-in version, the
// dialog it would open and the address it would offer.

#include <cstddef>
#include <cstdint>

#include "core/app_update/app_semver.h"
#include "core/app_update/update_check.h"
#include "download_input.h"
#include "features/app_update/models/update_dialog_model.h"
#include "features/app_update/repositories/latest_release_client.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  const auto response = fuzzDownloadResponse(data, size);
  if (!response) return 0;
  readExpectingOnlyOwnErrors([&] {
    const LatestRelease release = parseLatestReleaseResponse(*response);
    const ResolvedRelease resolved = release.resolveForPlatform();
    parseSemVer(resolved.version);
    compareSemVerCore(resolved.version);
    isRemoteVersionNewer("1.1.2", resolved.version);
    const UpdateCheckOutcome outcome = updateCheckOutcomeFor(release, "1.1.2");
    updateDialogForOutcome(outcome, true);
    browsableHttpUrl(resolved.url);
  });
  return 0;
}
