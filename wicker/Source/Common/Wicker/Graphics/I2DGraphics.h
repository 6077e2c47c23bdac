#pragma once

namespace Wicker::Graphics {

/// Something that draws itself (an icon, a picture). Owners delete it through
/// this interface; the drawing operations belong to the graphics library.
class I2DGraphics {
public:
  virtual ~I2DGraphics() = default;
};

} // namespace Wicker::Graphics
