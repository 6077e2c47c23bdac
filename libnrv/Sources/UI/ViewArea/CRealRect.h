#pragma once
// A rectangle in window pixels: x, y, width, height as 64-bit reals.
#include "Core/CTextString.h"

namespace nrv {

struct CRealRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    /// Width or height below 1e-5.
    bool isEmpty() const { return width < 1e-5 || height < 1e-5; }
    /// Every field within 2^-52 of the other's.
    bool sameAs(const CRealRect& other) const;
    /// "(x y; width x height)", each field times 100 rounded half away from
    /// zero and written with 2 decimals: "(10.00 20.00; 640.00 x 400.50)".
    CTextString toText() const;
    /// Cuts this rectangle into box: an empty rectangle stays as it is, an
    /// empty box makes it all zero; one outside keeps an edge and size 0.
    void clampInto(const CRealRect& box);
};

} // namespace nrv
