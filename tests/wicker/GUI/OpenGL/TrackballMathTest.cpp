// The view's rotation arithmetic against matrices multiplied out here in
// double precision: composing, decomposing (also with the middle angle at
// +-90 degrees, where the outer two merge) and the trackball sphere mapping.
#include "Wicker/GUI/OpenGL/TrackballMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wicker::GUI::OpenGL {
namespace {

using M3 = std::array<std::array<double, 3>, 3>;
constexpr double kPi = 3.14159265358979323846;

M3 Mul(const M3& a, const M3& b) {
  M3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        r[i][j] += a[i][k] * b[k][j];
  return r;
}

M3 Reference(double x, double y, double z) {
  const M3 rx{{{1, 0, 0}, {0, std::cos(x), -std::sin(x)}, {0, std::sin(x), std::cos(x)}}};
  const M3 ry{{{std::cos(y), 0, std::sin(y)}, {0, 1, 0}, {-std::sin(y), 0, std::cos(y)}}};
  const M3 rz{{{std::cos(z), -std::sin(z), 0}, {std::sin(z), std::cos(z), 0}, {0, 0, 1}}};
  return Mul(rz, Mul(ry, rx));
}

double Rad(double degrees) {
  return degrees * kPi / 180.0;
}

void ExpectMatrix(const CMatrix16& m, const M3& r, double tolerance) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(m[4 * i + j], r[i][j], tolerance) << "R[" << i << "][" << j << "]";
    EXPECT_EQ(m[4 * i + 3], 0.0f);
    EXPECT_EQ(m[12 + i], 0.0f);
  }
  EXPECT_EQ(m[15], 1.0f);
}

struct AnglesCase {
  double x, y, z; // degrees
};

const AnglesCase kAngles[] = {{0, 0, 0},     {90, 0, 0},     {0, 45, 0},      {0, 0, -120},  {30, -60, 10},
                              {-170, 80, 5}, {179, -89, 91}, {12.5, 33, -47}, {0, 90, 0},    {0, -90, 0},
                              {35, 90, 0},   {-20, -90, 0},  {50, 90, 30},    {-75, -90, 40}};

TEST(TrackballMath, ComposeWritesRzRyRxRowByRow) {
  for (const AnglesCase& c : kAngles) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
    const CMatrix16 m = ComposeRotation({float(Rad(c.x)), float(Rad(c.y)), float(Rad(c.z))});
    ExpectMatrix(m, Reference(Rad(c.x), Rad(c.y), Rad(c.z)), 2e-6);
  }
}

TEST(TrackballMath, DecomposeGivesAnglesThatComposeBackToTheMatrix) {
  for (const AnglesCase& c : kAngles) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
    const CMatrix16 m = ComposeRotation({float(Rad(c.x)), float(Rad(c.y)), float(Rad(c.z))});
    const CTrackballAngles a = DecomposeRotation(m);
    ExpectMatrix(ComposeRotation(a), Reference(Rad(c.x), Rad(c.y), Rad(c.z)), 1e-5);
    if (std::fabs(c.y) < 89.0) {
      // Away from the poles the angles themselves come back.
      EXPECT_NEAR(a.x, Rad(c.x), 1e-5);
      EXPECT_NEAR(a.y, Rad(c.y), 1e-5);
      EXPECT_NEAR(a.z, Rad(c.z), 1e-5);
    }
  }
}

TEST(TrackballMath, AtExactlyPlusOrMinusOneTheZAngleIsZeroAndXTakesTheInPlaneAngle) {
  struct Case {
    float m8;
    double x, z, expectedX, expectedY;
  };
  // m[8] = -sin y: +1 is y = -90 degrees, where x and z add; -1 is y = +90,
  // where z subtracts from x.
  const Case cases[] = {
      {1.0f, 20, 30, 50, -90}, {-1.0f, 20, 30, -10, 90}, {1.0f, -100, 0, -100, -90}, {-1.0f, 0, 0, 0, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m8);
    const double y = c.m8 > 0 ? -kPi / 2 : kPi / 2;
    const M3 r = Reference(Rad(c.x), y, Rad(c.z));
    CMatrix16 m{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        m[4 * i + j] = static_cast<float>(r[i][j]);
    m[8] = c.m8;
    m[9] = m[10] = m[0] = m[4] = 0.0f;
    m[15] = 1.0f;
    const CTrackballAngles a = DecomposeRotation(m);
    EXPECT_EQ(a.z, 0.0f);
    EXPECT_NEAR(a.y, Rad(c.expectedY), 1e-6);
    EXPECT_NEAR(a.x, Rad(c.expectedX), 1e-5);
    ExpectMatrix(ComposeRotation(a), r, 1e-5);
  }
}

TEST(TrackballMath, TrackballVectorMapsThePointerOntoTheUnitSphere) {
  struct Case {
    float px, py;
    float x, y, z;
  };
  // A 101 x 51 widget centred at (50, 25): the half-extents are 50 and 25.
  const Case cases[] = {
      {50, 25, 0, 0, 1},                       // the centre: the pole
      {75, 25, 0.5f, 0, 0.8660254f},           // half way right
      {50, 0, 0, 1, 0},                        // the top edge: y up, on the rim
      {100, 50, 0.70710678f, -0.70710678f, 0}, // outside the sphere: on the rim, normalised
      {25, 37.5f, -0.5f, -0.5f, 0.70710678f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
    const CVector3 v = TrackballVector(c.px, c.py, 50, 25, 101, 51);
    EXPECT_NEAR(v.x, c.x, 1e-6);
    EXPECT_NEAR(v.y, c.y, 1e-6);
    EXPECT_NEAR(v.z, c.z, 1e-6);
  }
}

} // namespace
} // namespace Wicker::GUI::OpenGL
