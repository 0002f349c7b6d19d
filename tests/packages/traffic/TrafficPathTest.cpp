// Where traffic is along a path: open paths clamp at their ends, loops wrap round, and the
// nearest point to the player is found along any segment, the closing one of a loop too.

#include "packages/traffic/TrafficPath.h"

#include <gtest/gtest.h>

namespace th::traffic {
namespace {

// A 10 x 20 m rectangle, clockwise from above, starting at the origin.
TrafficPath Rectangle(bool loop) {
    return {"R", {{0, 0, 0}, {0, 0, 20}, {10, 0, 20}, {10, 0, 0}}, loop, 6};
}

TEST(TrafficPathTest, SamplesClampOpenPathsAndWrapLoops) {
    struct Case {
        bool loop;
        float distance;
        Vector3 at;
        Vector3 heading;
    };
    const Case cases[] = {
        {false, 5, {0, 0, 5}, {0, 0, 1}},  {false, 25, {5, 0, 20}, {1, 0, 0}},
        {false, -3, {0, 0, 0}, {0, 0, 1}}, {false, 99, {10, 0, 0}, {0, 0, -1}},
        {true, 55, {5, 0, 0}, {-1, 0, 0}}, {true, 60 + 5, {0, 0, 5}, {0, 0, 1}},
        {true, -5, {5, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        TrafficPath path = Rectangle(c.loop);
        EXPECT_FLOAT_EQ(path.length(), c.loop ? 60 : 50);
        PathSample s = path.Sample(c.distance);
        EXPECT_NEAR(Vector3::Distance(s.position, c.at), 0, 1e-4f) << c.loop << " " << c.distance;
        EXPECT_NEAR(Vector3::Distance(s.direction, c.heading), 0, 1e-4f) << c.loop << " " << c.distance;
    }
}

TEST(TrafficPathTest, TheNearestPointIsMeasuredAlongThePath) {
    EXPECT_NEAR(Rectangle(false).Nearest({-3, 7, 12}), 12, 1e-4f) << "height does not count";
    EXPECT_NEAR(Rectangle(false).Nearest({5, 0, -4}), 0, 1e-4f) << "an open path has no closing side";
    EXPECT_NEAR(Rectangle(true).Nearest({5, 0, -4}), 55, 1e-4f) << "a loop's closing side";
}

} // namespace
} // namespace th::traffic
