// Tests of rectangle edges and the strict inside test.
#include <gtest/gtest.h>

#include "ofRectangle.h"

namespace {

// Pins that a point on an edge counts as outside, and that a negative height is kept as given
// while getTop and getBottom still order the two y values.
TEST(Rectangle, InsideIsStrictOnEveryEdge) {
    const ofRectangle r(0, 0, 200, 38);
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {100, 18, true},      {0, 5, false},           {100, 0, false}, {200, 5, false},    {100, 38, false},
        {0.01f, 0.01f, true}, {199.99f, 37.99f, true}, {-1, 5, false},  {100, 18.5f, true},
    };
    for (const auto& c : cases) EXPECT_EQ(r.inside(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(Rectangle, NegativeSizeKeepsCornerAndEdges) {
    // From y 766 a height of -12 reaches up to 766 - 12 = 754, so y 760 lies inside.
    const ofRectangle r(950, 766, 76, -12);
    EXPECT_EQ(r.y, 766);
    EXPECT_EQ(r.height, -12);
    EXPECT_EQ(r.getTop(), 754);
    EXPECT_EQ(r.getBottom(), 766);
    EXPECT_TRUE(r.inside(960, 760));
}

}  // namespace
