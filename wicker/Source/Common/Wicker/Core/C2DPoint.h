/*
 * Holds integer pixel positions and displacements as two separate types, plus a pair of doubles. A
 * point can be moved by a vector or by another point, whereas a vector takes only vectors, and
 * each += changes its left side in place.
 */
#pragma once

namespace Wicker::Core {

class C2DVector;

/// A pixel position. Plain value.
class C2DPoint {
public:
  C2DPoint() = default;
  C2DPoint(int x, int y) : mX(x), mY(y) {}
  int GetX() const { return mX; }
  int GetY() const { return mY; }
  void SetX(int x) { mX = x; }
  void SetY(int y) { mY = y; }
  bool operator==(const C2DPoint& o) const { return mX == o.mX && mY == o.mY; }
  bool operator!=(const C2DPoint& o) const { return !(*this == o); }
  C2DPoint& operator+=(const C2DPoint& o) {
    mX += o.mX;
    mY += o.mY;
    return *this;
  }
  // Only declared here, because C2DVector is still incomplete and its getters cannot be called
  // before its definition below.
  inline C2DPoint& operator+=(const C2DVector& v);
  void Negate() {
    mX = -mX;
    mY = -mY;
  }

private:
  int mX = 0;
  int mY = 0;
};

/// A pixel displacement. Plain value.
class C2DVector {
public:
  C2DVector() = default;
  C2DVector(int x, int y) : mX(x), mY(y) {}
  int GetX() const { return mX; }
  int GetY() const { return mY; }
  void SetX(int x) { mX = x; }
  void SetY(int y) { mY = y; }
  bool operator==(const C2DVector& o) const { return mX == o.mX && mY == o.mY; }
  bool operator!=(const C2DVector& o) const { return !(*this == o); }
  C2DVector& operator+=(const C2DVector& o) {
    mX += o.mX;
    mY += o.mY;
    return *this;
  }
  void Negate() {
    mX = -mX;
    mY = -mY;
  }

private:
  int mX = 0;
  int mY = 0;
};

// A point (3, 4) moved by a vector (-1, 2) becomes (2, 6).
inline C2DPoint& C2DPoint::operator+=(const C2DVector& v) {
  mX += v.GetX();
  mY += v.GetY();
  return *this;
}

/// A position in double coordinates (layout cells, graphs).
struct C2DDoublePoint {
  C2DDoublePoint() = default;
  C2DDoublePoint(double x, double y) : x(x), y(y) {}
  double x = 0.0;
  double y = 0.0;
};

} // namespace Wicker::Core
