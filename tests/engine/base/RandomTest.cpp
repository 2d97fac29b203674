#include <cstdint>

#include <gtest/gtest.h>

#include "engine/base/Random.h"

namespace engine {
namespace {

// A skip of n leaves the generator where n draws would: the values after it are the same ones.
TEST(SysRandomSkip, LandsWhereThatManyDrawsWould) {
    for (std::uint64_t n : {0ull, 1ull, 2ull, 3ull, 95ull, 1000ull, 1ull << 20}) {
        SysRandom drawn(20261227), skipped(20261227);
        for (std::uint64_t i = 0; i < n; ++i) (void)drawn.Next();
        skipped.Skip(n);
        for (int i = 0; i < 10; ++i) ASSERT_EQ(skipped.Next(), drawn.Next()) << "skip " << n << ", value " << i;
    }
}

// Skips add up, and one value short or over is another value.
TEST(SysRandomSkip, SkipsAddUpAndOneOffDiffers) {
    SysRandom whole(5), parts(5), shortBy1(5), overBy1(5);
    whole.Skip(120);
    parts.Skip(20);
    parts.Skip(100);
    shortBy1.Skip(119);
    overBy1.Skip(121);
    const int next = whole.Next();
    EXPECT_EQ(parts.Next(), next);
    EXPECT_NE(shortBy1.Next(), next);
    EXPECT_NE(overBy1.Next(), next);
}

} // namespace
} // namespace engine
