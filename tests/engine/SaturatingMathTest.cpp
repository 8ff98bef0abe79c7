/*
 * Checks that int sums and products stop at INT_MIN or INT_MAX instead of overflowing, and that a
 * double becomes an int held between two bounds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/Math.h"

using namespace engine;

TEST(SaturatingMath, CountersStopAtTheEndsOfInt) {
  struct Case {
    int a, b, sum, product;
  } cases[] = {
      {2, 3, 5, 6},
      {INT_MAX, 1, INT_MAX, INT_MAX},
      {INT_MAX - 5, 12, INT_MAX, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, -1, INT_MIN, INT_MAX},
      {INT_MIN, 1, INT_MIN + 1, INT_MIN},
      {INT_MAX, -1, INT_MAX - 1, -INT_MAX},
      {-2, 5, 3, -10},
      {INT_MAX / 2 + 1, 2, INT_MAX / 2 + 3, INT_MAX},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(AddSaturated(c.a, c.b), c.sum);
    EXPECT_EQ(AddSaturated(c.b, c.a), c.sum);
    // The last row is the nearest miss: 1073741824 * 2 is 2147483648, one past INT_MAX.
    EXPECT_EQ(MulSaturated(c.a, c.b), c.product);
  }
}

TEST(SaturatingMath, FloatsBecomeCountsWithinTheirBounds) {
  struct Case {
    double v;
    int expected;
  } cases[] = {{15.7, 15}, {-3, 2}, {1e30, 1000}, {-1e30, 2}, {NAN, 2}, {INFINITY, 1000}, {-INFINITY, 2}, {1000, 1000}};
  // The fraction is dropped, so 15.7 gives 15, and NAN gives the lower bound, 2.
  for (auto& c : cases) EXPECT_EQ(ClampToInt(c.v, 2, 1000), c.expected) << c.v;
}
