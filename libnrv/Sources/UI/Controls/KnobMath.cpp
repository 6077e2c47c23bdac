/*
 * Turns pointer offsets, values and elapsed time into knob positions, frame fractions, opacities,
 * colours and pixel corners. The result of turnFraction is on the scale zonePosition takes, and
 * zonePosition's 0..1 fits rangePosition, so the three chain from pointer offset to whole
 * position. Nothing here keeps state, so calls need no order.
 */
#include "UI/Controls/KnobMath.h"

#include <algorithm>
#include <cmath>

namespace nrv::knob {
namespace {

constexpr double kTurn = 6.283185307179586;
constexpr double kEpsilon = 2.220446049250313e-16;

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

std::uint8_t toByte(double channel)
{
    return std::uint8_t(roundHalf(clamp01(channel) * 255.0));
}

} // namespace

double roundHalf(double x)
{
    // Negative input is mirrored: -2.5 gives -3, where floor(x + 0.5) would give -2.
    return x < 0 ? -std::floor(0.5 - x) : std::floor(0.5 + x);
}

double snapPixel(double v)
{
    // The first rounding can carry a value over the half: 0.497 becomes 64/128 = 0.5 and then 1,
    // not 0.
    return roundHalf(roundHalf(128.0 * v) / 128.0);
}

Zone hitZone(double dx, double dy, double innerRadius, double outerRadius)
{
    const double d2 = dx * dx + dy * dy;
    if (d2 < innerRadius * innerRadius)
        return Zone::Inner;
    return d2 < outerRadius * outerRadius ? Zone::Ring : Zone::Outside;
}

bool isInside(double dx, double dy, double outerRadius)
{
    return dx * dx + dy * dy < outerRadius * outerRadius;
}

double turnFraction(double dx, double dy)
{
    // Screen y grows downwards, so (0, -1) is above: -0.25 + 0.5 = 0.25. Straight left can give 1
    // as well as 0; zonePosition maps both alike.
    return std::atan2(dy, dx) / kTurn + 0.5;
}

double zonePosition(double t, double zoneStart, double zoneEnd)
{
    if (zoneEnd < t && t < zoneStart)
        return t > 0.5 * (zoneStart + zoneEnd) ? 0.0 : 1.0;
    // With zoneStart 0.875 and zoneEnd 0.625 the span is 0.75; t = 0.25 gives (0.125 + 0.25) /
    // 0.75 = 0.5, and t = 0.7 lies in the dead zone and gives 1.
    const double span = 1.0 + zoneEnd - zoneStart;
    // The end of the arc belongs to its upper part (1, not below 0).
    return t <= zoneEnd ? (1.0 - zoneStart + t) / span : (t - zoneStart) / span;
}

std::int32_t rangePosition(std::int32_t first, std::int32_t last, double f)
{
    if (last < first)
        return -1;
    return std::int32_t(roundHalf(first + clamp01(f) * double(last - first)));
}

PartFractions partFractions(double value)
{
    PartFractions out;
    // Value 0.1 gives 27 degrees, phase 72 % 10 = 2, body 2/9 and sweep 0.1.
    out.degrees = std::int32_t(roundHalf(270.0 * value));
    // The body repeats every 10 degrees; a negative angle still lands in 0..9.
    const std::int32_t phase = ((out.degrees + 45) % 10 + 10) % 10;
    out.body = phase / 9.0;
    out.sweep = out.degrees / 270.0;
    return out;
}

double hoverOpacity(bool hover, double h, bool& fading)
{
    fading = h < 1.0;
    if (hover)
        return clamp01(h);
    return h < 1.0 ? clamp01(1.0 - h) : 0.0;
}

void buildPointerRamp(double red, double green, double blue, std::uint8_t ramp[768])
{
    for (int i = 0; i < 256; ++i) {
        const double k = i / 256.0;
        const double r = red * k, g = green * k, b = blue * k;
        const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
        const double delta = hi - lo;
        double hue = 0, sat = 0, val = hi;
        if (delta > kEpsilon) {
            sat = delta / hi;
            const auto d = [&](double x) { return ((hi - x) / 6.0 + delta / 2.0) / delta; };
            if (r == hi)
                hue = d(b) - d(g);
            else if (g == hi)
                hue = 1.0 / 3.0 + d(r) - d(b);
            else
                hue = 2.0 / 3.0 + d(g) - d(r);
            if (hue < 0)
                hue += 1;
            if (hue > 1)
                hue -= 1;
        }
        // The top levels brighten by up to 35 %, the lower ones saturate more.
        const double l = clamp01((i - 193) / 49.0);
        // Up to level 193 l is 0 and saturation grows by 1.65; from level 242 l is 1 and only the
        // value grows, by 1.35.
        val *= 1.0 + 0.35 * l;
        sat *= 1.0 + 0.65 * (1.0 - l);
        double ro = val, go = val, bo = val;
        if (sat > 0) {
            const double h6 = hue * 6.0;
            // A hue of exactly 1 gives 6, which the remainder folds back to sector 0.
            const int sector = int(std::floor(h6)) % 6;
            const double f = h6 - std::floor(h6);
            // Saturation may exceed 1 here, which makes p negative; toByte clamps that to 0 and a
            // value above 1 to 255.
            const double p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
            switch (sector) {
            case 0:
                ro = val, go = t, bo = p;
                break;
            case 1:
                ro = q, go = val, bo = p;
                break;
            case 2:
                ro = p, go = val, bo = t;
                break;
            case 3:
                ro = p, go = q, bo = val;
                break;
            case 4:
                ro = t, go = p, bo = val;
                break;
            default:
                ro = val, go = p, bo = q;
                break;
            }
        }
        ramp[i] = toByte(ro);
        ramp[256 + i] = toByte(go);
        ramp[512 + i] = toByte(bo);
    }
}

void labelCorner(std::int32_t i, std::int32_t n, std::int32_t count, double W, double H, double labelW, double labelH,
                 double radius, double s, double& left, double& top)
{
    // The n < 2 test also keeps n - 1 from being a zero divisor.
    const double f = count == 1 || n < 2 ? 0.5 : double(i) / double(n - 1);
    // The offsets are subtracted below, so f = 0.5 (a = 90 degrees) is the top, f = 0 (-36
    // degrees) the lower left and f = 1 (216 degrees) the lower right.
    const double a = (0.15 + 0.7 * f) * 2.0 * 3.141592653589793 - 1.5707963267948966;
    left = snapPixel(W / 2 - (labelW / 2 + std::cos(a) * radius) * s);
    top = snapPixel(H / 2 - (labelH / 2 + 3.5 + std::sin(a) * radius) * s);
}

} // namespace nrv::knob
