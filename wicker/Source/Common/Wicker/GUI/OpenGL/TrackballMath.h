#pragma once
// The rotation and trackball arithmetic of the OpenGL view, free of GL so it
// can be checked exactly: three angles to a row-major matrix and back, and
// the pointer-to-sphere mapping of the virtual trackball. Float arithmetic
// throughout, as the view stores float angles.
#include <array>

namespace Wicker::GUI::OpenGL {

using CMatrix16 = std::array<float, 16>;

struct CTrackballAngles {
  float x = 0.0f; ///< radians
  float y = 0.0f;
  float z = 0.0f;
};

struct CVector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

/// R = Rz(z) * Ry(y) * Rx(x), written row by row into m (m[4i + j] =
/// R[i][j]), the fourth row and column those of the identity. Handed to
/// glMultMatrixf unchanged, GL applies the transpose of R.
CMatrix16 ComposeRotation(const CTrackballAngles& angles);

/// The angles of a matrix laid out as ComposeRotation writes it. At m[8] =
/// +-1 (the middle angle at -+90 degrees) the outer angles are not
/// independent: z is 0 and x takes the whole in-plane angle, so that
/// composing the result gives the matrix back.
CTrackballAngles DecomposeRotation(const CMatrix16& m);

/// The unit vector on the trackball sphere under pointer p for a sphere
/// centred at c in a w x h widget (pixels, y downwards); (0, 0, 0) for a
/// vector too short to normalise. Needs w > 1 and h > 1.
CVector3 TrackballVector(float px, float py, float cx, float cy, float w, float h);

/// The length below which an axis or vector is taken as none.
inline constexpr float kTrackballEpsilon = 4.37114e-05f;

} // namespace Wicker::GUI::OpenGL
