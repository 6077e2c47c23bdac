#pragma once
// The gestures of a skin's controls counted as gestures of the skin: each
// registered capture's begin and end reach a target capture, so a drag on a
// knob or an edit in a box is one gesture of the skin that shows it.

#include <memory>
#include <vector>

#include "Wicker/Core/ICapture.h"
#include "Wicker/Core/TCommand.h"

namespace Wicker::AppEngine {

/// One thread. The captures are not owned: each is removed before it goes
/// (the skin's model does it when it disconnects), and the relays hold none
/// left when this object goes.
class CChildCaptureRelays {
public:
  /// target is not owned and must outlive this object.
  explicit CChildCaptureRelays(Core::ICapture& target);
  ~CChildCaptureRelays();
  CChildCaptureRelays(const CChildCaptureRelays&) = delete;
  CChildCaptureRelays& operator=(const CChildCaptureRelays&) = delete;

  /// From now on the capture's gestures are the target's; a gesture already
  /// running counts from its end on only if it began here. Null or a capture
  /// already relayed: nothing.
  void Add(Core::IConstCapture* capture);
  /// Stops relaying; a gesture it began here ends for the target. Unknown:
  /// nothing.
  void Remove(Core::IConstCapture* capture);
  /// Stops relaying every capture; each must still exist.
  void RemoveAll();
  std::size_t GetCount() const { return mRelays.size(); }

private:
  class CRelay;
  Core::ICapture& mTarget;
  std::vector<std::unique_ptr<CRelay>> mRelays;
};

} // namespace Wicker::AppEngine
