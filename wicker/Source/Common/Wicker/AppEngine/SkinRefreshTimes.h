#pragma once
// The refresh times a skin's root element gives the refreshed objects its
// model holds when the element starts.
#include <string>

#include "Wicker/Containers/CNamedAttributes.h"

namespace Wicker::AppEngine {

/// The times of SKIN's or MODEL's attributes: "refresh_time_ms" for every
/// refreshed object, "<id>_refresh_time" for the object named id.
class CSkinRefreshTimes {
public:
  /// A new skin: the SKIN element's attributes, the model's forgotten.
  void SetSkinAttributes(const Containers::IConstNamedAttributes& attributes);
  /// The MODEL element's attributes, which go before the skin's.
  void SetModelAttributes(const Containers::IConstNamedAttributes& attributes);
  void Clear();
  /// The time for the object named id, -1 when none applies: its own
  /// "<id>_refresh_time" first (MODEL's, then SKIN's), then
  /// "refresh_time_ms" (MODEL's, then SKIN's). An empty id has only the
  /// latter.
  int TimeFor(const std::string& id) const;

private:
  Containers::CNamedAttributes mSkin;
  Containers::CNamedAttributes mModel;
};

} // namespace Wicker::AppEngine
