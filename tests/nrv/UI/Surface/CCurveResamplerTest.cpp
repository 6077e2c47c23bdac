// The curve resampler of freeform drawing: its Catmull-Rom kernel rows, the
// curve through the points at evenly spaced x (through the points
// themselves, the segment midpoints of the kernel, the ends held outside
// the points' range, few or no points); the distance from a line and the
// thinning of a drawn list.
#include "UI/Surface/CControlSurfaceEvents.h"
#include "UI/Surface/CCurveResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using nrv::CControlSurfaceEvents;
using nrv::CCurveResampler;

TEST(CurveResampler, KernelRowsAreCatmullRom)
{
    CCurveResampler r;
    r.init(4, 0.5, true);
    ASSERT_EQ(r.steps(), 4);
    struct Row {
        std::int32_t i;
        CCurveResampler::Kernel w;
    };
    // t = 0, 1/4, 1/2, 3/4 worked out by hand from the four cubics.
    const Row rows[] = {{0, {0.0, 1.0, 0.0, 0.0}},
                        {1, {-0.0703125, 0.8671875, 0.2265625, -0.0234375}},
                        {2, {-0.0625, 0.5625, 0.5625, -0.0625}},
                        {3, {-0.0234375, 0.2265625, 0.8671875, -0.0703125}}};
    for (const Row& row : rows)
        for (int k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(r.row(row.i)[std::size_t(k)], row.w[std::size_t(k)]) << row.i << " " << k;
    CCurveResampler lines;
    lines.init(2, 0.5, false);
    EXPECT_EQ(lines.row(1), (CCurveResampler::Kernel{0.0, 0.5, 0.5, 0.0}));
    CCurveResampler none;
    none.init(0, 0.5, true);
    EXPECT_EQ(none.steps(), 1) << "at least one row";
}

TEST(CurveResampler, TheCurvePassesThePointsAndBendsBetweenThem)
{
    const std::vector<double> x = {0.0, 0.25, 0.5, 0.75, 1.0};
    const std::vector<double> y = {0.1, 0.7, 0.3, 0.9, 0.5};
    CCurveResampler r;
    r.init(60, 0.5, true);
    // Five samples land on the points.
    std::vector<double> at(5);
    r.resample(x.data(), y.data(), 5, at.data(), 5, 0.0, 1.0);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(at[std::size_t(i)], y[std::size_t(i)], 1e-12) << i;
    // Nine fall on the midpoints too: -1/16, 9/16, 9/16, -1/16 of the four
    // points around, an end standing in for its missing neighbour.
    std::vector<double> mid(9);
    r.resample(x.data(), y.data(), 5, mid.data(), 9, 0.0, 1.0);
    const auto middle = [&](double a, double b, double c, double d) { return (-a + 9 * b + 9 * c - d) / 16; };
    EXPECT_NEAR(mid[1], middle(y[0], y[0], y[1], y[2]), 1e-12);
    EXPECT_NEAR(mid[3], middle(y[0], y[1], y[2], y[3]), 1e-12);
    EXPECT_NEAR(mid[5], middle(y[1], y[2], y[3], y[4]), 1e-12);
    EXPECT_NEAR(mid[7], middle(y[2], y[3], y[4], y[4]), 1e-12);
    // Outside the points' range the ends hold.
    const std::vector<double> inner = {0.2, 0.8};
    const std::vector<double> values = {0.3, 0.6};
    std::vector<double> held(3);
    r.resample(inner.data(), values.data(), 2, held.data(), 3, 0.0, 1.0);
    EXPECT_EQ(held[0], 0.3);
    EXPECT_NEAR(held[1], 0.45, 1e-12);
    EXPECT_EQ(held[2], 0.6);
}

TEST(CurveResampler, FewOrNoPoints)
{
    CCurveResampler r;
    r.init(60, 0.5, true);
    const double x = 0.5, y = 0.25;
    std::vector<double> out(4, -1.0);
    r.resample(&x, &y, 1, out.data(), 4, 0.0, 1.0);
    EXPECT_EQ(out, (std::vector<double>(4, 0.25)));
    r.resample(nullptr, nullptr, 0, out.data(), 4, 0.0, 1.0);
    EXPECT_EQ(out, (std::vector<double>(4, 0.0)));
    // Two points at one x: no division by the zero width.
    const double xs[] = {0.5, 0.5, 1.0}, ys[] = {0.1, 0.9, 0.2};
    std::vector<double> one(1, -1.0);
    r.resample(xs, ys, 3, one.data(), 1, 0.5, 0.5);
    EXPECT_TRUE(std::isfinite(one[0]));
}

TEST(Freeform, DistanceToALine)
{
    struct Case {
        double px, py, ax, ay, bx, by, d;
    };
    const Case cases[] = {
        {0.5, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0},
        {2.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0},
        {0.0, 1.0, 0.0, 0.0, 1.0, 1.0, std::sqrt(0.5)},
        {3.0, 4.0, 0.0, 0.0, 0.0, 0.0, 5.0},
        {-1.0, 0.5, 2.0, 0.0, 2.0, 1.0, 3.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CControlSurfaceEvents::distanceToLine(c.px, c.py, c.ax, c.ay, c.bx, c.by), c.d, 1e-12)
            << c.px << "," << c.py;
}

TEST(Freeform, ThinningKeepsTheEndsAndThePointsOffTheLine)
{
    using List = std::vector<std::pair<double, double>>;
    struct Case {
        const char* what;
        List in, out;
    };
    const Case cases[] = {
        {"three collinear points", {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}}, {{0.0, 0.0}, {1.0, 1.0}}},
        {"a middle point 0.06 off the line",
         {{0.0, 0.5}, {0.5, 0.56}, {1.0, 0.5}},
         {{0.0, 0.5}, {0.5, 0.56}, {1.0, 0.5}}},
        {"a middle point 0.04 off the line", {{0.0, 0.5}, {0.5, 0.54}, {1.0, 0.5}}, {{0.0, 0.5}, {1.0, 0.5}}},
        {"a dense straight run, then a corner",
         {{0.0, 0.0}, {0.1, 0.0}, {0.2, 0.0}, {0.3, 0.0}, {0.4, 0.5}, {0.5, 0.5}},
         {{0.0, 0.0}, {0.3, 0.0}, {0.4, 0.5}, {0.5, 0.5}}},
        {"two points", {{0.0, 0.0}, {1.0, 1.0}}, {{0.0, 0.0}, {1.0, 1.0}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List points = c.in;
        CControlSurfaceEvents::thinFreeformPoints(points, 0.05);
        EXPECT_EQ(points, c.out);
    }
}
