#include "Audio/Filters/CSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
using nrv::CSpline;

TEST(CSpline, TwoPointsGiveAMonotonicCurveBetweenTheEnds)
{
    CSpline spline;
    spline.init(64, 0.5, false);
    const double x[] = {0.0, 1.0}, y[] = {0.0, 6.0};
    std::vector<double> out(101);
    spline.render(x, y, 2, out.data(), 101, -5.0, 1);
    EXPECT_EQ(out.front(), 0.0);
    EXPECT_DOUBLE_EQ(out.back(), 6.0);
    for (std::size_t k = 1; k < out.size(); ++k)
        EXPECT_GE(out[k], out[k - 1]) << k;
}

TEST(CSpline, UncoveredCellsTakeTheFill)
{
    CSpline spline;
    spline.init(64, 0.5, true);
    const double x[] = {0.25, 0.75}, y[] = {1.0, 3.0};
    std::vector<double> out(101);
    spline.render(x, y, 2, out.data(), 101, -7.0, 1);
    EXPECT_EQ(out[0], -7.0);
    EXPECT_EQ(out[24], -7.0);
    EXPECT_DOUBLE_EQ(out[25], 1.0);
    EXPECT_DOUBLE_EQ(out[50], 2.0);
    EXPECT_DOUBLE_EQ(out[75], 3.0);
    EXPECT_EQ(out[76], -7.0);
    EXPECT_EQ(out[100], -7.0);
}

TEST(CSpline, OneOrNoPointFillsTheOutput)
{
    CSpline spline;
    spline.init(16, 0.5, false);
    const double x[] = {0.3}, y[] = {4.5};
    std::vector<double> out(21, 9.0);
    spline.render(x, y, 1, out.data(), 21, 0.0, 5);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(out[k], 4.5);
    EXPECT_EQ(out[5], 9.0);
    spline.render(x, y, 0, out.data(), 21, 3.0, 1);
    for (double v : out)
        EXPECT_EQ(v, 0.0);
}

TEST(CSpline, DecimationByFiveGivesOneValuePerDesignPoint)
{
    // c = 64 design points from a fine grid of 5c - 4 cells: the centred
    // five-cell means, end cells repeated.
    CSpline spline;
    spline.init(64, 0.5, true);
    const double x[] = {0.0, 1.0}, y[] = {0.0, 63.0};
    const std::int32_t c = 64, fine = 5 * c - 4;
    std::vector<double> out(static_cast<std::size_t>(fine)), full(static_cast<std::size_t>(fine));
    spline.render(x, y, 2, full.data(), fine, 0.0, 1);
    spline.render(x, y, 2, out.data(), fine, 0.0, 5);
    auto cell = [&](std::int32_t k) { return full[std::size_t(k < 0 ? 0 : (k >= fine ? fine - 1 : k))]; };
    for (std::int32_t i = 0; i < c; ++i) {
        double mean = 0.0;
        for (std::int32_t k = 5 * i - 2; k <= 5 * i + 2; ++k)
            mean += cell(k);
        EXPECT_NEAR(out[std::size_t(i)], mean / 5.0, 1e-12) << i;
    }
    // A straight line is its own mean inside the grid.
    EXPECT_NEAR(out[10], 10.0, 1e-9);
}

TEST(CSpline, ALinearTableReproducesThePolyline)
{
    CSpline spline;
    spline.init(32, 0.5, true);
    const double x[] = {0.0, 0.2, 0.5, 1.0}, y[] = {0.0, 10.0, -5.0, 5.0};
    std::vector<double> out(201);
    spline.render(x, y, 4, out.data(), 201, 99.0, 1);
    for (std::int32_t k = 0; k <= 200; ++k) {
        const double t = k / 200.0;
        double expected;
        if (t <= 0.2)
            expected = 50.0 * t;
        else if (t <= 0.5)
            expected = 10.0 - 50.0 * (t - 0.2);
        else
            expected = -5.0 + 20.0 * (t - 0.5);
        EXPECT_NEAR(out[std::size_t(k)], expected, 1e-9) << k;
    }
}

TEST(CSpline, CubicCurvePassesThroughItsPoints)
{
    CSpline spline;
    spline.init(64, 0.5, false);
    const double x[] = {0.0, 0.25, 0.5, 0.75, 1.0}, y[] = {0.0, 3.0, -2.0, 4.0, 1.0};
    std::vector<double> out(401);
    spline.render(x, y, 5, out.data(), 401, 99.0, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(out[std::size_t(100 * i)], y[i], 0.05) << i;
    for (double v : out)
        EXPECT_LT(std::fabs(v), 10.0);
}
} // namespace
