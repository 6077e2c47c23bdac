#pragma once
// The arithmetic of the rotary knob and its label ring, free of views so
// that each rule can be checked on its own: the hit zones, the radial
// position from the pointer's angle, the frame choice in single-strip and
// multi-part image sets, the hover fade, the 256-level pointer colour ramp
// and the placement of the scale labels on their arc.
//
// Pure functions; any thread.
#include <cstdint>

namespace nrv::knob {

/// Half away from zero.
double roundHalf(double x);
/// Snapped to 1/128 pixel, then to whole pixels: round(round(128 v) / 128).
double snapPixel(double v);

/// Where a press lands: inside the inner radius, on the ring up to the
/// outer radius (strict), or outside.
enum class Zone { Inner, Ring, Outside };
Zone hitZone(double dx, double dy, double innerRadius, double outerRadius);
/// True when the pointer is inside the outer radius (strict).
bool isInside(double dx, double dy, double outerRadius);

/// The pointer's angle as a fraction of a turn: 0 left of the centre, 0.25
/// above, 0.5 right, 0.75 below; it grows clockwise on the screen.
double turnFraction(double dx, double dy);
/// The knob position 0..1 for a turn fraction t, the usable arc running
/// clockwise from zoneStart through 0 to zoneEnd; the dead zone between
/// them snaps to the nearer end.
double zonePosition(double t, double zoneStart, double zoneEnd);

/// Position in a range (first, last) for a fraction f: -1 for an empty
/// range, else round(first + clamp(f) · (last − first)).
std::int32_t rangePosition(std::int32_t first, std::int32_t last, double f);

/// The multi-part choice: the whole degrees a of the value on the 270 degree
/// sweep, the body fraction ((a + 45) mod 10) / 9 and the sweep fraction a / 270.
struct PartFractions {
    std::int32_t degrees = 0;
    double body = 0;
    double sweep = 0;
};
PartFractions partFractions(double value);

/// The hover highlight's opacity h seconds-in-tenths after the last change
/// (h = elapsed / 0.1); fading tells whether another frame is needed.
double hoverOpacity(bool hover, double h, bool& fading);

/// The pointer ramp from a swatch colour (0..1 each): 256 red levels, then
/// 256 green, then 256 blue.
void buildPointerRamp(double red, double green, double blue, std::uint8_t ramp[768]);

/// Top-left corner of label i of n on the ring of a labels view W × H (window
/// pixels), labels labelW × labelH on a circle of radius (unscaled units)
/// at scale s; count is the number of scale items (one item sits on top).
void labelCorner(std::int32_t i, std::int32_t n, std::int32_t count, double W, double H, double labelW, double labelH,
                 double radius, double s, double& left, double& top);

} // namespace nrv::knob
