// Documents a person may drop into bibles/ that are no edition: front
// matters that never close (10 MB of one quoted value, 100 MB of it), one
// that closes only after 10 MB, gigabyte files that are holes, a pipe, and a
// file that grows while it is read. Each is classified within a bounded read
// and becomes a load issue naming it; the sound edition beside them loads.
// The huge files are sparse, so the test writes a few megabytes in all.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/bible_catalog/bible_catalog.h"
#include "support/temp_folder.h"

namespace lumenar::faults {
namespace {

namespace fs = std::filesystem;

const std::string kSound =
    "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: en.sound\n  language: en\n---\n"
    "1:1:1 In the beginning God created the heaven and the earth.\n";
// A sound start of a front matter, then one quoted value that goes on.
const std::string kOpenValue = "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: en.hostile\ntitle: \"";

void writeSparse(const TempFolder& folder, const std::string& name, const std::string& head, std::uint64_t size) {
  folder.write(name, head);
  ASSERT_EQ(::truncate(folder.path(name).c_str(), static_cast<off_t>(size)), 0);
}

// Sorted: classification reports in the folder's listing order.
std::vector<std::string> messages(const BibleCatalog& catalog) {
  std::vector<std::string> out;
  for (const auto& issue : catalog.loadIssues()) out.push_back(issue.message);
  std::sort(out.begin(), out.end());
  return out;
}

class HostileBiblesFolder : public ::testing::Test {
 protected:
  std::string issue(const std::string& prefix, const std::string& name) const {
    return prefix + "\"" + folder_.path(name) + "\"";
  }

  TempFolder folder_;
};

TEST_F(HostileBiblesFolder, EveryHostileDocumentBecomesAnIssueAndTheSoundEditionLoads) {
  folder_.write("bible.en.sound.ormax", kSound);
  folder_.write("unclosed-10mb.ormax", kOpenValue + std::string(10 << 20, 'a'));
  writeSparse(folder_, "unclosed-100mb.ormax", kOpenValue, std::uint64_t{100} << 20);
  folder_.write("closed-10mb.ormax", kOpenValue + std::string(10 << 20, 'a') + "\"\n---\n1:1:1 Text.\n");
  // A sound header, then a gigabyte hole as its body.
  writeSparse(folder_, "sparse-body-1gb.ormax",
              "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: en.sparse\n---\n",
              std::uint64_t{1} << 30);
  writeSparse(folder_, "sparse-1gb.ormax", "", std::uint64_t{1} << 30);
  // A pipe would block any read; it is passed over as the folders are.
  ASSERT_EQ(::mkfifo(folder_.path("pipe.ormax").c_str(), 0600), 0);

  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(folder_.path());
  EXPECT_EQ(catalog.editionIds(), std::vector<std::string>{"en.sound"});
  EXPECT_EQ(messages(catalog), (std::vector<std::string>{
                                   issue("Failed to classify ormax at ", "closed-10mb.ormax"),
                                   issue("Failed to classify ormax at ", "sparse-1gb.ormax"),
                                   issue("Failed to classify ormax at ", "unclosed-100mb.ormax"),
                                   issue("Failed to classify ormax at ", "unclosed-10mb.ormax"),
                                   issue("Failed to load Bible at ", "sparse-body-1gb.ormax"),
                               }));
  // The start's quick look at the editions reads the same bounded prefixes.
  EXPECT_EQ(BibleCatalog::readEditionIdentities(folder_.path()),
            (std::vector<BibleEditionIdentity>{{"en.sound", "en"}, {"en.sparse", ""}}));
}

TEST_F(HostileBiblesFolder, AFrontMatterThatGrowsWhileItIsReadIsAnIssue) {
  folder_.write("bible.en.sound.ormax", kSound);
  folder_.write("growing.ormax", kOpenValue);
  const std::string growing = folder_.path("growing.ormax");
  std::atomic<bool> loaded = false;
  // Holes added faster than a read takes them, up to far past any bound,
  // until the load is done.
  std::thread grower([&] {
    for (off_t size = 1 << 20; size <= (off_t{64} << 30) && !loaded; size += 1 << 20) {
      if (::truncate(growing.c_str(), size) != 0) break;
    }
  });
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(folder_.path());
  loaded = true;
  grower.join();
  EXPECT_EQ(catalog.editionIds(), std::vector<std::string>{"en.sound"});
  EXPECT_EQ(messages(catalog), std::vector<std::string>{issue("Failed to classify ormax at ", "growing.ormax")});
}

}  // namespace
}  // namespace lumenar::faults
