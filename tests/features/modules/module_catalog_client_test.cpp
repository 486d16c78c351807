/*
 * Fetches the module catalog through a fake HTTPS client and checks the request that goes out, the
 * reading of the answer and the text of each failure. Each fetch builds a new client, while the
 * fake keeps its answers and its request log for the whole test, so requests add up. Errors come
 * back inside the task result, where a test either turns them into text or rethrows them to look
 * at their type.
 */
#include "features/modules/repositories/module_catalog_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modules/module_test_support.h"

namespace lumenar {
namespace {

using test::FakeHttpsClient;
using test::settleOffLoop;

const std::string kIndex = "https://modules.test/modules/index.json";

// The smallest catalog that is accepted. The module list is inserted as raw text, so a case can
// also pass broken JSON through it.
std::string catalogText(const std::string& modules = "[]") {
  return "{\"schema\": 2, \"modules\": " + modules + "}";
}

class CatalogClientTest : public ::testing::Test {
 protected:
  TaskResult<ModuleCatalogIndex> fetch(const std::string& url = kIndex) {
    HttpModuleCatalogClient client(loop, http, url);
    return settleOffLoop(loop, client.fetchIndex());
  }
  // An empty string stands for success. The expected texts below are not empty, so a fetch that
  // wrongly succeeds fails its case.
  std::string failureOf(const std::string& url = kIndex) {
    auto result = fetch(url);
    return result.hasError() ? describeError(result.error()) : std::string();
  }

  ManualEventLoop loop;
  // Takes the loop, which therefore has to be declared before it.
  std::shared_ptr<FakeHttpsClient> http = std::make_shared<FakeHttpsClient>(loop);
};

TEST_F(CatalogClientTest, AsksWithoutCachingAndReadsTheCatalog) {
  http->respond(kIndex, 200, catalogText(), "application/json");
  // The address already carries a "_" parameter. The client must keep "lang" and put its own time
  // in place of the 1, which makes the address new for caches on the way.
  auto result = fetch(kIndex + "?lang=fr&_=1");
  ASSERT_FALSE(result.hasError()) << describeError(result.error());
  EXPECT_TRUE(result.get().modules.empty());
  ASSERT_EQ(http->requests.size(), 1u);
  const HttpRequest& request = http->requests[0];
  EXPECT_TRUE(request.url.starts_with(kIndex + "?lang=fr&_=")) << request.url;
  EXPECT_NE(request.url, kIndex + "?lang=fr&_=1") << "the time replaces the old parameter";
  EXPECT_EQ(request.headers, (std::vector<HttpHeader>{{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}}));
  EXPECT_EQ(request.timeout, std::chrono::milliseconds(12000));
  // 16 << 20 is 16777216 bytes.
  EXPECT_EQ(request.maxBodyBytes, std::int64_t{16} << 20);
}

TEST_F(CatalogClientTest, FailuresWithTheirMessages) {
  struct Case {
    const char* label;
    long status;
    std::string body;
    std::string contentType;
    // Only the beginning of the failure text, because the parser's own details may follow.
    std::string text;
  };
  // In the Latin-1 case the bytes {"a": "caf take offsets 0 to 9, so the byte E9 stands at offset
  // 10. In UTF-8 it would open a three-byte character, but a quote follows. The deep case opens
  // 100000 lists and is stopped at the limit of 256 levels.
  const std::vector<Case> cases = {
      {"status", 404, "", "", "Module catalog fetch failed (404)"},
      {"not JSON", 200, "{", "application/json", "Invalid module index JSON (FormatException: "},
      {"Latin-1 body of a JSON type", 200, "{\"a\": \"caf\xe9\"}", "application/json",
       "Invalid module index JSON (FormatException: Invalid UTF-8 (at offset 10).)"},
      {"a number no double holds", 200, catalogText("[{\"bytes\": 2222E2000000000}]"), "application/json",
       "Invalid module index JSON (FormatException: [json.exception.out_of_range.406] number overflow parsing "
       "'2222E2000000000')"},
      {"nested too deep", 200, catalogText(std::string(100000, '[')), "application/json",
       "Invalid module index JSON (FormatException: JSON nests deeper than 256 levels.)"},
      {"a list", 200, "[1]", "application/json", "Module index must be a JSON object"},
      {"schema", 200, "{\"schema\": 1}", "application/json",
       "Unsupported module catalog schema: 1 (FormatException: Unsupported module catalog schema: 1)"},
      {"module", 200, catalogText("[{\"id\": \"nope\"}]"), "application/json",
       "Invalid module id: nope (FormatException: Invalid module id: nope)"},
  };
  for (const Case& c : cases) {
    http->respond(kIndex, c.status, c.body, c.contentType);
    const std::string text = failureOf();
    EXPECT_TRUE(text.starts_with(c.text)) << c.label << ": " << text;
  }
  EXPECT_EQ(failureOf("http://modules.test/modules/index.json"),
            "Module index URL must use HTTPS: http://modules.test/modules/index.json");
  // Each of the eight cases sent one request; the plain http address was refused before sending.
  EXPECT_EQ(http->requests.size(), cases.size()) << "nothing was sent for the plain http URL";
}

// A transport error keeps its type, so a caller can tell a time-out from a catalog that could not
// be read.
TEST_F(CatalogClientTest, NetworkErrorsPassUnchanged) {
  http->fail(kIndex, std::make_exception_ptr(HttpException(HttpException::Kind::timeout, "timed out")));
  auto result = fetch();
  ASSERT_TRUE(result.hasError());
  EXPECT_THROW(std::rethrow_exception(result.error()), HttpException);
}

TEST(CatalogClientDefaults, UseTheDownloadServer) {
  EXPECT_EQ(HttpModuleCatalogClient::defaultModuleIndexUrl(), "https://download.lumenar.org/modules/index.json");
  EXPECT_EQ(HttpModuleCatalogClient::defaultModuleBaseUrl(), "https://download.lumenar.org/modules/");
}

}  // namespace
}  // namespace lumenar
