/*
 * Runs module installs and removals as coroutines on the loop, with the file work handed to worker
 * threads. An install creates two temporary files, downloads the archive into one, verifies and
 * unpacks it into the other, and only then replaces the installed file; the temporary files are
 * removed whether that worked or not. Scans, replacements and deletions in the bibles folder share
 * one mutex, and scans and deletions first put interrupted replacements right. An uninstall
 * deletes the files before it purges any search cache.
 */
#include "features/modules/repositories/module_install_repository.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/modules/download_path.h"
#include "core/modules/gzip_helpers.h"
#include "core/modules/installed_file_replace.h"
#include "core/modules/module_catalog.h"
#include "core/modules/module_download_verify.h"
#include "core/modules/module_temp_files.h"
#include "core/ormax/file_bytes.h"
#include "core/ormax/ormax_reader.h"
#include "features/modules/repositories/search_cache_purge.h"

namespace lumenar {

namespace fs = std::filesystem;

namespace {

// The unpacked document is not of the module's kind.
class OrmaxTypeMismatch : public RuntimeError {
 public:
  // The message is just the type that was found; `reported` takes it from what() and adds the
  // expected one.
  explicit OrmaxTypeMismatch(const std::string& actual) : RuntimeError(actual) {}
};

// The error number is an argument because later calls, such as closing the file, may change errno
// before the throw.
[[noreturn]] void throwErrno(const char* what, const std::string& path, int error) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// The install's two temporary files, each locked until it is removed, so
// that no sweep takes them meanwhile.
struct TempFiles {
  std::string download;
  std::string install;
  // Shared owners let this struct be copied into worker jobs while the copies still stand for the
  // same two files.
  std::shared_ptr<const OwnedModuleTempFile> downloadOwner;
  std::shared_ptr<const OwnedModuleTempFile> installOwner;
};

std::int64_t nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TempFiles makeTempFiles(const std::string& cacheFolder) {
  fs::create_directories(cacheFolder);
  // What installs of a program that was ended in their middle left here goes
  // first.
  removeLeftoverModuleTempFiles(cacheFolder);
  const std::int64_t t = nowMicros();
  TempFiles files;
  // The download is created for its owner alone; the unpacked file asks for 0644 because it is the
  // one that goes on to bibles/.
  files.downloadOwner = createModuleTempFile(cacheFolder, "module-download-", t, ".gz", 0600);
  files.download = files.downloadOwner->path();
  try {
    files.installOwner = createModuleTempFile(cacheFolder, "module-install-", t, ".ormax", 0644);
  } catch (...) {
    // The caller never receives `files` when the second creation fails, so the first file has to
    // be removed here.
    files.downloadOwner->remove();
    throw;
  }
  files.install = files.installOwner->path();
  return files;
}

void removeTempFiles(const TempFiles& files) {
  files.downloadOwner->remove();
  files.installOwner->remove();
}

// Opens without O_CREAT: the file must already exist, as makeTempFiles made it.
void writeAndSync(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throwErrno("cannot open the unpacked module file", path, errno);
  std::size_t done = 0;
  int error = 0;
  // A write may take only part of the bytes, so the loop goes on from `done`. An interrupted call
  // (EINTR) leaves `error` at 0 and is tried again.
  while (done < bytes.size() && error == 0) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  // The data is forced to disk before the file can replace an installed one. The close below runs
  // even after an error, and the first error is the one reported.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) throwErrno("cannot write the unpacked module file", path, error);
}

// Steps that read the downloaded bytes back, check, unpack and stage them.
void verifyAndStage(const TempFiles& files, const CatalogModule& module, std::int64_t cap) {
  const std::string bytes = readFileBytes(files.download);
  // The digest is checked first, so bytes that differ from the catalog's never reach the unpacker
  // or the parser.
  verifyCatalogModuleGzipBytes(bytes, module);
  const std::string text = ModuleGzip::decompressUtf8(bytes, cap);
  const OrmaxReader reader = OrmaxReader::parse(std::string_view(text));
  const std::string type = ormaxHeaderType(reader);
  // Compared before anything is written: a document of another type leaves the staged file empty.
  if (type != moduleKindType(module.kind)) throw OrmaxTypeMismatch(type);
  writeAndSync(files.install, text);
}

void moveIntoPlace(const std::string& staged, const std::string& target, std::mutex& biblesMutex) {
  // Creates the bibles folder for a first install.
  fs::create_directories(fs::path(target).parent_path());
  std::lock_guard lock(biblesMutex);
  replaceInstalledFile(staged, target);
}

LocalModuleInventory scanFolder(const std::string& bibles, std::mutex& biblesMutex) {
  std::lock_guard lock(biblesMutex);
  recoverInterruptedReplacements(bibles);
  return LocalModuleInventory::scanDirectory(bibles);
}

void deleteModuleFiles(const std::string& bibles, const std::vector<std::string>& ids, std::mutex& biblesMutex) {
  std::lock_guard lock(biblesMutex);
  for (const std::string& id : ids) {
    // The folder is scanned again for each id, so the lookup reflects the deletions just made. An
    // id without a file is skipped, not treated as an error.
    recoverInterruptedReplacements(bibles);
    const LocalModuleInventory inventory = LocalModuleInventory::scanDirectory(bibles);
    const LocalModuleEntry* entry = inventory.find(id);
    if (entry == nullptr) continue;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // present, and remove takes the link itself.
    if (fs::exists(fs::symlink_status(entry->path))) fs::remove(entry->path);
  }
}

}  // namespace

// With the default limits a catalog size of 1,000,000 gives 4,000,000 + 67,108,864 = 71,108,864
// bytes. A negative size counts as 0 and leaves the headroom alone.
std::int64_t ModuleInstallLimits::capFor(std::int64_t catalogBytes) const {
  const std::int64_t size = std::max<std::int64_t>(catalogBytes, 0);
  const std::int64_t limit = std::numeric_limits<std::int64_t>::max();
  // Dividing the limit tests for overflow without causing one; a size too large to scale gets the
  // largest int64.
  if (sizeFactor > 0 && size > (limit - headroomBytes) / sizeFactor) return limit;
  return size * sizeFactor + headroomBytes;
}

void writeModuleDebugLine(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The coroutines of the repository: each holds the repository for as long as
// it runs.
struct ModuleInstallSteps {
  using Self = std::shared_ptr<ModuleInstallRepository>;

  // Writes the reason of a failed check and turns it into the repository's
  // own failure; other errors pass unchanged.
  static std::exception_ptr reported(const Self& self, const CatalogModule& module, std::exception_ptr error) {
    // Rethrowing is how the stored exception's type is found out; an unknown type returns the same
    // pointer.
    try {
      std::rethrow_exception(error);
    } catch (const ModuleDownloadVerifyException& mismatch) {
      self->debugLog_("Module verify failed for " + module.id + ": " + mismatch.message());
    } catch (const OrmaxTypeMismatch& mismatch) {
      self->debugLog_("Module ormax type mismatch for " + module.id + ": expected " +
                      std::string(moduleKindType(module.kind)) + ", got " + mismatch.what());
    } catch (...) {
      return error;
    }
    return std::make_exception_ptr(ModuleInstallException());
  }

  static Task<void> downloadAndInstall(Self self, CatalogModule module, std::string uri, TempFiles files) {
    // A reference into the repository, valid across the waits because `self` lives in the
    // coroutine frame.
    const ModuleInstallLimits& limits = self->settings_.limits;
    HttpRequest request;
    request.url = uri;
    // The file is itself gzip and its digest is taken over those bytes, so the server is asked not
    // to encode the transfer.
    request.headers = {{"Accept-Encoding", "identity"}};
    request.stall = limits.stall;
    request.maxBodyBytes = limits.capFor(module.bytes);
    request.bodyFile = files.download;
    const HttpResponse response = co_await self->httpClient_->get(std::move(request));
    // Only 200 counts, so a partial answer (206) fails too.
    if (response.status != 200) {
      self->debugLog_("Module download failed (" + std::to_string(response.status) + ") for " + module.id +
                      " from " + uri);
      throw ModuleInstallException();
    }
    auto stage = [files, module, cap = limits.capFor(module.bytes)] { verifyAndStage(files, module, cap); };
    std::exception_ptr failure;
    try {
      co_await self->workers_.run(std::move(stage));
    } catch (...) {
      // The log belongs to the loop thread, so the reason is written here, after the worker's
      // result has come back, and not inside `stage`.
      failure = reported(self, module, std::current_exception());
    }
    if (failure) std::rethrow_exception(failure);
    const std::string target = self->dataPath_.bibles() + "/" + module.installName;
    // Reached only after the checks pass, which is why a failed install leaves the old file alone.
    co_await self->replaceInstalledFile(files.install, target);
  }

  static Task<void> installOne(Self self, CatalogModule module) {
    // Worked out before the temporary files exist, so a failure here leaves nothing to clean up.
    const std::string uri = downloadUriForModule(module, self->settings_.baseUri);
    auto prepare = [cache = self->dataPath_.cache()] { return makeTempFiles(cache); };
    const TempFiles files = co_await self->workers_.run(std::move(prepare));
    std::exception_ptr failure;
    try {
      co_await downloadAndInstall(self, module, uri, files);
    } catch (...) {
      // Kept for later because co_await is not allowed in a catch block and the clean-up has to be
      // awaited.
      failure = std::current_exception();
    }
    auto cleanUp = [files] { removeTempFiles(files); };
    co_await self->workers_.run(std::move(cleanUp));
    if (failure) std::rethrow_exception(failure);
  }

  static Task<void> installModules(Self self, ModuleCatalogIndex catalog, std::vector<std::string> ids) {
    for (const std::string& id : ids) {
      // Points into `catalog`, which the coroutine holds by value, so it stays valid through the
      // wait below.
      const CatalogModule* module = catalog.find(id);
      if (module == nullptr) {
        self->debugLog_("Module install: unknown module " + id);
        throw ModuleInstallException();
      }
      co_await installOne(self, *module);
    }
  }

  static Task<void> uninstallModules(Self self, ModuleUninstallPlan plan) {
    // Checked before any file is touched.
    if (plan.blockedReason) {
      self->debugLog_("Module uninstall blocked: " + *plan.blockedReason);
      throw ModuleUninstallBlockedException(*plan.blockedReason);
    }
    auto remove = [bibles = self->dataPath_.bibles(), ids = plan.idsToDelete, mutex = self->biblesMutex_] {
      deleteModuleFiles(bibles, ids, *mutex);
    };
    co_await self->workers_.run(std::move(remove));
    for (const std::string& key : plan.purgeBibleAbbrs) co_await self->deleteSearchIndexCacheForAbbr(key);
  }
};

ModuleInstallRepository::ModuleInstallRepository(EventLoop& loop, LumenarDataPath dataPath,
                                                 std::shared_ptr<HttpsClient> httpClient,
                                                 ModuleInstallSettings settings, ModuleDebugLog debugLog)
    : dataPath_(std::move(dataPath)),
      httpClient_(std::move(httpClient)),
      settings_(std::move(settings)),
      debugLog_(std::move(debugLog)),
      workers_(loop) {}

// Runs on the calling thread and waits there while a worker holds the mutex.
LocalModuleInventory ModuleInstallRepository::scanLocal() const { return scanFolder(dataPath_.bibles(), *biblesMutex_); }

Task<LocalModuleInventory> ModuleInstallRepository::scanLocalAsync() {
  auto scan = [bibles = dataPath_.bibles(), mutex = biblesMutex_] { return scanFolder(bibles, *mutex); };
  return workers_.run(std::move(scan));
}

// shared_from_this needs a repository owned by a shared_ptr; otherwise it throws
// std::bad_weak_ptr. The same holds for installOne and uninstallModules.
Task<void> ModuleInstallRepository::installModules(ModuleCatalogIndex catalog, std::vector<std::string> ids) {
  return ModuleInstallSteps::installModules(shared_from_this(), std::move(catalog), std::move(ids));
}

Task<void> ModuleInstallRepository::installOne(CatalogModule module) {
  return ModuleInstallSteps::installOne(shared_from_this(), std::move(module));
}

Task<void> ModuleInstallRepository::uninstallModules(ModuleUninstallPlan plan) {
  return ModuleInstallSteps::uninstallModules(shared_from_this(), std::move(plan));
}

// Takes no bibles mutex, since it works in the search-index folder.
Task<void> ModuleInstallRepository::deleteSearchIndexCacheForAbbr(std::string editionKey) {
  auto purge = [folder = dataPath_.searchIndexDir(), editionKey = std::move(editionKey)] {
    deleteSearchIndexCachesForEdition(folder, editionKey);
  };
  return workers_.run(std::move(purge));
}

Task<void> ModuleInstallRepository::replaceInstalledFile(std::string staged, std::string target) {
  auto move = [staged = std::move(staged), target = std::move(target), mutex = biblesMutex_] {
    moveIntoPlace(staged, target, *mutex);
  };
  return workers_.run(std::move(move));
}

}  // namespace lumenar
