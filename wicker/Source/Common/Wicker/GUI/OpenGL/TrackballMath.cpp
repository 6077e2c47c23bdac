#include "Wicker/GUI/OpenGL/TrackballMath.h"

#include <cmath>

namespace Wicker::GUI::OpenGL {

CMatrix16 ComposeRotation(const CTrackballAngles& a) {
  const float cx = std::cos(a.x), sx = std::sin(a.x);
  const float cy = std::cos(a.y), sy = std::sin(a.y);
  const float cz = std::cos(a.z), sz = std::sin(a.z);
  // Rz * Ry * Rx multiplied out.
  CMatrix16 m{};
  m[0] = cz * cy;
  m[1] = cz * sy * sx - sz * cx;
  m[2] = cz * sy * cx + sz * sx;
  m[4] = sz * cy;
  m[5] = sz * sy * sx + cz * cx;
  m[6] = sz * sy * cx - cz * sx;
  m[8] = -sy;
  m[9] = cy * sx;
  m[10] = cy * cx;
  m[15] = 1.0f;
  return m;
}

CTrackballAngles DecomposeRotation(const CMatrix16& m) {
  CTrackballAngles a;
  if (m[8] != -1.0f && m[8] != 1.0f) {
    a.y = -std::asin(m[8]);
    const float s = std::cos(a.y) >= 0.0f ? 1.0f : -1.0f;
    a.x = std::atan2(s * m[9], s * m[10]);
    a.z = std::atan2(s * m[4], s * m[0]);
    return a;
  }
  // With cos y = 0 the upper-left block is [[0, -sin t, -cos t], [0, cos t,
  // -sin t]] for m[8] = 1 and [[0, sin t, cos t], [0, cos t, -sin t]] for
  // m[8] = -1, t the combined in-plane angle; m[5] and m[6] read it the same
  // way in both (m[1] flips its sign between them).
  const float halfPi = 1.57079632679489661923f;
  a.y = m[8] > 0.0f ? -halfPi : halfPi;
  a.x = std::atan2(-m[6], m[5]);
  a.z = 0.0f;
  return a;
}

CVector3 TrackballVector(float px, float py, float cx, float cy, float w, float h) {
  CVector3 v;
  v.x = 2.0f * (px - cx) / (w - 1.0f);
  v.y = -2.0f * (py - cy) / (h - 1.0f);
  const float rest = 1.0f - v.x * v.x - v.y * v.y;
  v.z = rest > 0.0f ? std::sqrt(rest) : 0.0f;
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > kTrackballEpsilon))
    return CVector3{};
  return CVector3{v.x / length, v.y / length, v.z / length};
}

} // namespace Wicker::GUI::OpenGL
