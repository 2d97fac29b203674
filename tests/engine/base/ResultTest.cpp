/*
 * Checks that a Result holds either a value, read through * and -> even when const, or an Error
 * whose message comes back unchanged, and that an empty Result<void> counts as success.
 */
#include "engine/base/Result.h"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Result, ConstResultReadsItsValueThroughStarAndArrow) {
    const Result<std::string> r = std::string("reel");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, "reel");
    EXPECT_EQ(r->size(), 4u);
}

TEST(Result, ErrorKeepsItsMessage) {
    const Result<std::string> r = Error{"bundle: missing"};
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error(), "bundle: missing");
    const Result<void> v = Error{"key: bad"};
    EXPECT_FALSE(v);
    EXPECT_EQ(v.error(), "key: bad");
    EXPECT_TRUE(Result<void>{});
}

} // namespace
} // namespace engine
