#pragma once
#include "Wicker/Graphics/NativeHandles.h"

namespace Wicker::Graphics {

/// A font a draw surface can select: its native handle (a resolved font of
/// the module's configuration). Font objects own what they hand out.
class IFont {
public:
  /// Null when the font could not be resolved.
  virtual HFONT GetHandle() const = 0;
  virtual ~IFont() = default;
};

} // namespace Wicker::Graphics
