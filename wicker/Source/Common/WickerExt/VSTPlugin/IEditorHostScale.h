#pragma once
// The display scale a host reports for a plug-in's editor through
// effVendorSpecific, as hosts that scale their plug-in windows send it:
// index 'PreS', value 'AeCs', opt the scale (1.0 is 100 %).
#include "platform/vst2/Vst2Abi.h"

#include <cmath>

namespace WickerExt::VSTPlugin {

inline constexpr VstInt32 kHostScaleVendor = 0x50726553;   // 'PreS'
inline constexpr VstIntPtr kHostScaleRequest = 0x41654373; // 'AeCs'

/// The request above with a scale the editor can use (finite, above 0).
inline bool IsHostScaleRequest(VstInt32 index, VstIntPtr value, float scale) {
  return index == kHostScaleVendor && value == kHostScaleRequest && std::isfinite(scale) && scale > 0.0f;
}

/// An editor that takes the host's scale: from then on its skin is loaded
/// at the skin's zoom times that scale instead of the display's. Any thread.
class IEditorHostScale {
public:
  /// True when the editor took it.
  virtual bool SetHostScale(double scale) = 0;

protected:
  ~IEditorHostScale() = default;
};

} // namespace WickerExt::VSTPlugin
