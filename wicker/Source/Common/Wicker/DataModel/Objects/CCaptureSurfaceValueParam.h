/*
 * Declares a read-only parameter computed from a surface and two position parameters. The three
 * sources are numbered, and that number selects the capture flag and the pair of listener
 * commands, so capture events can be told apart. Value events need no such distinction and share
 * one command. The sources are borrowed: they must stay valid until replaced or disconnected,
 * because the setters and the destructor unregister from them.
 */
#pragma once

#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"

namespace Wicker::DataModel::Objects {

/// As CCaptureCurveValueParam for a surface read at an x and a y parameter;
/// its description copies the surface's value (z) axis.
class CCaptureSurfaceValueParam : public virtual IConstCaptureParam, public virtual Core::IDisconnect {
public:
  // Each source may be null and be set later; until all three are present GetValue answers the
  // default.
  explicit CCaptureSurfaceValueParam(IConstCaptureSurface* surface = nullptr, IConstCaptureParam* xParam = nullptr,
                                     IConstCaptureParam* yParam = nullptr);
  // The sources hold the addresses of this object's commands, which a copy could not share.
  CCaptureSurfaceValueParam(const CCaptureSurfaceValueParam&) = delete;
  CCaptureSurfaceValueParam& operator=(const CCaptureSurfaceValueParam&) = delete;
  ~CCaptureSurfaceValueParam() override;

  void SetSurface(IConstCaptureSurface* surface);
  void SetXParam(IConstCaptureParam* param) { SetParam(mXParam, param, 0); }
  void SetYParam(IConstCaptureParam* param) { SetParam(mYParam, param, 1); }
  void Disconnect() override;

  double GetValue() const override;
  // The address stays the same when the surface is replaced; the contents are overwritten.
  const IConstParamInfo* GetInfo() const override { return &mInfo; }
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  // True as long as at least one source is being captured.
  bool IsCapturing() const override { return mCapturing[0] || mCapturing[1] || mCapturing[2]; }

private:
  // Source 0 is the x param, 1 the y param, 2 the surface.
  template <int kSource> void Begin() { OnCapture(kSource, true); }
  template <int kSource> void End() { OnCapture(kSource, false); }
  void OnCapture(int source, bool begins);
  void SetParam(IConstCaptureParam*& slot, IConstCaptureParam* param, int source);
  void Listen(Core::IConstCapture* object, int source);
  void Unlisten(Core::IConstCapture* object, int source);
  // Passes the event on without comparing values, so listeners may be told although the height is
  // the same.
  void Relay() { mValueChanged.Notify(); }
  void RefreshInfo();

  Core::CEventProvider mValueChanged;
  Core::CEventProvider mBeginCapture;
  Core::CEventProvider mEndCapture;
  IConstCaptureSurface* mSurface = nullptr;
  IConstCaptureParam* mXParam = nullptr;
  IConstCaptureParam* mYParam = nullptr;
  CParamInfo mInfo;
  // Indexed by source number and written in OnCapture.
  bool mCapturing[3] = {};
  Core::TCommand<CCaptureSurfaceValueParam> mRelay;
  Core::TCommand<CCaptureSurfaceValueParam> mRefresh;
  // Begin sits at 2 * source and end right after it, so the surface has slots 4 and 5.
  Core::ICommand* mListeners[6] = {};
};

} // namespace Wicker::DataModel::Objects
