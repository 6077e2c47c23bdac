/*
 * Compares, prints and clips rectangles held as an origin and a size in doubles.
 */
#include "UI/CRealRect.h"

#include "Core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {

// The tolerance is absolute, so between values of 2 or more, where neighbouring doubles lie
// further apart, only equal ones pass.
constexpr double kSame = 2.220446049250313e-16;

CTextString hundredths(double v)
{
    // Rounds in whole hundredths: 0.125 becomes 12.5, then 13, printed as 0.13.
    return formatFixed(std::int64_t(roundHalfAway(v * 100.0)), 2);
}

} // namespace

bool CRealRect::sameAs(const CRealRect& o) const
{
    return std::fabs(x - o.x) <= kSame && std::fabs(y - o.y) <= kSame && std::fabs(width - o.width) <= kSame &&
           std::fabs(height - o.height) <= kSame;
}

CTextString CRealRect::toText() const
{
    CTextString text("(");
    text.append(hundredths(x));
    text.appendNarrow(" ");
    text.append(hundredths(y));
    text.appendNarrow("; ");
    text.append(hundredths(width));
    text.appendNarrow(" x ");
    text.append(hundredths(height));
    text.appendNarrow(")");
    return text;
}

void CRealRect::clampInto(const CRealRect& b)
{
    if (isEmpty())
        return;
    if (b.isEmpty()) {
        *this = CRealRect();
        return;
    }
    // Both edges are clamped separately, then the size is taken again. With bounds 0 to 100, x -10
    // and width 50 become 0 and 40; x 150 ends at 100 with width 0.
    double right = b.x + b.width;
    double bottom = b.y + b.height;
    double newX = std::min(right, std::max(b.x, x));
    double newRight = std::min(right, std::max(b.x, x + width));
    double newY = std::min(bottom, std::max(b.y, y));
    double newBottom = std::min(bottom, std::max(b.y, y + height));
    x = newX;
    width = newRight - newX;
    y = newY;
    height = newBottom - newY;
}

} // namespace nrv
