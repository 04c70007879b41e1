// The study key's comparison and the allowance of posts per address.
#include <gtest/gtest.h>

#include "server/rate_limit.h"
#include "server/study_key.h"

namespace temiros::server {
namespace {

TEST(StudyKeyTest, OnlyTheWholeKeyIsTheKey) {
  const struct {
    const char* given;
    bool matches;
  } kCases[] = {
      {"study-key-42", true},   {"study-key-4", false},  {"study-key-421", false},
      {"Study-key-42", false},  {"study-key-43", false}, {"", false},
      {"study-key-42 ", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(IsStudyKey("study-key-42", c.given), c.matches) << c.given;
  // A key whose bytes after the given ones are zero is not matched by the shorter text.
  EXPECT_FALSE(IsStudyKey(std::string("ab\0", 3), "ab"));
  EXPECT_FALSE(IsStudyKey("", ""));
}

using Clock = RateLimit::Clock;

TEST(RateLimitTest, EachAddressHasItsOwnMinuteOfPosts) {
  RateLimit limit(3);
  const Clock::time_point t0{};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Take("10.0.0.1", t0)) << i;
  EXPECT_FALSE(limit.Take("10.0.0.1", t0));
  EXPECT_TRUE(limit.Take("10.0.0.2", t0));
  // One post comes back every 20 seconds; a refused post takes nothing.
  EXPECT_FALSE(limit.Take("10.0.0.1", t0 + std::chrono::seconds(19)));
  EXPECT_TRUE(limit.Take("10.0.0.1", t0 + std::chrono::seconds(20)));
  EXPECT_FALSE(limit.Take("10.0.0.1", t0 + std::chrono::seconds(21)));
  // A long pause fills the bucket to the minute's allowance, never beyond it.
  const Clock::time_point later = t0 + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Take("10.0.0.1", later)) << i;
  EXPECT_FALSE(limit.Take("10.0.0.1", later));
}

TEST(RateLimitTest, ForgetsAddressesQuietForAMinute) {
  RateLimit limit(2);
  const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 1000; ++i) limit.Take("addr" + std::to_string(i), t0);
  EXPECT_EQ(limit.Addresses(), 1000u);
  limit.Take("late", t0 + std::chrono::seconds(61));
  EXPECT_EQ(limit.Addresses(), 1u);
  // A forgotten address starts again with a full allowance.
  EXPECT_TRUE(limit.Take("addr1", t0 + std::chrono::seconds(61)));
  EXPECT_TRUE(limit.Take("addr1", t0 + std::chrono::seconds(61)));
  EXPECT_FALSE(limit.Take("addr1", t0 + std::chrono::seconds(61)));
}

}  // namespace
}  // namespace temiros::server
