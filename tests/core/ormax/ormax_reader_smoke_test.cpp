/*
 * Parses one small document and checks that its type, version, one field and body come back
 * through the matching accessors, the version as text.
 */
#include "core/ormax/ormax_reader.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(OrmaxReaderSmoke, ParsesHeaderFieldsAndBody) {
  const auto r = OrmaxReader::parse("---\normax:\n  type: bible\n  version: 2.0\ntitle: x\n---\nbody\n");
  EXPECT_EQ(r.header().find("type")->asText(), "bible");
  EXPECT_EQ(r.header().find("version")->asText(), "2.0");
  EXPECT_EQ(r.fields().find("title")->asText(), "x");
  EXPECT_EQ(r.content(), "body\n");
}

}  // namespace
}  // namespace lumenar
