#include "Wicker/AppEngine/CChildCaptureRelays.h"

#include <algorithm>

namespace Wicker::AppEngine {

class CChildCaptureRelays::CRelay {
public:
  CRelay(Core::IConstCapture* capture, Core::ICapture& target) : mCapture(capture), mTarget(target) {
    mCapture->GetBeginCaptureEvent()->AddListener(&mBegin);
    mCapture->GetEndCaptureEvent()->AddListener(&mEnd);
  }
  ~CRelay() {
    mCapture->GetBeginCaptureEvent()->RemoveListener(&mBegin);
    mCapture->GetEndCaptureEvent()->RemoveListener(&mEnd);
    // A gesture cut short by the removal still ends for the target.
    OnEnd();
  }
  CRelay(const CRelay&) = delete;
  CRelay& operator=(const CRelay&) = delete;
  Core::IConstCapture* GetCapture() const { return mCapture; }

private:
  // Begins and ends are paired here: an end of a gesture that began before
  // the relay, or a second begin, leaves the target's count alone.
  void OnBegin() {
    if (mBegun)
      return;
    mBegun = true;
    mTarget.BeginCapture();
  }
  void OnEnd() {
    if (!mBegun)
      return;
    mBegun = false;
    mTarget.EndCapture();
  }

  Core::IConstCapture* mCapture;
  Core::ICapture& mTarget;
  bool mBegun = false;
  Core::TCommand<CRelay> mBegin{this, &CRelay::OnBegin};
  Core::TCommand<CRelay> mEnd{this, &CRelay::OnEnd};
};

CChildCaptureRelays::CChildCaptureRelays(Core::ICapture& target) : mTarget(target) {}

CChildCaptureRelays::~CChildCaptureRelays() {
  RemoveAll();
}

void CChildCaptureRelays::Add(Core::IConstCapture* capture) {
  if (capture == nullptr || std::any_of(mRelays.begin(), mRelays.end(),
                                        [capture](const auto& relay) { return relay->GetCapture() == capture; }))
    return;
  mRelays.push_back(std::make_unique<CRelay>(capture, mTarget));
}

void CChildCaptureRelays::Remove(Core::IConstCapture* capture) {
  auto it = std::find_if(mRelays.begin(), mRelays.end(),
                         [capture](const auto& relay) { return relay->GetCapture() == capture; });
  if (it == mRelays.end())
    return;
  // Out of the list first: the end it may send can reach code that asks.
  std::unique_ptr<CRelay> relay = std::move(*it);
  mRelays.erase(it);
}

void CChildCaptureRelays::RemoveAll() {
  std::vector<std::unique_ptr<CRelay>> relays;
  relays.swap(mRelays);
  relays.clear();
}

} // namespace Wicker::AppEngine
