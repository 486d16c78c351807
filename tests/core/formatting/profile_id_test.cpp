/*
 * Checks that a profile id is 16 bytes from a random source written as 32 lower-case hex digits,
 * using a predictable source for the exact text and the system source for freshness.
 */
#include "core/formatting/profile_id.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumenar {
namespace {

class CountingSource final : public RandomBytesSource {
 public:
  void fill(std::span<std::uint8_t> out) override {
    for (auto& b : out) b = next_++;
  }

 private:
  // Starting below 0x10 shows that leading zeros are kept: 7 becomes "07".
  std::uint8_t next_ = 0x07;
};

TEST(ProfileId, SixteenBytesAsLowerCaseHex) {
  CountingSource source;
  EXPECT_EQ(generateProfileId(source), "0708090a0b0c0d0e0f10111213141516");
}

TEST(ProfileId, SystemSourceGivesFreshIds) {
  const std::string a = generateProfileId();
  const std::string b = generateProfileId();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace lumenar
