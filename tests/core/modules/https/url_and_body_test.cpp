/*
 * Tests the text side of downloads: taking URLs apart, adding a query parameter, and turning a
 * response body into UTF-8 text or JSON. The character set comes from the content type, and
 * without one JSON is read as UTF-8 and the other types shown as Latin-1. Body errors arrive as
 * FormatException, whether the bytes, the syntax, a number or the nesting is at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/modules/https/download_server.h"
#include "core/modules/https/http_body_text.h"
#include "core/modules/https/url_text.h"

namespace lumenar {
namespace {

TEST(UrlText, SchemesAndQueryParameters) {
  EXPECT_EQ(urlScheme("HTTPS://Example.org/x"), "https");
  EXPECT_EQ(urlScheme("ftp://example.org/x"), "ftp");
  EXPECT_EQ(urlScheme("not a url"), "");
  EXPECT_EQ(urlScheme(std::string("https://a\0b/", 12)), "");

  EXPECT_EQ(urlWithQueryParameter("https://h/modules/index.json", "_", "17"), "https://h/modules/index.json?_=17");
  // The old value is removed and the new one goes to the end, so the parameter does not keep its
  // place.
  EXPECT_EQ(urlWithQueryParameter("https://h/i.json?a=1&_=old&b=2", "_", "17"), "https://h/i.json?a=1&b=2&_=17")
      << "an existing parameter is replaced";
  EXPECT_THROW(urlWithQueryParameter("no url", "_", "1"), InvalidArgumentError);
}

TEST(UrlText, ParsesPartsInLowerCase) {
  auto parts = parseAbsoluteUrl("HTTPS://Example.ORG:8443/a/b?q=1");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->scheme, "https");
  // The port is not part of the host, and the scheme and host are put in lower case.
  EXPECT_EQ(parts->host, "example.org");
  EXPECT_EQ(parts->path, "/a/b");
  EXPECT_EQ(parts->query, "q=1");
  EXPECT_FALSE(parseAbsoluteUrl("/relative/path"));
}

TEST(DownloadServer, TheBuiltInHost) {
  EXPECT_EQ(downloadServerHost(), "download.lumenar.org");
  EXPECT_EQ(downloadServerUrl("/latest.json"), "https://download.lumenar.org/latest.json");
}

TEST(HttpBodyText, DecodesByTheNamedCharset) {
  const std::string utf8 = "caf\xc3\xa9";
  const std::string latin1 = "caf\xe9";
  EXPECT_EQ(httpBodyText("application/json", utf8), utf8);
  EXPECT_EQ(httpBodyText("application/json; charset=\"UTF-8\"", utf8), utf8);
  EXPECT_EQ(httpBodyText("text/plain", latin1), utf8) << "other types without a charset are Latin-1";
  EXPECT_EQ(httpBodyText("application/json; charset=iso-8859-1", latin1), utf8);
  EXPECT_EQ(httpBodyText("", latin1), utf8);
  // JSON that is not valid UTF-8 is refused and not read again as Latin-1, which would accept
  // these bytes.
  EXPECT_THROW(httpBodyText("application/json", latin1), FormatException);
  EXPECT_THROW(httpBodyText("text/plain; charset=us-ascii", utf8), FormatException);
  EXPECT_THROW(parseJsonBody("application/json", "{"), FormatException);
  EXPECT_EQ(parseJsonBody("application/json", "{\"a\": 1}")["a"], 1);
}

// Wraps the inner text in as many arrays as asked: a depth of 2 gives [[1]].
std::string nested(int depth, const std::string& inner = "1") {
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

// Whatever the decoder refuses is the body's fault, and a FormatException
// like any syntax error, so that the clients report their own message.
TEST(HttpBodyText, EveryRefusalOfTheDecoderIsAFormatException) {
  struct Case {
    std::string body;
    std::string message;
  };
  // Objects count as levels like arrays: the fourth body has 1 + 256 + 1 = 258. The number 1e400
  // is beyond the range of a double, which ends near 1.8e308. The million levels show that deep
  // input ends in an exception and not in an exhausted stack.
  const std::vector<Case> cases = {
      {"{\"bytes\": 2222E2000000000}", "[json.exception.out_of_range.406] number overflow parsing '2222E2000000000'"},
      {"[-1e400]", "[json.exception.out_of_range.406] number overflow parsing '-1e400'"},
      {nested(257), "JSON nests deeper than 256 levels."},
      {"{\"a\": " + nested(256, "{}") + "}", "JSON nests deeper than 256 levels."},
      {nested(1000000), "JSON nests deeper than 256 levels."},
  };
  // Only the first 40 characters go into a failure message, since one of the bodies is two million
  // characters long.
  for (const Case& c : cases) {
    try {
      parseJsonBody("application/json", c.body);
      ADD_FAILURE() << c.body.substr(0, 40) << " was taken";
    } catch (const FormatException& error) {
      EXPECT_EQ(error.message(), c.message) << c.body.substr(0, 40);
    }
  }
  // Numbers that a double holds, however long, and 256 levels still read.
  EXPECT_EQ(parseJsonBody("application/json", "[1e308, 1e-400, 18446744073709551616]")[1], 0.0);
  // Exactly 256 levels are still accepted; 257, tested above, are not.
  EXPECT_TRUE(parseJsonBody("application/json", nested(256)).is_array());
}

}  // namespace
}  // namespace lumenar
